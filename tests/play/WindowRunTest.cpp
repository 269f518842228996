// The game in a real window (the display scripts/with-display.sh found): skipped when none can open.
#include "GameProcess.h"
#include "TempFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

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

} // namespace
} // namespace vh::test
