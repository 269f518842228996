/*
 * Runs the local ad service in a test world and checks its rewarded video and consent question.
 * The tests make requests through the AdService interface, move time by hand, press the panels'
 * buttons by object path, and read the outcome from the service's state, the log and two counters.
 * A video must be fetched and waited for before it can be shown, which MakeReady does. A
 * full-screen menu button lies beneath the panels, and its click count tells whether one let a
 * click through.
 */
#include "platform/ads/LocalAdService.h"

#include "engine/core/SystemInfo.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiDrawList.h"
#include "platform/store/PlatformStore.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <memory>

namespace vh::test
{
namespace
{

using namespace engine;
using platform::LocalAdService;

class LocalAdServiceTest : public ::testing::Test
{
protected:
    LocalAdServiceTest()
    {
        RegisterUiComponents();
        Canvas::SetScreenSize({1280, 720});
        // Switched before the service is made, so that a consent answer it looks up or saves goes
        // to this store.
        platform::PlatformStore::UseMemory();
        // The conversion makes AddSystem see the interface type instead of the concrete one. The
        // engine takes ownership; ads and local are borrowed.
        ads = world.GetEngine().AddSystem(
            std::unique_ptr<platform::AdService>(std::make_unique<LocalAdService>(world.GetEngine())));
        local = LocalAdService::Of(world.GetEngine());
        ads->AddCompletedListener([this] { ++completed; });
        // A menu button under the middle of the screen, to see what the service's panels let through.
        EXPECT_TRUE(world.BuildScene(R"({"objects": [
          {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
          {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Play", "components": [{"type": "RectTransform", "m_SizeDelta": [1280, 720]},
              {"type": "Image"}, {"type": "Button"}]}]}]})"));
        world.GetScene().Find("Play")->GetComponent<Button>()->AddClickListener([this] { ++menuClicks; });
        world.Step();
    }
    ~LocalAdServiceTest() override
    {
        // These settings are static and outlive the fixture: a time scale left at 0 would carry
        // over into the next test.
        Time::SetTimeScale(1.f);
        SystemInfo::SetLanguageOverride("");
        platform::PlatformStore::Close();
    }

    // The extra 0.05 s keeps frame rounding from leaving the fetch just short. A failed ASSERT
    // here ends this helper but not the test that called it.
    void MakeReady()
    {
        ads->FetchRewardedVideo();
        world.Advance(LocalAdService::FetchSeconds + 0.05f);
        ASSERT_TRUE(ads->IsRewardedVideoReady());
    }
    // Finds inactive objects too. False means either that there is no such object or that the
    // button refused the press. The object must have a Button.
    bool Press(const std::string& path)
    {
        GameObject* object = world.GetScene().Find(path, true);
        return object && object->GetComponent<Button>()->Press();
    }

    TestWorld world;
    platform::AdService* ads = nullptr;
    LocalAdService* local = nullptr;
    int completed = 0;
    int menuClicks = 0;
};

TEST_F(LocalAdServiceTest, AFetchIsReadyASecondOfRealTimeLaterWhateverTheClock)
{
    // Game time stands still at scale 0, so the fetch has to count real seconds: 0.9 s is too
    // early, 0.9 + 0.15 = 1.05 s is enough.
    Time::SetTimeScale(0.f);
    ads->FetchRewardedVideo();
    world.Advance(0.9f);
    EXPECT_FALSE(ads->IsRewardedVideoReady());
    world.Advance(0.15f);
    EXPECT_TRUE(ads->IsRewardedVideoReady());
}

TEST_F(LocalAdServiceTest, ShowingWithoutAReadyVideoShowsNothingAndSendsNothing)
{
    ads->ShowRewardedVideo();
    EXPECT_LOGGED(world.Log(), "No rewarded video is ready; nothing is shown");
    world.Advance(6.f);
    EXPECT_FALSE(local->IsShowingVideo());
    EXPECT_EQ(world.GetScene().Find("RewardedVideo", true), nullptr);
    EXPECT_EQ(completed, 0);
}

TEST_F(LocalAdServiceTest, AShownVideoCoversEveryCanvasAndTheNextOneLoadsByItself)
{
    MakeReady();
    ads->ShowRewardedVideo();
    EXPECT_FALSE(ads->IsRewardedVideoReady()) << "used up";
    EXPECT_TRUE(local->IsShowingVideo());
    world.Step();
    const std::vector<UiDrawCommand> drawn = UiDrawList::Build(world.GetScene());
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.back().canvasSortOrder, LocalAdService::VideoSortOrder);
    EventSystem::Current()->SimulateClick({640, 40});
    world.Step();
    EXPECT_EQ(menuClicks, 0) << "the video is modal";
    // No second fetch is requested: showing a video starts loading the next one while the first
    // still plays.
    world.Advance(LocalAdService::FetchSeconds);
    EXPECT_TRUE(ads->IsRewardedVideoReady());
}

TEST_F(LocalAdServiceTest, SkipPaysNothingAndCloseComesOnlyAfterFiveSecondsAndPaysOnce)
{
    MakeReady();
    ads->ShowRewardedVideo();
    world.Advance(1.f);
    EXPECT_TRUE(Press("/RewardedVideo/Window/Skip"));
    world.Step();
    EXPECT_FALSE(local->IsShowingVideo());
    EXPECT_EQ(completed, 0);

    MakeReady();
    ads->ShowRewardedVideo();
    world.Advance(4.9f);
    EXPECT_FALSE(Press("/RewardedVideo/Window/Close")) << "not before the end";
    world.Advance(0.2f);
    EXPECT_FALSE(world.GetScene().Find("/RewardedVideo/Window/Skip", true)->ActiveSelf());
    EXPECT_EQ(world.GetScene().Find("/RewardedVideo/Window/Screen/SecondsLeft", true)->GetComponent<Text>()->GetText(),
              "0");
    EXPECT_TRUE(Press("/RewardedVideo/Window/Close"));
    // Pressed again before a frame has passed. Its result is ignored, since what matters is that
    // the reward is counted once.
    Press("/RewardedVideo/Window/Close");
    world.Step();
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(local->IsShowingVideo());
}

TEST_F(LocalAdServiceTest, TheVideoRunsOnRealTimeAndHaltsWhileTheApplicationIsPaused)
{
    // On scaled time, 2 s at 0.01 would count as 0.02 s watched. The 10 s spent paused must add
    // nothing, and 2 + 3.1 = 5.1 s then passes the five-second mark.
    for (float scale : {0.01f, 0.f})
    {
        MakeReady();
        Time::SetTimeScale(scale);
        ads->ShowRewardedVideo();
        world.Advance(2.f);
        world.GetEngine().NotifyApplicationPause(true);
        const float watched = local->VideoSecondsWatched();
        EXPECT_NEAR(watched, 2.f, 0.05f);
        world.Advance(10.f);
        EXPECT_EQ(local->VideoSecondsWatched(), watched);
        world.GetEngine().NotifyApplicationPause(false);
        world.Advance(3.1f);
        EXPECT_TRUE(Press("/RewardedVideo/Window/Close")) << "time scale " << scale;
        world.Step();
        Time::SetTimeScale(1.f);
    }
    EXPECT_EQ(completed, 2);
}

TEST_F(LocalAdServiceTest, ASceneChangeDuringAVideoEndsItWithNoReward)
{
    world.GetEngine().Scenes().RegisterScene("Elsewhere", [](Scene&) { return true; });
    MakeReady();
    ads->ShowRewardedVideo();
    // The video has run its full length but Close was not pressed, so the reward is still unpaid
    // when the scene goes.
    world.Advance(5.5f);
    world.GetEngine().Scenes().LoadScene("Elsewhere");
    world.Step(2);
    EXPECT_FALSE(local->IsShowingVideo());
    EXPECT_EQ(completed, 0);
    EXPECT_LOGGED(world.Log(), "The rewarded video was cut short by a scene change; no reward");
    world.Advance(LocalAdService::FetchSeconds);
    ads->ShowRewardedVideo();
    EXPECT_TRUE(local->IsShowingVideo()) << "the next video shows in the new scene";
}

TEST_F(LocalAdServiceTest, TheConsentQuestionStaysUntilAnsweredAndTheAnswerIsKept)
{
    SystemInfo::SetLanguageOverride("tr");
    ads->RequestConsent();
    world.Step();
    ASSERT_TRUE(local->IsConsentShown());
    EXPECT_EQ(world.GetScene().Find("/AdConsent/Window/Title", true)->GetComponent<Text>()->GetText(),
              "Reklam tercihleri");
    EXPECT_EQ(world.GetScene().Find("/AdConsent/Window/Accept/Caption", true)->GetComponent<Text>()->GetText(),
              "Kabul");
    EventSystem::Current()->SimulateClick({640, 40});
    world.Step();
    EXPECT_EQ(menuClicks, 0) << "the question is modal";
    ads->RequestConsent();
    world.Step();
    // The two canvases are the menu's and the question's; a repeated request must not add a third.
    EXPECT_EQ(world.GetScene().FindObjectsOfType<Canvas>(true).size(), 2u) << "never twice";
    EXPECT_TRUE(Press("/AdConsent/Window/Decline"));
    world.Step();
    EXPECT_FALSE(local->IsConsentShown());
    EXPECT_EQ(local->Consent(), false);
    // The default of -1 tells an answer that was never saved from a saved refusal, which is 0.
    EXPECT_EQ(platform::PlatformStore::Get().GetInt("AdConsent", -1), 0);

    ads->RequestConsent();
    world.Step();
    EXPECT_FALSE(local->IsConsentShown()) << "answered";
    SystemInfo::SetLanguageOverride("en");
    // Unlike RequestConsent, this reopens a question already answered, and the title follows the
    // language set just before.
    ads->EditConsent();
    world.Step();
    ASSERT_TRUE(local->IsConsentShown());
    EXPECT_EQ(world.GetScene().Find("/AdConsent/Window/Title", true)->GetComponent<Text>()->GetText(),
              "Ad preferences");
    EXPECT_TRUE(local->AnswerConsent(true));
    EXPECT_EQ(local->Consent(), true);
    EXPECT_FALSE(local->AnswerConsent(true)) << "nothing to answer";
}

} // namespace
} // namespace vh::test
