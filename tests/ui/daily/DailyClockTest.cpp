// The device clock has no say: the decisions of the daily reward are played again by this test program under
// faketime, three days ahead and three days back, and must come out the same. The test certificates are
// back-dated a week, so the run set back does not fail on "not yet valid".

#include "DailyWorld.h"

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace vh::test
{
namespace
{

constexpr const char* kUnderFaketime = "VH_UNDER_FAKETIME";

TEST(DailyRewardClock, ReportsTheDeviceClockWhenRunUnderFaketime)
{
    if (!std::getenv(kUnderFaketime))
        GTEST_SKIP() << "only meaningful inside the faketime runs";
    std::printf("device clock %lld\n", static_cast<long long>(std::time(nullptr)));
}

TEST(DailyRewardClock, TheDecisionsAreTheSameWithTheDeviceClockThreeDaysAheadOrBack)
{
    if (std::getenv(kUnderFaketime))
        GTEST_SKIP() << "already inside a faketime run";
    if (::access("/usr/bin/faketime", X_OK) != 0)
        GTEST_SKIP() << "faketime is not installed (scripts/install-deps.sh installs it)";
    ASSERT_TRUE(TestCertificates::Get().backDated);
    char self[4096] = {};
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    ::setenv(kUnderFaketime, "1", 1);
    // A player sets the wall clock; the clock that times frames and time-outs runs on.
    ::setenv("FAKETIME_DONT_FAKE_MONOTONIC", "1", 1);
    // faketime preloads its library; a sanitizer build must let it come first.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string asanBefore = asan ? asan : "";
    ::setenv("ASAN_OPTIONS", (asanBefore + (asanBefore.empty() ? "" : ":") + "verify_asan_link_order=0").c_str(), 1);
    for (const auto& [offset, days] : {std::pair{"+3d", 3}, std::pair{"-3d", -3}})
    {
        SCOPED_TRACE(offset);
        const std::string output = TestCertificates::Get().folder + "/faketime" + offset + ".log";
        ServerProcess run({"/usr/bin/faketime", "-f", offset, self,
                           "--gtest_filter=DailyReward.DecidesOnTheStoredClaimAndTheNetworkTime:"
                           "DailyReward.AClaimGrantsOnceCommitsWithItsCoinsAndRecordsTheNetworkTime:"
                           "DailyRewardClock.ReportsTheDeviceClockWhenRunUnderFaketime"},
                          output);
        const int status = run.Wait();
        std::ifstream in(output);
        std::stringstream printed;
        printed << in.rdbuf();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << printed.str();
        const std::string text = printed.str();
        const auto at = text.find("device clock ");
        ASSERT_NE(at, std::string::npos) << text;
        const long long faked = std::atoll(text.c_str() + at + 13);
        const long long shift = faked - static_cast<long long>(std::time(nullptr));
        EXPECT_NEAR(static_cast<double>(shift), days * 86400.0, 3600.0);
        EXPECT_NE(text.find("[  PASSED  ] 3 tests."), std::string::npos) << text;
    }
    ::unsetenv(kUnderFaketime);
    ::unsetenv("FAKETIME_DONT_FAKE_MONOTONIC");
    if (asan)
        ::setenv("ASAN_OPTIONS", asanBefore.c_str(), 1);
    else
        ::unsetenv("ASAN_OPTIONS");
}

} // namespace
} // namespace vh::test
