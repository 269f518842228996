/*
 * Opens the SocialMedya links one case at a time, each in a fresh world, and compares the
 * addresses that reached the link recorder. An app link goes out at once; half a second later a
 * case may report lost focus or a pause, and the web address must follow only if neither came.
 */
#include "ui/feedback/SocialMedya.h"

#include "FeedbackWorld.h"
#include "engine/core/Time.h"
#include "ui/feedback/UiFeedbackComponents.h"

namespace vh::test
{
namespace
{

TEST(SocialMedya, TheWebLinkFollowsASecondAfterTheAppLinkUnlessTheAppTookOver)
{
    struct Case
    {
        const char* name;
        void (SocialMedya::*open)();
        std::vector<std::string> opened;
        bool focusLost;
        bool paused;
    };
    const Case cases[] = {
        {"no app",
         &SocialMedya::Instagram,
         {"instagram://user?username=v", "https://127.0.0.1/instagram"},
         false,
         false},
        {"the app took focus", &SocialMedya::Facebook, {"fb://page/v"}, true, false},
        {"the app paused the game", &SocialMedya::Twitter, {"twitter://user?screen_name=v"}, false, true},
        {"the web site", &SocialMedya::GooglePlus, {"https://127.0.0.1/site"}, false, false},
    };
    for (const Case& c : cases)
    {
        FeedbackWorld world;
        RegisterUiFeedbackComponents();
        SocialMedya* social = world.Create("SocialMedya")->AddComponent<SocialMedya>();
        world.Step();
        // The rating panel of the HUD stops the game's clock: the wait is on real time.
        engine::Time::SetTimeScale(0.f);
        // A focus lost before the attempt says nothing about it.
        world.GetEngine().NotifyApplicationFocus(false);
        (social->*c.open)();
        world.Advance(0.5f);
        if (c.focusLost)
            world.GetEngine().NotifyApplicationFocus(false);
        if (c.paused)
            world.GetEngine().NotifyApplicationPause(true);
        EXPECT_EQ(world.links->Opened().size(), 1u) << c.name;
        // 0.5 s plus 0.6 s is 1.1 s after the opening, just past the one-second wait, so by now
        // the web link has either gone out or been dropped.
        world.Advance(0.6f);
        EXPECT_EQ(world.links->Opened(), c.opened) << c.name;
        EXPECT_EQ(social->Waiting(), 0) << c.name;
        if (c.open != &SocialMedya::GooglePlus)
        {
            EXPECT_FALSE(social->mIsAppLeft) << c.name;
        }
        // The time scale is static and outlives the world, so it goes back to 1 before the next
        // case.
        engine::Time::SetTimeScale(1.f);
    }
}

} // namespace
} // namespace vh::test
