/*
 * Tests the rating panel up to the point where a mail would leave: lighting the stars, choosing
 * between mail form and store page, saving the rating once, and refusing to send without usable
 * settings. Tests with a panel go through a FeedbackWorld and call RatePick, RateUs and SendMail
 * in the order a player would. No mail server runs here, so these results come from the panel and
 * its settings alone.
 */
#include "FeedbackWorld.h"
#include "engine/ui/Image.h"
#include "ui/feedback/MailSettings.h"

namespace vh::test
{
namespace
{

// Draws the five stars as text by comparing each sprite with the lit one, so three lit stars read
// "***..". Stars count from 1.
std::string Lit(RatingPanel& panel)
{
    std::string lit;
    for (int n = 1; n <= 5; ++n)
        lit += panel.Star(n)->GetSprite() == panel.StarOn() ? '*' : '.';
    return lit;
}

TEST(RatingPanel, RatePickLightsTheFirstNStarsAndAnythingElseChangesNothing)
{
    FeedbackWorld world;
    RatingPanel& panel = world.Panel();
    EXPECT_EQ(Lit(panel), ".....");
    struct Case
    {
        int stars;
        const char* lit;
        int ratePuan;
    };
    // The cases run one after another on the same panel. 0, 6 and -1 follow a pick of 3 and must
    // leave it standing; 1 after 5 shows that stars also go out again.
    const Case cases[] = {{3, "***..", 3}, {0, "***..", 3}, {6, "***..", 3}, {-1, "***..", 3},
                          {5, "*****", 5}, {1, "*....", 1}, {4, "****.", 4}};
    for (const Case& c : cases)
    {
        panel.RatePick(c.stars);
        EXPECT_EQ(Lit(panel), c.lit) << c.stars;
        EXPECT_EQ(world.host->RatePuan, c.ratePuan) << c.stars;
    }
}

TEST(RatingPanel, FewerThanFourStarsOpenTheFormMoreTheStorePageAndTheFirstConfirmationIsKept)
{
    struct Case
    {
        int stars; // 0: nothing picked
        const char* form;
        std::size_t links;
    };
    // The border lies between 3 and 4. Confirming without a pick counts as few stars and opens the
    // form too.
    const Case cases[] = {
        {0, "+rated+form", 0}, {1, "+rated+form", 0}, {3, "+rated+form", 0}, {4, "+thanks", 1}, {5, "+thanks", 1}};
    for (const Case& c : cases)
    {
        // Each case needs a new world, because the first confirmation is kept and would decide the
        // later ones.
        FeedbackWorld world;
        if (c.stars)
            world.Panel().RatePick(c.stars);
        world.Panel().RateUs();
        EXPECT_EQ(world.Form(), c.form) << c.stars;
        // Rated only marks that a rating was given; it is 1 for any number of stars.
        EXPECT_EQ(world.host->Rated, 1) << c.stars;
        EXPECT_EQ(SaveStore::Get().GetInt("Rated"), 1) << c.stars;
        ASSERT_EQ(world.links->Opened().size(), c.links) << c.stars;
        if (c.links)
        {
            // The StoreLink setting with the BundleId put at its end.
            EXPECT_EQ(world.links->Last(), "market://details?id=com.vornhal.test");
        }
    }
}

TEST(RatingPanel, OneWriteOfRatedAndTheOwnersOwnKeysGoInTheSameFlush)
{
    FeedbackWorld world;
    int writes = 0;
    // Called when the panel writes Rated, so the owner can add keys of its own to the same save.
    world.Panel().m_OnRatedWrite = [&] {
        ++writes;
        SaveStore::Get().SetInt("Coins", 42);
    };
    world.Panel().RateUs();
    // The second confirmation finds the rating already given and must not call the hook again.
    world.Panel().RateUs();
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(SaveStore::Get().GetInt("Coins"), 42);
}

TEST(RatingPanel, WithoutAServerSetUpNothingIsSentAndTheFormSaysSoInTheCurrentLanguage)
{
    struct Case
    {
        const char* name;
        std::string services;
        std::string password; // "" for none in the settings store
        const char* logged;
    };
    // Apart from the first case, which keeps the placeholder addresses, each one spoils a single
    // setting and leaves the others usable, so the logged reason can only be that one. 70000 fails
    // because ports end at 65535. The CR LF case keeps a line break in an address from reaching
    // the mail commands.
    const Case cases[] = {
        {"placeholders", "", "pw", "Mail not sent: feedback is not set up (mailFrom is not set)"},
        {"no password", R"({"mailFrom": "game@127.0.0.1", "mailTo": "dev@127.0.0.1"})", "",
         "Mail not sent: feedback is not set up (mailFromPassword is not set)"},
        {"placeholder password", R"({"mailFrom": "game@127.0.0.1", "mailTo": "dev@127.0.0.1"})",
         MailSettings::kPasswordPlaceholder, "Mail not sent: feedback is not set up (mailFromPassword is not set)"},
        {"CR LF in the recipient", R"({"mailFrom": "game@127.0.0.1", "mailTo": "dev@127.0.0.1\r\nRCPT TO:<x@y>"})",
         "pw", "Mail not sent: feedback is not set up (mailTo is not a usable address)"},
        {"angle brackets in the sender", R"({"mailFrom": "<game@127.0.0.1>", "mailTo": "dev@127.0.0.1"})", "pw",
         "Mail not sent: feedback is not set up (mailFrom is not a usable address)"},
        {"no host", R"({"mailFrom": "game@127.0.0.1", "mailTo": "dev@127.0.0.1", "SmtpHost": ""})", "pw",
         "Mail not sent: feedback is not set up (no mail server is set)"},
        {"a port that is none", R"({"mailFrom": "game@127.0.0.1", "mailTo": "dev@127.0.0.1", "SmtpPort": 70000})", "pw",
         "Mail not sent: feedback is not set up (the mail port 70000 is not a port)"},
    };
    for (const bool turkish : {false, true})
        for (const Case& c : cases)
        {
            FeedbackWorld world(c.services);
            // The language is set after the world is built, since the constructor swaps the
            // settings store.
            SettingsStore::Get().SetString("Language", turkish ? "TURKISH" : "ENGLISH");
            // For an empty password the key is not written at all, which tests a missing entry and
            // not an empty one.
            if (!c.password.empty())
                SettingsStore::Get().SetString(MailSettings::kPasswordKey, c.password);
            world.Panel().RatePick(2);
            world.Panel().RateUs();
            world.Panel().Message()->TypeText("Merhaba");
            world.Panel().SendMail();
            // Failed already holds with no frame stepped since SendMail, so the settings are
            // checked before any send begins.
            EXPECT_EQ(world.Panel().State(), RatingPanel::MailState::Failed) << c.name;
            EXPECT_EQ(world.Panel().StatusLine(), turkish ? "Geri bildirim ayarlı değil" : "Feedback is not set up")
                << c.name;
            // The typed text has to stay in the field, so the player does not lose it.
            EXPECT_EQ(world.Panel().Message()->GetText(), "Merhaba") << c.name;
            EXPECT_EQ(world.Form(), "+rated+form") << c.name;
            EXPECT_TRUE(world.ExpectLogged(c.logged)) << c.name;
        }
}

TEST(RatingPanel, TheTimeLimitsOfAMailAreTenSecondsToConnectAndThirtyInAll)
{
    // Uses a default MailSettings without a world, so these limits do not depend on loaded
    // services.
    const platform::SmtpServer server = MailSettings().Server();
    EXPECT_EQ(server.connectTimeout, std::chrono::seconds(10));
    EXPECT_EQ(server.totalTimeout, std::chrono::seconds(30));
}

} // namespace
} // namespace vh::test
