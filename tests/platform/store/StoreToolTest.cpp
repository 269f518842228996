// Runs the built vornhal-store program the way a maintainer would.

#include "StoreTestFiles.h"
#include "platform/store/SqliteKeyValueStore.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vh::platform
{
namespace
{

using test::Exists;
using test::ReadFile;
using test::TempDirectory;
using test::WriteFile;

// Each test builds a save through `SqliteKeyValueStore`, starts the store program as a separate
// process on that file, and compares its exit status, standard output and standard error with
// exact text. `MakeSave` must finish before `Tool` is called, because the store it opens is closed
// on return and the program then opens the file by itself. Exit status 0 stands for success, 1 for
// a key or file that cannot be used, and 2 for a wrong command line or value. Changes are checked
// by reopening the file through the store class or by reading its bytes.
struct ToolRun
{
    // Stays -1 when the fork fails or a signal ends the program, so a crash never looks like one
    // of the exit codes, which run from 0 to 255.
    int status = -1;
    std::string out;
    std::string err;
};

class StoreToolTest : public testing::Test
{
protected:
    // Runs the program with its two output streams sent to files, which are read after it has
    // ended. Unlike pipes, files cannot fill up and block the child while the parent waits.
    ToolRun Tool(const std::vector<std::string>& args) const
    {
        const std::string outPath = m_Dir.File("tool.out");
        const std::string errPath = m_Dir.File("tool.err");
        std::vector<char*> argv;
        // `execv` takes pointers to non-const characters, so the program path and the arguments
        // are copied into strings that own writable memory.
        std::string program = VH_STORE_TOOL;
        argv.push_back(program.data());
        // `argv` points into these strings, so `copies` must not change between the loop and
        // `execv`.
        std::vector<std::string> copies = args;
        for (std::string& arg : copies)
            argv.push_back(arg.data());
        // `execv` finds the end of the arguments by this null pointer.
        argv.push_back(nullptr);

        ToolRun run;
        // Paths and arguments are built before the fork, which leaves the child only opening,
        // redirecting and executing.
        const pid_t child = fork();
        if (child == 0)
        {
            const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(out, STDOUT_FILENO);
            dup2(err, STDERR_FILENO);
            execv(argv[0], argv.data());
            // Reached only when `execv` fails. `_exit` skips the exit handlers and stream buffers
            // copied from the test process, and 127 then shows up as the status in the parent.
            _exit(127);
        }
        int status = 0;
        if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
            run.status = WEXITSTATUS(status);
        run.out = ReadFile(outPath);
        run.err = ReadFile(errPath);
        // The output files share the directory with the save, and a test that lists the directory
        // expects to find `save.db` alone.
        std::remove(outPath.c_str());
        std::remove(errPath.c_str());
        return run;
    }

    // A save store as the game leaves it.
    void MakeSave() const
    {
        // Writes nine keys, a number the set and delete tests count from. The last value holds a
        // tab, a newline and a backslash, the characters that `list` has to escape.
        SqliteKeyValueStore store(m_Path);
        store.SetInt("Coins", 250);
        store.SetInt("Saved", 1);
        store.SetFloat("Hour", 6.5f);
        store.SetFloat("PlayerX", 0.1f);
        store.SetString("EnvanterEsyalar_0", "Stone Hatchet");
        store.SetInt("EnvanterEsyalarAmount_0", 1);
        store.SetString("EnvanterEsyalar_1", "Su Şişesi");
        store.SetInt("EnvanterEsyalarAmount_1", 2);
        store.SetString("Storage - 17Storage_2", "tab\there and a\nnewline \\ too");
        ASSERT_TRUE(store.Flush());
    }

    TempDirectory m_Dir;
    // Built from `m_Dir`, so it must stay declared after it: members are initialised in order of
    // declaration.
    std::string m_Path = m_Dir.File("save.db");
};

// The order is by byte, which puts `EnvanterEsyalarAmount_0` before `EnvanterEsyalar_0`, since `A`
// (65) is less than `_` (95). Tabs, newlines and backslashes inside a value are escaped, so each
// key keeps to one line of three tab-separated columns.
TEST_F(StoreToolTest, ListsEveryKeySortedWithTypeAndValue)
{
    MakeSave();
    const ToolRun run = Tool({m_Path, "list"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Coins\tint\t250\n"
                       "EnvanterEsyalarAmount_0\tint\t1\n"
                       "EnvanterEsyalarAmount_1\tint\t2\n"
                       "EnvanterEsyalar_0\tstring\tStone Hatchet\n"
                       "EnvanterEsyalar_1\tstring\tSu Şişesi\n"
                       "Hour\tfloat\t6.5\n"
                       "PlayerX\tfloat\t0.1\n"
                       "Saved\tint\t1\n"
                       "Storage - 17Storage_2\tstring\ttab\\there and a\\nnewline \\\\ too\n");
    EXPECT_EQ(run.err, "");
}

// `*` stands for any run of characters and `?` for a single one. Matching is case-sensitive:
// `coins` does not find `Coins`, and finding nothing still gives status 0 with no output.
TEST_F(StoreToolTest, ListsOnlyTheKeysAPatternMatches)
{
    MakeSave();
    struct Case
    {
        const char* pattern;
        const char* out;
    };
    const Case cases[] = {
        {"EnvanterEsyalar_*", "EnvanterEsyalar_0\tstring\tStone Hatchet\nEnvanterEsyalar_1\tstring\tSu Şişesi\n"},
        {"*Amount_?", "EnvanterEsyalarAmount_0\tint\t1\nEnvanterEsyalarAmount_1\tint\t2\n"},
        {"?our", "Hour\tfloat\t6.5\n"},
        {"coins", ""},
    };
    for (const Case& c : cases)
    {
        const ToolRun run = Tool({m_Path, "list", c.pattern});
        EXPECT_EQ(run.status, 0) << c.pattern;
        EXPECT_EQ(run.out, c.out) << c.pattern;
    }
}

// `get` prints the raw value plus one newline, so the tab and line break that `list` escapes come
// out as they are here. A missing key gives status 1 and leaves standard output empty, so a caller
// cannot mistake the message for a value.
TEST_F(StoreToolTest, GetsOneValueAsItIs)
{
    MakeSave();
    struct Case
    {
        const char* key;
        const char* out;
    };
    const Case cases[] = {
        {"Coins", "250\n"},
        {"PlayerX", "0.1\n"},
        {"EnvanterEsyalar_1", "Su Şişesi\n"},
        {"Storage - 17Storage_2", "tab\there and a\nnewline \\ too\n"},
    };
    for (const Case& c : cases)
    {
        const ToolRun run = Tool({m_Path, "get", c.key});
        EXPECT_EQ(run.status, 0) << c.key;
        EXPECT_EQ(run.out, c.out) << c.key;
    }
    const ToolRun missing = Tool({m_Path, "get", "Gold"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err, "vornhal-store: no key \"Gold\" in \"" + m_Path + "\"\n");
}

TEST_F(StoreToolTest, SetsTypedValuesAndSavesThem)
{
    MakeSave();
    EXPECT_EQ(Tool({m_Path, "set", "Coins", "int", "-12"}).status, 0);
    EXPECT_EQ(Tool({m_Path, "set", "Hour", "float", "1e-3"}).status, 0);
    EXPECT_EQ(Tool({m_Path, "set", "Language", "string", "TURKISH"}).status, 0);
    // Changes the type of `Saved` from int to string, with text that would end an SQL statement if
    // it were pasted into one. It has to come back as plain data.
    EXPECT_EQ(Tool({m_Path, "set", "Saved", "string", "'); DROP TABLE entries; --"}).status, 0);

    SqliteKeyValueStore store(m_Path);
    EXPECT_EQ(store.GetInt("Coins"), -12);
    EXPECT_EQ(store.GetFloat("Hour"), 1e-3f);
    EXPECT_EQ(store.GetString("Language"), "TURKISH");
    EXPECT_EQ(store.TypeOf("Saved"), ValueType::String);
    EXPECT_EQ(store.GetString("Saved"), "'); DROP TABLE entries; --");
    // The nine keys of `MakeSave` plus `Language`; the other three calls overwrite keys that were
    // already there.
    EXPECT_EQ(store.Keys().size(), 10u);
    EXPECT_EQ(Tool({m_Path, "get", "Hour"}).out, "0.001\n");
}

TEST_F(StoreToolTest, RefusesBadValuesAndChangesNothing)
{
    MakeSave();
    // Read after `MakeSave` has closed its store, so the bytes compared at the end are those of a
    // finished file.
    const std::string before = ReadFile(m_Path);
    // Covers text after the number, 4294967296 (2 to the power 32, too large for a 32-bit int), an
    // empty number, floats that are not finite, a decimal comma, an unknown type, wrong argument
    // counts and an unknown command.
    const std::vector<std::vector<std::string>> calls = {
        {"set", "Coins", "int", "12x"},
        {"set", "Coins", "int", "4294967296"},
        {"set", "Coins", "int", ""},
        {"set", "Hour", "float", "nan"},
        {"set", "Hour", "float", "inf"},
        {"set", "Hour", "float", "6,5"},
        {"set", "Coins", "double", "1"},
        {"set", "Coins", "int"},
        {"get"},
        {"get", "Coins", "Saved"},
        {"list", "a*", "b*"},
        {"rename", "Coins", "Gold"},
    };
    for (const auto& call : calls)
    {
        std::vector<std::string> args = {m_Path};
        args.insert(args.end(), call.begin(), call.end());
        const ToolRun run = Tool(args);
        EXPECT_EQ(run.status, 2) << call[0] << " " << (call.size() > 1 ? call[1] : "");
        EXPECT_NE(run.err, "");
    }
    EXPECT_EQ(SqliteKeyValueStore(m_Path).GetInt("Coins"), 250);
    EXPECT_EQ(SqliteKeyValueStore(m_Path).GetFloat("Hour"), 6.5f);
    EXPECT_EQ(ReadFile(m_Path), before);
}

TEST_F(StoreToolTest, DeletesAKey)
{
    MakeSave();
    EXPECT_EQ(Tool({m_Path, "delete", "Saved"}).status, 0);
    // The temporary store is closed at the end of this statement, before the next run of the
    // program opens the file.
    EXPECT_FALSE(SqliteKeyValueStore(m_Path).HasKey("Saved"));
    EXPECT_EQ(Tool({m_Path, "get", "Saved"}).status, 1);
    const ToolRun again = Tool({m_Path, "delete", "Saved"});
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(again.err, "vornhal-store: no key \"Saved\" in \"" + m_Path + "\"\n");
    EXPECT_EQ(SqliteKeyValueStore(m_Path).Keys().size(), 8u);
}

// `MakeSave` is left out on purpose, so `m_Path` names no file. Even `set` must not create one,
// and looking after every call shows which command did.
TEST_F(StoreToolTest, AMissingFileIsAnErrorAndIsNotCreated)
{
    for (const std::vector<std::string>& call : std::vector<std::vector<std::string>>{
             {"list"}, {"get", "Coins"}, {"set", "Coins", "int", "1"}, {"delete", "Coins"}})
    {
        std::vector<std::string> args = {m_Path};
        args.insert(args.end(), call.begin(), call.end());
        const ToolRun run = Tool(args);
        EXPECT_EQ(run.status, 1) << call[0];
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "vornhal-store: Store file \"" + m_Path + "\" does not exist.\n") << call[0];
        EXPECT_FALSE(Exists(m_Path)) << call[0];
    }
}

TEST_F(StoreToolTest, ADamagedFileIsReportedAndLeftUntouched)
{
    const std::string bytes = "Coins=250 and more text that no database would ever hold";
    WriteFile(m_Path, bytes);
    for (const std::vector<std::string>& call :
         std::vector<std::vector<std::string>>{{"list"}, {"get", "Coins"}, {"set", "Coins", "int", "1"}})
    {
        std::vector<std::string> args = {m_Path};
        args.insert(args.end(), call.begin(), call.end());
        const ToolRun run = Tool(args);
        EXPECT_EQ(run.status, 1) << call[0];
        EXPECT_EQ(run.err, "vornhal-store: Store file \"" + m_Path +
                               "\" is damaged (file is not a database); it was left as it is.\n")
            << call[0];
    }
    EXPECT_EQ(ReadFile(m_Path), bytes);
    // No side file, backup or renamed copy may appear next to the damaged file.
    EXPECT_EQ(m_Dir.Names(), (std::vector<std::string>{"save.db"}));
}

TEST_F(StoreToolTest, AValueTheGameCannotReadIsReportedListedAndCanBeReplaced)
{
    MakeSave();
    // Plain SQL puts in a number that `SetInt` could not pass, one beyond the 32-bit range.
    test::RunSql(m_Path, "UPDATE entries SET value = 4294967296 WHERE name = 'Coins'");
    const std::string warning = "vornhal-store: Key \"Coins\" in store \"" + m_Path +
                                "\" holds an integer outside 32 bits (4294967296); it reads as the default "
                                "and stays in the file as it is until the key is written.\n";
    // The pattern leaves `Coins` out of the listing, yet the warning about it is still expected:
    // it does not depend on which keys are printed.
    const ToolRun list = Tool({m_Path, "list", "*S*"});
    EXPECT_EQ(list.status, 0);
    EXPECT_EQ(list.out, "Saved\tint\t1\nStorage - 17Storage_2\tstring\ttab\\there and a\\nnewline \\\\ too\n");
    EXPECT_EQ(Tool({m_Path, "list", "Coins"}).out, "Coins\tunreadable\t\n");
    EXPECT_EQ(list.err, warning);

    const ToolRun get = Tool({m_Path, "get", "Coins"});
    EXPECT_EQ(get.status, 1);
    EXPECT_EQ(get.out, "");
    EXPECT_EQ(get.err, warning);

    // Writing the key replaces the bad value, after which the warning is gone as well.
    EXPECT_EQ(Tool({m_Path, "set", "Coins", "int", "250"}).status, 0);
    const ToolRun fixed = Tool({m_Path, "get", "Coins"});
    EXPECT_EQ(fixed.out, "250\n");
    EXPECT_EQ(fixed.err, "");
}

TEST_F(StoreToolTest, HelpAndUsage)
{
    const ToolRun help = Tool({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("Usage: vornhal-store FILE COMMAND [ARGUMENTS]\n")) << help.out;
    EXPECT_EQ(help.err, "");
    // `--help` wins even after a file and a command: the file does not exist, yet the status is 0
    // and nothing is created.
    EXPECT_EQ(Tool({m_Path, "list", "--help"}).status, 0);
    EXPECT_FALSE(Exists(m_Path));

    const ToolRun bare = Tool({});
    EXPECT_EQ(bare.status, 2);
    EXPECT_EQ(bare.out, "");
    EXPECT_NE(bare.err.find("--help"), std::string::npos);
}

} // namespace
} // namespace vh::platform
