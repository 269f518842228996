/*
 * Runs the game program headless and checks the console text it prints. PlayCase turns a case file
 * into one or more runs on a shared data folder, prepares that folder once before the first run,
 * and returns the console lines of all runs. The parameterized test compares those lines with the
 * golden file beside the case, or writes that file when asked to. ConsoleLines drops the log lines
 * before any comparison. The tests at the end start the program directly, for the demo, for
 * commands on standard input and for a missing script.
 */
#include "GameProcess.h"
#include "TempFolder.h"
#include "platform/store/SqliteKeyValueStore.h"
#include "support/NetTestServers.h"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/file.h>
#include <unistd.h>

namespace vh::test
{
namespace
{

namespace fs = std::filesystem;

// A case file is one script, or several split by this line: each part is a run of its own with the same
// data folder, as a player quitting and starting again.
constexpr std::string_view kRestart = "#! restart";
// Scripted runs find the advertising consent answered and the game rated, so that neither question covers
// the main menu; a case that is about one of them asks for it with one of these lines.
constexpr std::string_view kAskConsent = "#! ask consent";
constexpr std::string_view kUnrated = "#! unrated";
// "#! device language tr": every run of the case acts as a device set to that language.
constexpr std::string_view kDeviceLanguage = "#! device language ";
// A case that names {TIME_URL} or {CA_FILE} gets a time server (tests/net/time_server.py, TLS with the test
// CA) for all its runs. "#! time TEXT" sets what it answers from the run it stands in on, "#! time down"
// stops it. The output shows the placeholders again, so the golden file holds no port or path.
constexpr std::string_view kTimeAnswer = "#! time ";
constexpr std::string_view kTimeUrl = "{TIME_URL}";
constexpr std::string_view kCaFile = "{CA_FILE}";

void ReplaceAll(std::string& text, std::string_view from, std::string_view to)
{
    // An empty `from` matches at every position and the loop would never end. PlayCase relies on
    // this return: without a time server its URL and CA path are empty.
    if (from.empty())
        return;
    // The search goes on behind the inserted text, so a replacement that contains `from` isn't
    // replaced again.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Gives "" for a file that can't be opened; binary mode keeps the line ends as they are.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

std::vector<std::string> SplitLines(const std::string& text)
{
    // Line ends "\n" and "\r\n" give the same lines. Empty lines stay, but a newline at the end
    // adds none: "a\n\nb\n" gives "a", "" and "b".
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The console's lines only: the log prints as "[level] text", the console never starts a line so.
// The island's navigation mesh takes seconds to bake: the suite bakes it once, into a folder beside the
// program named after the build of the program and of the island's scene, and each case's data folder starts
// with a copy of the cache. (A stale copy is only slower: the game bakes again.)
void SeedNavigationCache(const fs::path& data)
{
    std::error_code ec;
    const fs::path program(VH_GAME_BINARY);
    const char* content = std::getenv("VH_CONTENT_DIR");
    const fs::path scene = fs::path(content ? content : "") / "scenes" / "NewMap.json";
    // A newer program or scene changes the stamp and so the folder name, which leads to a new
    // bake. With the error code, a file that can't be read gives a fixed time instead of an
    // exception.
    const auto stamp = std::to_string(fs::last_write_time(program, ec).time_since_epoch().count()) + "-" +
                       std::to_string(fs::last_write_time(scene, ec).time_since_epoch().count());
    const fs::path shared = program.parent_path() / ("test-navigation-cache-" + stamp);
    // Written only after a bake that ended cleanly, so a folder without it is not to be relied on,
    // even if it holds cache files.
    const fs::path ready = shared / "ready";
    if (!fs::exists(ready))
    {
        fs::create_directories(shared, ec);
        // The lock is for test processes running side by side: one bakes while the others wait in
        // flock. O_CLOEXEC keeps the game started below from inheriting the descriptor.
        const int lock = ::open((shared / "lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644);
        if (lock < 0)
            return;
        ::flock(lock, LOCK_EX);
        // Looked at again under the lock, since another process may have finished the bake while
        // this one waited.
        if (!fs::exists(ready))
        {
            for (const fs::directory_entry& old : fs::directory_iterator(program.parent_path(), ec))
                if (old.path().filename().string().rfind("test-navigation-cache-", 0) == 0 && old.path() != shared)
                    fs::remove_all(old.path(), ec);
            // The unnamed stream is closed at the end of this statement, so the script is complete
            // before the game opens it.
            std::ofstream(shared / "bake.txt") << "scene NewMap\nframes 2\nquit\n";
            const GameProcess bake =
                GameProcess::Run(VH_GAME_BINARY, {"--headless", "--data-dir", (shared / "data").string(), "--script",
                                                  (shared / "bake.txt").string()});
            // After a failed bake the marker stays away and the next case tries again; this case
            // goes on with whatever cache files there are.
            if (bake.failure.empty())
                std::ofstream(ready) << "baked\n";
        }
        ::flock(lock, LOCK_UN);
        ::close(lock);
    }
    fs::create_directories(data / "cache", ec);
    // With the error code a missing cache folder is just an empty one, and the case starts without
    // a cache.
    for (const fs::directory_entry& file : fs::directory_iterator(shared / "data" / "cache", ec))
        if (file.path().extension() == ".bin")
            fs::copy_file(file.path(), data / "cache" / file.path().filename(), fs::copy_options::overwrite_existing,
                          ec);
}

std::vector<std::string> ConsoleLines(const std::string& output)
{
    std::vector<std::string> lines;
    // Only a prefix at the very start of a line makes it a log line; "> print time" stays, and so
    // does a line with "[info] " further in.
    for (std::string& line : SplitLines(output))
        if (line.rfind("[info] ", 0) != 0 && line.rfind("[warning] ", 0) != 0 && line.rfind("[error] ", 0) != 0)
            lines.push_back(std::move(line));
    return lines;
}

// The last line gets a newline too, so the text compares byte for byte with a golden file written
// from it.
std::string Join(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

std::vector<std::string> CaseNames()
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(VH_PLAY_CASES, ec))
        if (entry.path().extension() == ".txt")
            names.push_back(entry.path().stem().string());
    // A directory is listed in no fixed order; sorting keeps the order of the tests the same
    // everywhere.
    std::sort(names.begin(), names.end());
    return names;
}

// Plays every part of a case and returns the console lines of all of them, a restart marked between runs,
// and how a run ended when it did not end cleanly.
std::vector<std::string> PlayCase(const fs::path& caseFile)
{
    TempFolder work;
    const fs::path data = work.Path() / "data";
    const std::string text = ReadFile(caseFile);
    std::unique_ptr<TimeServer> timeServer;
    std::string timeUrl, caFile;
    if (text.find(kTimeUrl) != std::string::npos || text.find(kCaFile) != std::string::npos)
    {
        std::string failure;
        timeServer = TimeServer::Start("", TimeServer::Mode::Normal, TimeServer::Tls::Trusted, &failure);
        // The failure is returned as if the game had printed it, so the comparison with the golden
        // file shows it.
        if (!timeServer)
            return {"the time server did not start: " + failure};
        timeUrl = timeServer->Url();
        caFile = TestCertificates::Get().caFile;
    }
    // parts[i] is the script of run i and answers[i] holds the time settings for it; both grow
    // together at a restart line. The lines "a", "#! restart", "#! time X", "b" give the parts
    // "a\n" and "b\n", and the answers {} and {"X"}.
    std::vector<std::string> parts(1);
    std::vector<std::vector<std::string>> answers(1);
    bool askConsent = false, unrated = false;
    std::vector<std::string> extra;
    for (std::string line : SplitLines(text))
    {
        // There is one `extra` for the whole case, so the line counts for earlier runs too, and
        // the last such line wins. "#! device language tr" becomes the arguments --device-language
        // and tr. The line also stays in the script.
        if (line.rfind(kDeviceLanguage, 0) == 0)
            extra = {"--device-language", line.substr(kDeviceLanguage.size())};
        if (line == kRestart)
        {
            parts.emplace_back();
            answers.emplace_back();
        }
        else if (line.rfind(kTimeAnswer, 0) == 0)
            answers.back().push_back(line.substr(kTimeAnswer.size()));
        else
        {
            ReplaceAll(line, kTimeUrl, timeUrl);
            ReplaceAll(line, kCaFile, caFile);
            parts.back() += line + "\n";
        }
        // These lines hold for the whole case wherever they stand, since the stores are filled
        // before the first run.
        askConsent = askConsent || line == kAskConsent;
        unrated = unrated || line == kUnrated;
    }
    fs::create_directories(data);
    SeedNavigationCache(data);
    // Done once, not for each part, so a later run finds what the earlier one saved. The block
    // closes the store before the game opens the same file.
    if (!askConsent)
    {
        platform::SqliteKeyValueStore store((data / "platform.db").string());
        store.SetInt("AdConsent", 1);
        store.Flush();
    }
    if (!unrated)
    {
        platform::SqliteKeyValueStore store((data / "save.db").string());
        store.SetInt("Rated", 1);
        store.Flush();
    }
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < parts.size(); ++i)
    {
        if (i > 0)
            lines.emplace_back(kRestart);
        // Applied in file order before the run starts, so the last answer is the one the run
        // meets. The line is repeated in the result even when no server was started.
        for (const std::string& answer : answers[i])
        {
            lines.push_back(std::string(kTimeAnswer) + answer);
            if (!timeServer)
                continue;
            if (answer == "down")
                timeServer->Stop();
            else
                timeServer->SetAnswer(answer + "\n");
        }
        // The first run reads run1.txt, the second run2.txt. The scripts lie beside the data
        // folder, not in it, so the game's own files stay apart.
        const fs::path script = work.Path() / ("run" + std::string(1, static_cast<char>('1' + i)) + ".txt");
        std::ofstream(script, std::ios::binary) << parts[i];
        // The seed is fixed so that chance doesn't change the output from one run to the next.
        std::vector<std::string> args = {"--headless", "--data-dir", data.string(), "--script", script.string(),
                                         "--seed",     "1"};
        args.insert(args.end(), extra.begin(), extra.end());
        const GameProcess run = GameProcess::Run(VH_GAME_BINARY, args);
        for (std::string& line : ConsoleLines(run.output))
        {
            // The way back from the replacement made in the script: address and path may differ
            // each time, the placeholders don't.
            ReplaceAll(line, timeUrl, kTimeUrl);
            ReplaceAll(line, caFile, kCaFile);
            lines.push_back(std::move(line));
        }
        // The failure stands as a line after that run's output, so a golden file can expect one
        // such as "exit status 1". The parts that follow are still played.
        if (!run.failure.empty())
            lines.push_back(run.failure);
    }
    return lines;
}

class PlayCaseTest : public ::testing::TestWithParam<std::string>
{
};

TEST_P(PlayCaseTest, PrintsWhatItsGoldenFileSays)
{
    const fs::path caseFile = fs::path(VH_PLAY_CASES) / (GetParam() + ".txt");
    const fs::path goldenFile = fs::path(VH_PLAY_CASES) / (GetParam() + ".expected");
    const std::string actual = Join(PlayCase(caseFile));

    // Only the exact value 1 rewrites the file. The test is then skipped rather than passed,
    // because nothing was compared.
    if (const char* update = std::getenv("VH_UPDATE_GOLDEN"); update && std::string_view(update) == "1")
    {
        std::ofstream(goldenFile, std::ios::binary) << actual;
        GTEST_SKIP() << "wrote " << goldenFile;
    }
    ASSERT_TRUE(fs::exists(goldenFile)) << goldenFile << " is missing; VH_UPDATE_GOLDEN=1 writes it. The run printed:\n"
                                        << actual;
    const std::string expected = ReadFile(goldenFile);
    if (actual == expected)
        return;
    const std::vector<std::string> a = SplitLines(actual);
    const std::vector<std::string> e = SplitLines(expected);
    std::size_t first = 0;
    while (first < a.size() && first < e.size() && a[first] == e[first])
        ++first;
    ADD_FAILURE() << GetParam() << ": the output differs from " << goldenFile.filename() << " at line " << first + 1
                  << "\n  expected: " << (first < e.size() ? e[first] : "(end)")
                  << "\n  actual:   " << (first < a.size() ? a[first] : "(end)") << "\nThe whole output:\n"
                  << actual << "(VH_UPDATE_GOLDEN=1 rewrites the golden files when the change is meant.)";
}

// The folder is listed when the test program runs, so a new case file becomes a test without a
// rebuild.
INSTANTIATE_TEST_SUITE_P(Cases, PlayCaseTest, ::testing::ValuesIn(CaseNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // GoogleTest takes only letters, digits and underscores here: "a-b"
                             // becomes "a_b". Two case names that differ only in such a character
                             // would clash.
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

TEST(Play, TheDemoPlaysWithoutErrors)
{
    TempFolder work;
    const GameProcess run =
        GameProcess::Run(VH_GAME_BINARY, {"--headless", "--demo", "--data-dir", work.Path().string(), "--seed", "1"});
    EXPECT_EQ(run.failure, "");
    const std::vector<std::string> lines = ConsoleLines(run.output);
    // At least one echoed command must be there, or the check for errors below would pass on a
    // demo that did nothing.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("> ", 0) == 0; }))
        << run.output;
    for (const std::string& line : lines)
        EXPECT_NE(line.rfind("error:", 0), 0u) << line;
}

TEST(Play, TheConsoleReadsStandardInput)
{
    TempFolder work;
    const GameProcess run =
        GameProcess::Run(VH_GAME_BINARY, {"--headless", "--console", "--data-dir", work.Path().string(), "--seed", "1"},
                         "print time\nwait 1\nframe\nprint time\n");
    EXPECT_EQ(run.failure, "");
    // One second of waiting is 60 frames: frame 1 at 0.017 becomes frame 61 at 1.017. The unknown
    // command prints an error, but takes no game time and leaves the exit status at 0.
    EXPECT_EQ(Join(ConsoleLines(run.output)), "> print time\ntime 0.017\nframe 1\ntimescale 1.000\nok\n"
                                              "> wait 1\nok\n"
                                              "> frame\nerror: unknown command 'frame' (see help)\n"
                                              "> print time\ntime 1.017\nframe 61\ntimescale 1.000\nok\n");
}

// The README's piped console example, as a new player would paste it.
TEST(Play, TheReadmeConsoleExampleAnswersEveryLine)
{
    std::string command;
    for (std::string line : SplitLines(ReadFile(VH_README)))
    {
        // Removes the indent of a code block; on a line of spaces only, find_first_not_of gives
        // npos and the whole line goes.
        line.erase(0, line.find_first_not_of(' '));
        // A line ending in '|' continues on the next one. The first line after a complete command
        // ends the search, so only the first example is used.
        if (!command.empty() && command.back() == '|')
            command += " " + line;
        else if (line.rfind("printf '", 0) == 0)
            command = line;
        else if (!command.empty())
            break;
    }
    ASSERT_NE(command, "") << "the README has no printf example";
    ASSERT_NE(command.find("--console"), std::string::npos) << command;
    const std::size_t open = command.find('\'');
    // Takes what is between the first two quotes. In printf 'a\nb\n' they stand at 7 and 14, so 6
    // characters are taken from position 8.
    const std::string quoted = command.substr(open + 1, command.find('\'', open + 1) - open - 1);
    std::string input;
    for (std::size_t i = 0; i < quoted.size(); ++i)
    {
        // Does the part of printf that the example needs: a backslash and an 'n' become one
        // newline, and the extra step skips the 'n'. Other characters are copied as they are.
        if (quoted[i] == '\\' && i + 1 < quoted.size() && quoted[i + 1] == 'n')
        {
            input += '\n';
            ++i;
        }
        else
            input += quoted[i];
    }

    TempFolder work;
    const GameProcess run =
        GameProcess::Run(VH_GAME_BINARY, {"--headless", "--console", "--data-dir", work.Path().string()}, input);
    EXPECT_EQ(run.failure, "") << run.errors;
    const std::vector<std::string> lines = ConsoleLines(run.output);
    const auto echoed =
        std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("> ", 0) == 0; });
    // The console echoes each line it reads, so a smaller count means that it stopped before the
    // end of the input.
    EXPECT_EQ(echoed, std::count(input.begin(), input.end(), '\n')) << run.output;
    for (const std::string& line : lines)
        EXPECT_NE(line.rfind("error:", 0), 0u) << line;
}

TEST(Play, AMissingScriptFailsTheRun)
{
    TempFolder work;
    const GameProcess run = GameProcess::Run(VH_GAME_BINARY, {"--headless", "--data-dir", work.Path().string(),
                                                              "--script", (work.Path() / "none.txt").string()});
    EXPECT_EQ(run.failure, "exit status 1");
    // The message is expected on standard output, among the console lines, while the exit status
    // tells the caller of the failure.
    EXPECT_EQ(Join(ConsoleLines(run.output)), "error: couldn't read the script '" +
                                                  (work.Path() / "none.txt").string() +
                                                  "': No such file or directory\n");
}

} // namespace
} // namespace vh::test
