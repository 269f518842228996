/*
 * Checks the console from a typed line to the lines it prints. A command is registered with a
 * name, a usage and a handler; running a line picks the command by its longest matching name,
 * checks the number of arguments against the usage and calls the handler. The outcome is printed
 * last, as "ok" or as an error. A handler that needs time returns a pending result instead, and
 * the caller then ticks the command until it reports that it has finished.
 */
#include "console/Console.h"

#include "ConsoleWorld.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace vh
{
namespace
{

using Lines = std::vector<std::string>;

// Prints its name and arguments, so a test sees which command a line reached and with what.
Console::Handler Echo(std::string tag)
{
    // The tag is captured by value, because the handler is kept in the console long after Echo has
    // returned.
    return [tag](ConsoleCall& call) {
        std::string line = tag;
        for (const std::string& a : call.Args())
            line += " [" + a + "]";
        call.Print(line);
        return ConsoleResult::Ok();
    };
}

class ConsoleTest : public ::testing::Test
{
protected:
    // The world is declared before the console, which is made from its engine. Members are
    // destroyed in reverse order, so the engine outlives the console.
    test::ConsoleWorld world;
    Console console{world.GetEngine()};

    // The output function refers to the local list, so a command left pending here must not be
    // ticked once Run has returned. The test of pending commands calls the console directly for
    // that reason.
    Lines Run(const std::string& line)
    {
        Lines out;
        pending = console.Run(line, [&out](std::string_view l) { out.emplace_back(l); });
        return out;
    }

    std::unique_ptr<PendingCommand> pending;
};

TEST_F(ConsoleTest, TheLongestNameThatMatchesPicksTheCommand)
{
    // The three names begin alike, so "print object tree /A" fits each of them; the longest wins
    // and only the rest becomes arguments. "print thing" fits none of the longer names and falls
    // back to "print".
    console.Register("print", "print WHAT...", Echo("print"));
    console.Register("print object", "print object PATH", Echo("object"));
    console.Register("print object tree", "print object tree PATH", Echo("tree"));

    EXPECT_EQ(Run("print object /A"), (Lines{"object [/A]", "ok"}));
    EXPECT_EQ(Run("print object tree /A"), (Lines{"tree [/A]", "ok"}));
    EXPECT_EQ(Run("print thing"), (Lines{"print [thing]", "ok"}));
    EXPECT_EQ(Run("PRINT Object \"/A B\""), (Lines{"object [/A B]", "ok"})) << "names ignore ASCII case";
}

TEST_F(ConsoleTest, ArgumentCountsComeFromTheUsage)
{
    // The usage text is also the rule: plain words are required, words in brackets are optional,
    // and "..." takes as many as follow. "axis" therefore takes two or three arguments, and "noop"
    // takes none.
    console.Register("axis", "axis NAME VALUE [SECONDS]", Echo("axis"));
    console.Register("drag", "drag FROM INDEX TO INDEX [split]", Echo("drag"));
    console.Register("help", "help [COMMAND...]", Echo("help"));
    console.Register("noop", "noop", Echo("noop"));
    // The optional word stands in the middle here. Two arguments are enough and skip it, and when
    // one is missing the error names KEY|GLOB, not the optional word.
    console.Register("store", "store settings|save [list] KEY|GLOB", Echo("store"));

    struct Case
    {
        const char* line;
        Lines out;
    };
    const Case cases[] = {
        {"axis", {"error: missing NAME (usage: axis NAME VALUE [SECONDS])"}},
        {"axis Vertical", {"error: missing VALUE (usage: axis NAME VALUE [SECONDS])"}},
        {"axis Vertical 1", {"axis [Vertical] [1]", "ok"}},
        {"axis Vertical 1 2", {"axis [Vertical] [1] [2]", "ok"}},
        {"axis Vertical 1 2 3", {"error: too many arguments (usage: axis NAME VALUE [SECONDS])"}},
        {"drag Inventory 0 Hotbar", {"error: missing INDEX (usage: drag FROM INDEX TO INDEX [split])"}},
        {"drag Inventory 0 Hotbar 1 split", {"drag [Inventory] [0] [Hotbar] [1] [split]", "ok"}},
        {"help", {"help", "ok"}},
        {"help print object tree", {"help [print] [object] [tree]", "ok"}},
        {"noop extra", {"error: too many arguments (usage: noop)"}},
        {"store save", {"error: missing KEY|GLOB (usage: store settings|save [list] KEY|GLOB)"}},
        {"store save Coins", {"store [save] [Coins]", "ok"}},
        {"store save list C*", {"store [save] [list] [C*]", "ok"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Run(c.line), c.out) << c.line;
}

TEST_F(ConsoleTest, TypedReadsNameTheArgumentThatIsWrong)
{
    // The three numbers are read from argument 0 onwards, and an error uses the usage's word for
    // the one that failed: the second argument is reported as Y.
    console.Register("move", "move X Y Z", [](ConsoleCall& call) {
        engine::Vector3 v;
        if (!call.ReadVector(0, v))
            return call.ArgumentError();
        return ConsoleResult::Ok();
    });
    console.Register("count", "count N", [](ConsoleCall& call) {
        int n = 0;
        // A failed read leaves its message for ArgumentError. BadArgument is for a value that
        // reads well but breaks a rule of the command itself, such as -1 here.
        if (!call.Read(0, n))
            return call.ArgumentError();
        return n < 0 ? call.BadArgument(0, "must not be negative") : ConsoleResult::Ok();
    });
    console.Register("door", "door open|shut", [](ConsoleCall& call) {
        std::size_t which = 0;
        // Gives the position of the matching word in the list, without regard to case: "OPEN"
        // gives 0.
        if (!call.ReadChoice(0, {"open", "shut"}, which))
            return call.ArgumentError();
        call.Print(which == 0 ? "opened" : "shut");
        return ConsoleResult::Ok();
    });

    EXPECT_EQ(Run("move 1 x 3"), (Lines{"error: Y must be a number, not 'x'"}));
    EXPECT_EQ(Run("move 1 2 nan"), (Lines{"error: Z must be a number, not 'nan'"}));
    EXPECT_EQ(Run("move 1 2 3"), (Lines{"ok"}));
    EXPECT_EQ(Run("count 1.5"), (Lines{"error: N must be a whole number, not '1.5'"}));
    EXPECT_EQ(Run("count -1"), (Lines{"error: N must not be negative"}));
    EXPECT_EQ(Run("door OPEN"), (Lines{"opened", "ok"}));
    EXPECT_EQ(Run("door ajar"), (Lines{"error: expected open or shut, not 'ajar'"}));
}

TEST_F(ConsoleTest, UnknownCommandsSayWhatExists)
{
    console.Register("print log", "print log N", Echo("log"));
    console.Register("print object", "print object PATH", Echo("object"));

    EXPECT_EQ(Run("jump"), (Lines{"error: unknown command 'jump' (see help)"}));
    // A word that only begins longer names is answered with what may follow it, and that hint is
    // kept when the second word is wrong.
    EXPECT_EQ(Run("print"), (Lines{"error: print is followed by log or object"}));
    EXPECT_EQ(Run("print player"),
              (Lines{"error: unknown command 'print player'; print is followed by log or object"}));
    EXPECT_EQ(Run("say \"open"), (Lines{"error: unterminated quote"}));
    // A blank line is no command and prints nothing, not even "ok". A quoted empty word is a word,
    // and is refused as a command name.
    EXPECT_EQ(Run("   "), Lines{});
    EXPECT_EQ(Run("\"\""), (Lines{"error: empty command"}));
    EXPECT_EQ(Run("\"\" log 1"), (Lines{"error: empty command"}));
}

TEST_F(ConsoleTest, AnOwnerReplacesTheStandInOfItsCommand)
{
    // Reserves the name and usage for a feature that is absent. Such a command still shows in the
    // usages, marked as unavailable.
    console.RegisterUnavailable("give", "give ITEM COUNT", "the inventory");
    EXPECT_FALSE(console.Available("give"));
    EXPECT_EQ(Run("give \"Metal Hatchet\" 1"), (Lines{"error: the inventory is not available in this build"}));
    EXPECT_EQ(Run("give"), (Lines{"error: the inventory is not available in this build"}))
        << "the missing feature is the news, not the missing argument";
    EXPECT_EQ(console.Usages("give"), (Lines{"give ITEM COUNT  (not available in this build)"}));

    console.Register("give", "give ITEM COUNT", Echo("give"));
    EXPECT_TRUE(console.Available("give"));
    EXPECT_EQ(Run("give \"Metal Hatchet\" 1"), (Lines{"give [Metal Hatchet] [1]", "ok"}));
    EXPECT_EQ(console.Usages("give"), (Lines{"give ITEM COUNT"}));
}

TEST_F(ConsoleTest, UsagesAreSortedAndFilteredByWholeWords)
{
    console.Register("wait", "wait SECONDS", Echo("wait"));
    console.Register("print object", "print object PATH", Echo("object"));
    console.Register("print log", "print log N", Echo("log"));
    console.Register("printer", "printer", Echo("printer"));

    // The order is alphabetical and not that of registration.
    EXPECT_EQ(console.Usages(), (Lines{"print log N", "print object PATH", "printer", "wait SECONDS"}));
    // The filter compares whole words, so "print" leaves out "printer", and "pri" finds nothing.
    EXPECT_EQ(console.Usages("print"), (Lines{"print log N", "print object PATH"}));
    EXPECT_TRUE(console.Usages("pri").empty());
}

TEST_F(ConsoleTest, AFailingHandlerBecomesAnErrorLine)
{
    // The exception must not leave Run. Its message is printed after the command's name and also
    // written to the log.
    console.Register("boom", "boom", [](ConsoleCall&) -> ConsoleResult { throw std::runtime_error("bad thing"); });
    EXPECT_EQ(Run("boom"), (Lines{"error: boom failed: bad thing"}));
    EXPECT_TRUE(world.ExpectLogged("Console command 'boom' failed: bad thing"));
}

TEST_F(ConsoleTest, APendingCommandPrintsItsResultOnceWhenItFinishes)
{
    console.Register("slow", "slow", [](ConsoleCall& call) {
        call.Print("started");
        // The count is shared through a pointer, so it carries over from one tick to the next even
        // if the step function is copied.
        auto ticks = std::make_shared<int>(0);
        return ConsoleResult::Pending([ticks](ConsoleCall&) {
            if (++*ticks < 3)
                return ConsoleResult::Continue();
            // A step may hand over to a further step.
            return ConsoleResult::Pending([](ConsoleCall& c2) {
                c2.Print("second step");
                return ConsoleResult::Error("gave up");
            });
        });
    });
    Lines out;
    // The list lives as long as the test, so the output function may still write to it during the
    // later ticks.
    auto command = console.Run("slow", [&out](std::string_view l) { out.emplace_back(l); });
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(out, (Lines{"started"}));
    // The first two ticks raise the count to 1 and 2 and continue. The third reaches 3 and hands
    // over to the next step, which does not run until the fourth tick; only that one prints and
    // returns true.
    EXPECT_FALSE(command->Tick());
    EXPECT_FALSE(command->Tick());
    EXPECT_FALSE(command->Tick());
    EXPECT_EQ(out, (Lines{"started"}));
    EXPECT_TRUE(command->Tick());
    EXPECT_EQ(out, (Lines{"started", "second step", "error: gave up"}));
}

TEST_F(ConsoleTest, OutputStaysOneLinePerPrint)
{
    console.Register("say", "say TEXT", [](ConsoleCall& call) {
        call.Print(call.Arg(0));
        return ConsoleResult::Ok();
    });
    // The quoted argument carries a real line break, which is printed as the two characters \n, so
    // a reader can count on one line per print. Error texts that quote the input are cleaned in
    // the same way.
    EXPECT_EQ(Run("say \"a\nb\""), (Lines{"a\\nb", "ok"}));
    EXPECT_EQ(Run("nope\x01"), (Lines{"error: unknown command 'nope\\x01' (see help)"}));
}

} // namespace
} // namespace vh
