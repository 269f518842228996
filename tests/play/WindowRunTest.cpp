// The game in a real window (the display scripts/with-display.sh found): skipped when none can open.
#include "GameProcess.h"
#include "TempFolder.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

namespace vh::test
{
namespace
{

namespace fs = std::filesystem;

TEST(WindowRun, AScreenshotIsWrittenAndTheRunEndsCleanly)
{
    TempFolder work;
    const fs::path shot = work.Path() / "shot.png";
    const GameProcess run =
        GameProcess::Run(VH_GAME_BINARY, {"--seconds", "0.5", "--seed", "1", "--window", "320x180", "--screenshot",
                                          shot.string(), "--data-dir", (work.Path() / "data").string()});
    if (run.errors.find("needs a window") != std::string::npos)
        GTEST_SKIP() << run.errors;
    EXPECT_EQ(run.failure, "") << run.errors;
    std::ifstream in(shot, std::ios::binary);
    char signature[8] = {};
    in.read(signature, sizeof signature);
    EXPECT_EQ(std::string(signature, sizeof signature), "\x89PNG\r\n\x1a\n") << shot << " is not a PNG";
}

// SDL hands links to xdg-open and reports success once it has started it, whatever becomes of the link: with
// no app taking it (a fake xdg-open that takes nothing), the web link follows the app link.
TEST(WindowRun, ASocialLinkOpensTheAppLinkThenTheWebLink)
{
    TempFolder work;
    const fs::path bin = work.Path() / "bin";
    const fs::path opened = work.Path() / "opened.txt";
    fs::create_directories(bin);
    {
        std::ofstream fake(bin / "xdg-open");
        fake << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened.string() << "'\nexit 3\n";
    }
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    const fs::path script = work.Path() / "links.txt";
    std::ofstream(script) << "frames 2\nlinks instagram\nwait 1.5\nprint links opened\nquit\n";
    GameEnvironment environment;
    const char* path = std::getenv("PATH");
    environment.set = {{"PATH", bin.string() + ":" + (path ? path : "/usr/bin:/bin")}};
    const GameProcess run = GameProcess::Run(VH_GAME_BINARY,
                                             {"--seed", "1", "--window", "320x180", "--script", script.string(),
                                              "--data-dir", (work.Path() / "data").string()},
                                             {}, 120, environment);
    if (run.errors.find("needs a window") != std::string::npos || run.output.find("runs headless") != std::string::npos)
        GTEST_SKIP() << run.errors;
    EXPECT_EQ(run.failure, "") << run.errors;
    auto recorded = [&] {
        std::ifstream in(opened);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    // xdg-open runs beside the game; give the last one a moment.
    std::string text = recorded();
    for (int i = 0; i < 100 && std::count(text.begin(), text.end(), '\n') < 2; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        text = recorded();
    }
    EXPECT_EQ(text, "instagram://user?username=vornhal\nhttps://instagram.vornhal.example/vornhal\n") << run.output;
}

} // namespace
} // namespace vh::test
