#include "GameProcess.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <stdlib.h>

namespace vh::test
{
namespace
{

namespace fs = std::filesystem;

// A case file is one script, or several split by this line: each part is a run of its own with the same
// data folder, as a player quitting and starting again.
constexpr std::string_view kRestart = "#! restart";

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

std::vector<std::string> SplitLines(const std::string& text)
{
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
std::vector<std::string> ConsoleLines(const std::string& output)
{
    std::vector<std::string> lines;
    for (std::string& line : SplitLines(output))
        if (line.rfind("[info] ", 0) != 0 && line.rfind("[warning] ", 0) != 0 && line.rfind("[error] ", 0) != 0)
            lines.push_back(std::move(line));
    return lines;
}

std::string Join(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// A fresh folder for one case, removed afterwards.
class TempFolder
{
public:
    TempFolder()
    {
        char pattern[] = "/tmp/vh-play-XXXXXX";
        if (::mkdtemp(pattern))
            m_Path = pattern;
    }
    ~TempFolder()
    {
        std::error_code ec;
        if (!m_Path.empty())
            fs::remove_all(m_Path, ec);
    }
    const fs::path& Path() const { return m_Path; }

private:
    fs::path m_Path;
};

std::vector<std::string> CaseNames()
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(VH_PLAY_CASES, ec))
        if (entry.path().extension() == ".txt")
            names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Plays every part of a case and returns the console lines of all of them, a restart marked between runs,
// and how a run ended when it did not end cleanly.
std::vector<std::string> PlayCase(const fs::path& caseFile)
{
    TempFolder work;
    const fs::path data = work.Path() / "data";
    std::vector<std::string> parts(1);
    for (const std::string& line : SplitLines(ReadFile(caseFile)))
    {
        if (line == kRestart)
            parts.emplace_back();
        else
            parts.back() += line + "\n";
    }
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < parts.size(); ++i)
    {
        if (i > 0)
            lines.emplace_back(kRestart);
        const fs::path script = work.Path() / ("run" + std::string(1, static_cast<char>('1' + i)) + ".txt");
        std::ofstream(script, std::ios::binary) << parts[i];
        const GameProcess run = GameProcess::Run(
            VH_GAME_BINARY, {"--headless", "--data-dir", data.string(), "--script", script.string(), "--seed", "1"});
        for (std::string& line : ConsoleLines(run.output))
            lines.push_back(std::move(line));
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

INSTANTIATE_TEST_SUITE_P(Cases, PlayCaseTest, ::testing::ValuesIn(CaseNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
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
    EXPECT_EQ(Join(ConsoleLines(run.output)), "> print time\ntime 0.017\nframe 1\ntimescale 1.000\nok\n"
                                              "> wait 1\nok\n"
                                              "> frame\nerror: unknown command 'frame' (see help)\n"
                                              "> print time\ntime 1.017\nframe 61\ntimescale 1.000\nok\n");
}

TEST(Play, AMissingScriptFailsTheRun)
{
    TempFolder work;
    const GameProcess run = GameProcess::Run(VH_GAME_BINARY, {"--headless", "--data-dir", work.Path().string(),
                                                              "--script", (work.Path() / "none.txt").string()});
    EXPECT_EQ(run.failure, "exit status 1");
    EXPECT_EQ(Join(ConsoleLines(run.output)), "error: couldn't read the script '" +
                                                  (work.Path() / "none.txt").string() +
                                                  "': No such file or directory\n");
}

} // namespace
} // namespace vh::test
