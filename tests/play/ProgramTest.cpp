// The program as a player starts it: which folder a run writes, what stops it at the door, its exit status.
#include "GameProcess.h"
#include "TempFolder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

namespace vh::test
{
namespace
{

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Every file under `root` with its bytes, but for the lock file: any run names itself there.
std::map<std::string, std::string> Snapshot(const fs::path& root)
{
    // With the error code a root that doesn't exist gives an empty map, so "not there before, not
    // there after" compares as equal. The names are relative to the root.
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(root, ec))
        if (entry.is_regular_file() && entry.path().filename() != "vornhal.lock")
            files[fs::relative(entry.path(), root).string()] = ReadFile(entry.path());
    return files;
}

// For failure messages: the names show what was there without printing the bytes of the saves.
std::vector<std::string> Names(const std::map<std::string, std::string>& files)
{
    std::vector<std::string> names;
    for (const auto& [name, bytes] : files)
        names.push_back(name);
    return names;
}

std::size_t Count(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    // Matches don't overlap, as the search goes on behind each one: "\nok\nok\n" holds "\nok\n"
    // once. `part` must not be empty, or the loop wouldn't end.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

// Counts newlines, so a last line without one is left out: "a\n" and "a\nb" both give 1.
std::size_t LineCount(const std::string& text) { return Count(text, "\n"); }

// A player's machine in a folder: its home, the XDG folders inside it, and a temporary folder of its own.
struct FakeHome
{
    // Must stay the first member: the initializers of the two paths below read it, and members are
    // set up in the order they are declared.
    TempFolder root;
    fs::path home = root.Path() / "home";
    fs::path tmp = root.Path() / "tmp";

    // Only the temporary folder is made, as the tests ask whether it is empty and that needs it to
    // exist. The home is left for the program to create, so its presence tells that something was
    // written.
    FakeHome() { fs::create_directories(tmp); }

    GameEnvironment Environment(bool display) const
    {
        GameEnvironment env;
        // Takes away the display of whoever runs the tests, so that no real window opens.
        // SDL_VIDEODRIVER may come back below: a variable in `set` wins over one in `unset`.
        env.unset = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
        env.set = {{"HOME", home.string()},
                   {"XDG_DATA_HOME", (home / "data").string()},
                   {"XDG_STATE_HOME", (home / "state").string()},
                   {"XDG_CACHE_HOME", (home / "cache").string()},
                   {"TMPDIR", tmp.string()}};
        // SDL's off-screen driver: a window can be asked for, without a display server.
        if (display)
            env.set.emplace_back("SDL_VIDEODRIVER", "offscreen");
        return env;
    }
};

// A run that plays and quits, so it leaves a save behind.
GameProcess PlayBriefly(const FakeHome& machine, std::vector<std::string> extra = {})
{
    // The time limit ends the run by itself, without a script or any input; `extra` is added
    // behind these arguments.
    std::vector<std::string> args = {"--headless", "--seconds", "0.2", "--seed", "1"};
    args.insert(args.end(), extra.begin(), extra.end());
    return GameProcess::Run(VH_GAME_BINARY, args, {}, 120, machine.Environment(false));
}

struct DemoCase
{
    // Names the case in the trace of a failure.
    const char* name;
    bool display;
    std::vector<std::string> args;
};

TEST(Program, TheDemoNeverWritesAPlayersSave)
{
    const fs::path own = "OWN";
    const std::vector<DemoCase> cases = {
        {"no display", false, {}},
        {"a window that can't open", true, {"--window", "99999x99999"}},
        {"--headless --demo", false, {"--headless", "--demo"}},
        {"--demo and no display", false, {"--demo"}},
        // A data folder given without --demo is a player's folder too.
        {"no display, --data-dir", false, {"--data-dir", own.string()}},
    };
    for (const DemoCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        FakeHome machine;
        const fs::path ownFolder = machine.root.Path() / own;
        std::vector<std::string> args = {"--seed", "1"};
        for (const std::string& a : c.args)
            args.push_back(a == own.string() ? ownFolder.string() : a);
        // Leaves a save in both places a player could have one, so that the demo has something it
        // could overwrite.
        ASSERT_EQ(PlayBriefly(machine).failure, "");
        ASSERT_EQ(PlayBriefly(machine, {"--data-dir", ownFolder.string()}).failure, "");
        const auto homeBefore = Snapshot(machine.home);
        const auto ownBefore = Snapshot(ownFolder);
        // Makes sure the save really lies under the home folder; otherwise the comparison at the
        // end would hold with nothing to protect.
        ASSERT_TRUE(homeBefore.count("data/vornhal/save.db")) << ::testing::PrintToString(Names(homeBefore));

        const GameProcess run = GameProcess::Run(VH_GAME_BINARY, args, {}, 120, machine.Environment(c.display));
        EXPECT_EQ(run.failure, "") << run.errors;
        // Untouched folders prove nothing if the demo never ran, so one of its commands must show
        // up.
        EXPECT_NE(run.output.find("> print collection Hotbar"), std::string::npos) << "the demo didn't play";
        EXPECT_NE(run.output.find("temporary folder removed at exit"), std::string::npos)
            << "the notice doesn't say where the demo plays: " << run.output.substr(0, run.output.find('\n'));
        // Compared inside EXPECT_TRUE rather than with EXPECT_EQ, which would print every file's
        // bytes on a difference.
        EXPECT_TRUE(Snapshot(machine.home) == homeBefore) << "the run wrote under the home folder";
        EXPECT_TRUE(Snapshot(ownFolder) == ownBefore) << "the run wrote in the --data-dir folder";
        EXPECT_TRUE(fs::is_empty(machine.tmp)) << "the demo's temporary folder was left behind";
    }
}

TEST(Program, TheBenchNeverWritesAPlayersSave)
{
    FakeHome machine;
    ASSERT_EQ(PlayBriefly(machine).failure, "");
    const auto homeBefore = Snapshot(machine.home);
    // --headless isn't given: the run has to notice by itself that there is no display, and the
    // output must say so.
    const GameProcess run = GameProcess::Run(VH_GAME_BINARY, {"--bench", "--seconds", "0.2", "--seed", "1"}, {}, 120,
                                             machine.Environment(false));
    EXPECT_EQ(run.failure, "") << run.errors;
    EXPECT_NE(run.output.find("bench: frame time median"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("no display found; measuring headless frames"), std::string::npos) << run.output;
    // The game scene applies the stored settings as it starts: the first pass must still be the default one.
    EXPECT_NE(run.output.find("bench: NewMap without shadows"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("bench: NewMap with shadows"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("bench: start to the island's first frame "), std::string::npos) << run.output;
    // The bench switches settings such as shadows while it measures; none of that may reach the
    // stored files.
    EXPECT_TRUE(Snapshot(machine.home) == homeBefore) << "the bench wrote under the home folder";
    EXPECT_TRUE(fs::is_empty(machine.tmp)) << "the bench's temporary folder was left behind";
}

TEST(Program, TheDemoSavesInAFolderOnlyWhenAskedForBoth)
{
    // Without --headless the game finds no display; both ways must treat the folder alike.
    for (const bool headless : {false, true})
    {
        SCOPED_TRACE(headless ? "--headless" : "no display");
        FakeHome machine;
        const fs::path folder = machine.root.Path() / "demo";
        std::vector<std::string> args = {"--demo", "--data-dir", folder.string(), "--seed", "1"};
        if (headless)
            args.push_back("--headless");
        const GameProcess run = GameProcess::Run(VH_GAME_BINARY, args, {}, 120, machine.Environment(false));
        EXPECT_EQ(run.failure, "") << run.errors;
        EXPECT_TRUE(fs::exists(folder / "save.db"));
        // The notice about a temporary folder must be missing here, as the demo plays in the
        // folder it was given.
        EXPECT_EQ(run.output.find("temporary folder"), std::string::npos) << run.output;
        // The given folder takes the place of the default one, so nothing may appear under
        // XDG_DATA_HOME.
        EXPECT_FALSE(fs::exists(machine.home / "data"));
    }
}

// The second game is told who holds the folder and stops before reading anything in it.
TEST(Program, ASecondGameOnTheSameFolderStopsWithStatus3)
{
    for (const bool ownFolder : {true, false})
    {
        SCOPED_TRACE(ownFolder ? "--data-dir" : "XDG_DATA_HOME");
        FakeHome machine;
        // In the second round the game gets no folder argument and adds "vornhal" to XDG_DATA_HOME
        // itself.
        const fs::path folder = ownFolder ? machine.root.Path() / "data" : machine.home / "data" / "vornhal";
        std::vector<std::string> args = {"--headless", "--seed", "1"};
        if (ownFolder)
            args.insert(args.end(), {"--data-dir", folder.string()});
        // The first game reads its console and stays as long as its input is open. The second has
        // a time limit, so it would end by itself even if it were let in.
        std::vector<std::string> consoleArgs = args;
        consoleArgs.push_back("--console");
        std::vector<std::string> timedArgs = args;
        timedArgs.insert(timedArgs.end(), {"--seconds", "0.2"});
        const GameEnvironment env = machine.Environment(false);

        const auto first = RunningGame::Start(VH_GAME_BINARY, consoleArgs, env);
        ASSERT_EQ(first->StartFailure(), "");
        first->Write("print time\n");
        // The answer shows that the first game is up and holds the folder. Without this wait the
        // two would race, and either could be the one that is refused.
        ASSERT_TRUE(first->WaitForOutput("\nok\n", 60));

        const GameProcess second = GameProcess::Run(VH_GAME_BINARY, timedArgs, {}, 60, env);
        EXPECT_EQ(second.failure, "exit status 3");
        EXPECT_EQ(LineCount(second.errors), 1u) << second.errors;
        EXPECT_NE(second.errors.find("'" + folder.string() + "'"), std::string::npos) << second.errors;
        // The program is executed directly in the forked child, without a shell between, so Pid()
        // is the number the game itself knows.
        EXPECT_NE(second.errors.find("process " + std::to_string(first->Pid())), std::string::npos) << second.errors;
        EXPECT_EQ(second.output, "") << "the second game started playing";

        first->Write("print time\n");
        const GameProcess firstRun = first->Finish(60);
        EXPECT_EQ(firstRun.failure, "") << firstRun.errors;
        // The output gathers from the start, so the answer awaited earlier counts as well: one
        // before the second game came and one after.
        EXPECT_EQ(Count(firstRun.output, "\nok\n"), 2u) << "the first stopped answering:\n" << firstRun.output;

        // The folder is free again once the first has quit.
        EXPECT_EQ(GameProcess::Run(VH_GAME_BINARY, timedArgs, {}, 60, env).failure, "");
    }
}

struct RefusedCase
{
    std::vector<std::string> args;
    // Text that the one line on standard error must contain.
    const char* mentions;
};

TEST(Program, RefusesWhatItCannotDoBeforePlaying)
{
    FakeHome machine;
    const std::string shot = (machine.root.Path() / "shot.png").string();
    // "nan" fails every ordered comparison, so a plain range check would let it through, and 1e308
    // is finite, so a check for infinity alone would too. For 86400.5 the message has to name
    // 86400, not just the option.
    const std::vector<RefusedCase> usage = {
        {{"--seconds", "nan"}, "--seconds"},      {{"--seconds", "inf"}, "--seconds"},
        {{"--seconds", "-inf"}, "--seconds"},     {{"--seconds", "1e308"}, "--seconds"},
        {{"--seconds", "86400.5"}, "86400"},      {{"--seconds", "-1"}, "--seconds"},
        {{"--screenshot", shot}, "--screenshot"},
    };
    for (const RefusedCase& c : usage)
    {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        // --headless is part of every run here, which is what makes the --screenshot case one that
        // can't be done.
        std::vector<std::string> args = {"--headless", "--data-dir", (machine.root.Path() / "data").string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const GameProcess run = GameProcess::Run(VH_GAME_BINARY, args, {}, 30, machine.Environment(false));
        EXPECT_EQ(run.failure, "exit status 64");
        EXPECT_EQ(LineCount(run.errors), 1u) << run.errors;
        EXPECT_NE(run.errors.find(c.mentions), std::string::npos) << run.errors;
        // Empty output shows that the refusal came before the game printed anything.
        EXPECT_EQ(run.output, "");
    }
    // Zero is the smallest length that is accepted, next to the -1 refused above.
    EXPECT_EQ(GameProcess::Run(VH_GAME_BINARY,
                               {"--headless", "--seconds", "0", "--data-dir", (machine.root.Path() / "data").string()},
                               {}, 30, machine.Environment(false))
                  .failure,
              "");
}

struct ScreenshotCase
{
    const char* name;
    bool display;
    // Puts the picture into a folder "none" that nobody creates, so the writing itself fails.
    bool missingFolder;
    const char* why;
};

TEST(Program, AScreenshotThatIsNotWrittenFailsTheRun)
{
    const std::vector<ScreenshotCase> cases = {
        {"a folder that doesn't exist", true, true, "No such file or directory"},
        {"no display", false, false, "needs a window"},
    };
    for (const ScreenshotCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        FakeHome machine;
        const fs::path shot = machine.root.Path() / (c.missingFolder ? "none/shot.png" : "shot.png");
        // The run has half a second and no --headless, so the case's `display` alone decides
        // whether a window can be had.
        const std::vector<std::string> args = {"--screenshot", shot.string(), "--seconds",
                                               "0.5",          "--data-dir",  (machine.root.Path() / "data").string()};
        const GameProcess run = GameProcess::Run(VH_GAME_BINARY, args, {}, 120, machine.Environment(c.display));
        EXPECT_EQ(run.failure, "exit status 1");
        // One line must hold both the path and the reason, so the same failure isn't reported
        // twice.
        EXPECT_EQ(LineCount(run.errors), 1u) << run.errors;
        EXPECT_NE(run.errors.find(shot.string()), std::string::npos) << run.errors;
        EXPECT_NE(run.errors.find(c.why), std::string::npos) << run.errors;
        EXPECT_FALSE(fs::exists(shot));
    }
}

} // namespace
} // namespace vh::test
