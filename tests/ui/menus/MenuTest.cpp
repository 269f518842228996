/*
 * Drives the menu controller through whole program launches on a small scene written inline.
 * Launch builds a new world on copies of three in-memory stores, and Quit takes back what those
 * stores have committed, so Launch, Quit, Launch plays a restart; without Quit the second launch
 * starts from the older state. In between, the tests call the controller's methods directly, step
 * the world and read labels, active flags, panel scales and stores. Quality level, language
 * override, service settings and the clock are static state shared by all launches, which is why
 * the fixture resets most of them around each test.
 */
#include "ui/menus/Menu.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/Time.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "persistence/GameStores.h"
#include "persistence/SaveStore.h"
#include "persistence/ServiceSettings.h"
#include "persistence/SettingsStore.h"
#include "platform/ads/LocalAdService.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "platform/store/PlatformStore.h"
#include "support/TestWorld.h"
#include "ui/menus/PanelScaler.h"
#include "ui/menus/UiMenusComponents.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace vh::test
{
namespace
{

using engine::GameObject;
using engine::QualitySettings;
using platform::LocalAdService;
using platform::MemoryKeyValueStore;

// Returns one JSON object with a single Text component. Name and text are pasted in unescaped, so
// they must not contain quotes or backslashes, and the caller supplies the commas between objects.
std::string Label(const std::string& name, const std::string& text)
{
    return R"({"name": ")" + name + R"(", "components": [{"type": "Text", "m_Text": ")" + text + R"("}]})";
}

// The main menu in miniature: every panel the controller switches, a few of its labels, authored in English
// with the first-run values, as the real scene is.
const std::string kMenuScene = R"({"objects": [
  {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
  {"name": "Controller", "components": [{"type": "Menu",
    "AnaEkran": "/Canvas/AnaEkran", "Arkaplan": "/Canvas/Arkaplan", "Settings": "/Canvas/Settings",
    "Market": "/Canvas/Market", "Shop": "/Canvas/Shop", "Skills": "/Canvas/Skills", "Rate": "/Canvas/Rate",
    "DailyReward": "/Canvas/DailyReward", "RateObject": "/Canvas/Rate/RateObject",
    "FeedbackRated": "/Canvas/Rate/FeedbackRated", "FeedbackStorePage": "/Canvas/Rate/FeedbackStorePage",
    "AlreadyRated": "/Canvas/Rate/AlreadyRated", "CoinText": "/Canvas/AnaEkran/CoinText",
    "CoinText2": "/Canvas/Shop/CoinText2", "PlayText": "/Canvas/AnaEkran/PlayText",
    "ExitText": "/Canvas/AnaEkran/ExitText", "QualityText": "/Canvas/Settings/QualityText",
    "ShadowsText": "/Canvas/Settings/ShadowsText", "SESText": "/Canvas/Settings/SESText",
    "SensitivityText": "/Canvas/Settings/SensitivityText", "LanguageText": "/Canvas/Settings/LanguageText",
    "AQualityText": "/Canvas/Settings/AQualityText", "FreeText": "/Canvas/Market/FreeText"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "AnaEkran", "children": [)" +
                               Label("PlayText", "PLAY GAME") + ", " + Label("ExitText", "EXIT") + ", " +
                               Label("CoinText", "0") + R"(]},
    {"name": "Arkaplan", "active": false},
    {"name": "Settings", "active": false, "children": [)" +
                               Label("QualityText", "High") + ", " + Label("ShadowsText", "OFF") + ", " +
                               Label("SESText", "ON") + ", " + Label("SensitivityText", "1") + ", " +
                               Label("LanguageText", "ENGLISH") + ", " + Label("AQualityText", "GRAPHICS") + R"(]},
    {"name": "Market", "active": false, "children": [)" +
                               Label("FreeText", "WATCH VIDEO") + R"(]},
    {"name": "Shop", "active": false, "children": [)" +
                               Label("CoinText2", "0") + R"(]},
    {"name": "Skills", "active": false},
    {"name": "Rate", "active": false, "children": [
      {"name": "RateObject"}, {"name": "FeedbackRated", "active": false},
      {"name": "FeedbackStorePage", "active": false}, {"name": "AlreadyRated", "active": false}]},
    {"name": "DailyReward", "active": false}]}]})";

// Each launch is a fresh engine on what the stores committed, as a player quitting and starting again.
class MenuTest : public ::testing::Test
{
protected:
    // Does only what is needed once per test; the world itself is left to Launch, so a test can
    // prepare static state first.
    MenuTest()
    {
        engine::RegisterUiComponents();
        RegisterUiMenusComponents();
        // The keys given here come back in the advertising service's description, which the
        // watched video test compares.
        ServiceSettings::Load(
            R"({"AndroidAppKey": "android-key", "IOSAppKey": "ios-key", "TimeUrl": "", "NetCaFile": "",
            "AchievementSurvival": "a1", "AchievementBoars": "a2", "AchievementDeer": "a3",
            "AchievementWolves": "a4", "AchievementBears": "a5", "AchievementCannibals": "a6",
            "AchievementRocks": "a7", "AchievementTrees": "a8", "LeaderboardKills": "l1", "BundleId": "com.vornhal.test", "mailFrom": "[Your mail from which messages will be sent]", "mailTo": "[Your feedback mail]", "SmtpHost": "127.0.0.1", "SmtpPort": 587, "StoreLink": "market://details?id=", "OtherGameId": "com.vornhal.other", "InstagramApp": "instagram://user?username=v", "InstagramWeb": "https://127.0.0.1/i", "FacebookApp": "fb://page/v", "FacebookWeb": "https://127.0.0.1/f", "TwitterApp": "twitter://user?screen_name=v", "TwitterWeb": "https://127.0.0.1/t", "WebSite": "https://127.0.0.1/", "LinkAppSchemes": "market,instagram,fb,twitter"})",
            "test services");
        // The level is static and survives a launch, so a value set by an earlier test would
        // otherwise leak into this one.
        QualitySettings::Reset();
    }
    ~MenuTest() override
    {
        // The world goes first, while the stores and settings its components work with are still
        // in place. Left to member destruction, it would go only after this body had closed them.
        world.reset();
        engine::SystemInfo::SetLanguageOverride("");
        QualitySettings::Reset();
        ServiceSettings::Reset();
        GameStores::Close();
    }

    // The callback runs when the engine and its services exist but the scene does not, so it can
    // arrange what the menu finds on starting. The returned reference belongs to this launch's
    // world and is dead after the next Launch.
    Menu& Launch(const char* deviceLanguage = "en", const std::function<void()>& beforeTheMenu = {})
    {
        // The running world is torn down before the stores under it are replaced.
        world.reset();
        engine::SystemInfo::SetLanguageOverride(deviceLanguage);
        // Each launch writes to its own reopened copy; the state members change only in Quit.
        auto s = std::make_unique<MemoryKeyValueStore>(settingsState.Reopened());
        auto g = std::make_unique<MemoryKeyValueStore>(saveState.Reopened());
        auto p = std::make_unique<MemoryKeyValueStore>(platformState.Reopened());
        // The raw pointers are taken before ownership moves to the store classes below. They let a
        // test inspect the stores and are good only until the next Launch.
        settings = s.get();
        save = g.get();
        platformStore = p.get();
        GameStores::Use(std::move(s), std::move(g));
        platform::PlatformStore::Use(std::move(p));
        world = std::make_unique<TestWorld>();
        engine::Engine& engine = world->GetEngine();
        engine.AddSystem(std::make_unique<engine::AudioSystem>(std::make_unique<engine::NullAudioBackend>(), ""));
        // Registered under the AdService interface, which the game uses; the concrete service is
        // then looked up for the test, which needs its video and consent state.
        engine.AddSystem(std::unique_ptr<platform::AdService>(std::make_unique<LocalAdService>(engine)));
        ads = LocalAdService::Of(engine);
        if (beforeTheMenu)
            beforeTheMenu();
        // EXPECT instead of ASSERT, because this function returns a value and ASSERT only works
        // where a plain return does.
        EXPECT_TRUE(world->BuildScene(kMenuScene));
        // One frame lets the controller start, so callers see the menu after its first-run or
        // later-run work.
        world->Step();
        return *world->GetScene().Find("Controller")->GetComponent<Menu>();
    }
    // What the next launch will find.
    void Quit()
    {
        // Only committed values are carried over. A test that writes to a store itself has to call
        // Flush first, or the next launch will not find the value.
        settingsState = settings->Reopened();
        saveState = save->Reopened();
        platformState = platformStore->Reopened();
    }

    // Also finds inactive objects, which closed panels are. The helpers below use the result
    // unchecked, so the path must exist in the scene.
    GameObject* Find(const std::string& path) { return world->GetScene().Find(path, true); }
    // Reads the object's own flag, not its parents': RateObject counts as active even while the
    // Rate panel around it is closed.
    bool Active(const std::string& path) { return Find(path)->ActiveSelf(); }
    std::string Text(const std::string& path) { return Find(path)->GetComponent<engine::Text>()->GetText(); }
    float Scale(const std::string& path) { return PanelScaler::Scale(Find(path)); }

    // What the next Launch starts from; empty at the start of a test, which makes the first Launch
    // a first run.
    MemoryKeyValueStore settingsState{"settings"}, saveState{"save"}, platformState{"platform"};
    MemoryKeyValueStore* settings = nullptr;
    MemoryKeyValueStore* save = nullptr;
    MemoryKeyValueStore* platformStore = nullptr;
    std::unique_ptr<TestWorld> world;
    LocalAdService* ads = nullptr;
};

// ----- start -----

TEST_F(MenuTest, AnEnglishFirstRunWritesTheDefaultsAndLeavesTheLabelsAndTheEngineAsTheyAre)
{
    // A level the menu would not choose for the stored "High", which a later launch applies as
    // level 0. Still finding 2 afterwards proves that the first run stored the setting without
    // applying it.
    QualitySettings::SetQualityLevel(2);
    Menu& menu = Launch("en");
    // Reading reopened copies instead of the live stores proves that the defaults were committed
    // and not merely set.
    const MemoryKeyValueStore committedSettings = settings->Reopened(), committedSave = save->Reopened();
    EXPECT_EQ(committedSettings.GetString("Language"), "ENGLISH");
    EXPECT_EQ(committedSettings.GetString("Quality"), "High");
    EXPECT_EQ(committedSettings.GetString("Shadows"), "OFF");
    EXPECT_EQ(committedSettings.GetString("Anisotropic"), "ON");
    EXPECT_EQ(committedSettings.GetString("FPS"), "OFF");
    EXPECT_EQ(committedSettings.GetString("SES"), "ON");
    EXPECT_EQ(committedSettings.GetFloat("Sensitivity"), 1.f);
    EXPECT_EQ(committedSettings.GetFloat("AIMSensitivity"), 0.5f);
    // On the first run this marker is in the settings store; the second-launch test finds it in
    // the save store.
    EXPECT_EQ(committedSettings.GetInt("Basladi"), 1);
    EXPECT_EQ(committedSave.GetString("_timer"), "Standby");
    EXPECT_EQ(menu.Basladi, 1);
    EXPECT_EQ(menu.Rows().AIMSensitivity, 0.5f);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2) << "applied only from the next launch";
    EXPECT_EQ(Text("/Canvas/AnaEkran/PlayText"), "PLAY GAME");
    EXPECT_EQ(Text("/Canvas/Settings/QualityText"), "High");
    EXPECT_FALSE(Active("/Canvas/Rate"));
    EXPECT_FALSE(world->Log().Contains("Daha Once Basladi"));
    EXPECT_EQ(Text("/Canvas/AnaEkran/CoinText"), "0");
}

TEST_F(MenuTest, ATurkishFirstRunIsTurkishAtOnce)
{
    // A language code with a region has to count as Turkish too; the next test uses the bare "tr".
    Launch("tr_TR");
    EXPECT_EQ(settings->Reopened().GetString("Language"), "TURKISH");
    EXPECT_EQ(Text("/Canvas/AnaEkran/PlayText"), "OYUNU BASLAT");
    EXPECT_EQ(Text("/Canvas/AnaEkran/ExitText"), "ÇIKIS");
    // The authored text is "High", so this proves that setting values are translated along with
    // the captions, within the same launch.
    EXPECT_EQ(Text("/Canvas/Settings/QualityText"), "YÜKSEK");
    EXPECT_EQ(Text("/Canvas/Settings/ShadowsText"), "KAPALI");
    EXPECT_EQ(Text("/Canvas/Settings/LanguageText"), "TÜRKÇE");
    EXPECT_EQ(Text("/Canvas/Market/FreeText"), "VİDEO İZLE");
}

TEST_F(MenuTest, ASecondLaunchAppliesTheSettingsShowsTheRatingAndTheStoredCoins)
{
    // The first run stores Turkish and the second launch is on an English device, so the two
    // sources disagree and the labels show which one wins.
    Launch("tr");
    save->SetInt("Coins", 345);
    // Without the flush Quit would carry over the state before the 345 coins.
    save->Flush();
    Quit();
    // Again a level that has to change: 2 must become 0 on this launch, where the first run left
    // it alone.
    QualitySettings::SetQualityLevel(2);
    Menu& menu = Launch("en");
    EXPECT_LOGGED(world->Log(), "Daha Once Basladi");
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_EQ(QualitySettings::Shadows(), engine::ShadowQuality::Disable);
    EXPECT_EQ(menu.Coins, 345);
    EXPECT_EQ(Text("/Canvas/AnaEkran/CoinText"), "345");
    EXPECT_EQ(Text("/Canvas/Shop/CoinText2"), "345");
    EXPECT_EQ(Text("/Canvas/AnaEkran/PlayText"), "OYUNU BASLAT") << "the stored language, not the device's";
    EXPECT_TRUE(Active("/Canvas/Rate"));
    // Openers start a panel at 0.75 and let it grow, so a scale of 1 straight after the launch
    // means the rating panel was shown without that animation.
    EXPECT_EQ(Scale("/Canvas/Rate"), 1.f) << "as authored";
    // The marker has moved to the save store.
    EXPECT_TRUE(save->HasKey("Basladi"));

    // With the rating recorded, the next launch no longer opens the panel by itself.
    save->SetInt("Rated", 1);
    save->Flush();
    Quit();
    Launch("en");
    EXPECT_FALSE(Active("/Canvas/Rate"));
}

TEST_F(MenuTest, TheCoinLabelsAreRewrittenOnlyWhenTheBalanceChanges)
{
    Menu& menu = Launch();
    // A text the menu would never write serves as a probe: a rewrite on every frame would have put
    // "0" back within the three steps.
    Find("/Canvas/AnaEkran/CoinText")->GetComponent<engine::Text>()->SetText("touched");
    world->Step(3);
    EXPECT_EQ(Text("/Canvas/AnaEkran/CoinText"), "touched");
    // The balance is changed directly, with no call to refresh anything; the next frame has to
    // notice the difference and update both labels.
    menu.Coins = 12;
    world->Step();
    EXPECT_EQ(Text("/Canvas/AnaEkran/CoinText"), "12");
    EXPECT_EQ(Text("/Canvas/Shop/CoinText2"), "12");
}

// ----- panels -----

TEST_F(MenuTest, OpenersSwitchTheirPanelsAndScaleThemInAbsoluteSteps)
{
    Menu& menu = Launch();
    menu.SettingsMenu();
    EXPECT_FALSE(Active("/Canvas/AnaEkran"));
    EXPECT_TRUE(Active("/Canvas/Arkaplan"));
    EXPECT_TRUE(Active("/Canvas/Settings"));
    // The opener has already set the first scale when it returns; one frame later the panel is 0.1
    // larger, at 0.85.
    EXPECT_FLOAT_EQ(Scale("/Canvas/Settings"), 0.75f) << "the routine's first step runs at once";
    world->Step();
    EXPECT_FLOAT_EQ(Scale("/Canvas/Settings"), 0.85f);
    // A second tap in the middle of the animation.
    menu.SettingsMenu();
    // Two routines now overlap. Because each step sets a scale instead of adding to it, the panel
    // still ends at exactly 1; adding 0.1 from both would overshoot.
    world->Step(8);
    EXPECT_FLOAT_EQ(Scale("/Canvas/Settings"), 1.f);

    // Opening the market from the settings closes them directly, with no Kapat in between, and
    // opens Shop along with Market.
    menu.MarketMenu();
    EXPECT_TRUE(Active("/Canvas/Market"));
    EXPECT_TRUE(Active("/Canvas/Shop"));
    EXPECT_FALSE(Active("/Canvas/Settings"));
    world->Step(6);
    EXPECT_FLOAT_EQ(Scale("/Canvas/Market"), 1.f);
}

TEST_F(MenuTest, PanelsAnimateOnRealTimeWhileTheClockIsStopped)
{
    Menu& menu = Launch();
    // With the scale at 0 game time stands still, so a routine waiting on it would never get past
    // its first step. Both opening and closing have to finish within six frames.
    engine::Time::SetTimeScale(0.f);
    menu.DailyMenu();
    world->Step(6);
    EXPECT_FLOAT_EQ(Scale("/Canvas/DailyReward"), 1.f);
    menu.Kapat();
    world->Step(6);
    EXPECT_FALSE(Active("/Canvas/DailyReward"));
    EXPECT_TRUE(Active("/Canvas/AnaEkran"));
}

TEST_F(MenuTest, CloseShrinksTheFirstOpenPanelThenGoesBackToTheMainScreen)
{
    Menu& menu = Launch();
    // Closing with no panel open must neither hide the main screen nor bring up the backdrop.
    menu.Kapat();
    world->Step(6);
    EXPECT_TRUE(Active("/Canvas/AnaEkran")) << "nothing open: nothing changes";
    EXPECT_FALSE(Active("/Canvas/Arkaplan"));

    menu.MarketMenu();
    world->Step(6);
    menu.Kapat();
    // The first shrinking step, to 0.9, is applied during the call, while the panel is still
    // active. It is switched off, and the main screen brought back, only when the routine ends.
    EXPECT_FLOAT_EQ(Scale("/Canvas/Market"), 0.9f);
    EXPECT_TRUE(Active("/Canvas/Market")) << "shrinks first";
    world->Step(6);
    EXPECT_FALSE(Active("/Canvas/Market"));
    EXPECT_FALSE(Active("/Canvas/Arkaplan"));
    EXPECT_TRUE(Active("/Canvas/AnaEkran"));
    EXPECT_TRUE(Active("/Canvas/Shop")) << "the main menu's close keeps Shop";

    // Shop was left active by the previous close, so this opener has to switch it off itself.
    menu.SkillsMenu();
    EXPECT_FALSE(Active("/Canvas/Shop"));
    world->Step(6);
    menu.SkillsKapat();
    world->Step(6);
    EXPECT_FALSE(Active("/Canvas/Skills"));
    EXPECT_TRUE(Active("/Canvas/AnaEkran"));
}

TEST_F(MenuTest, TheRatingPanelShowsTheThanksOnceRated)
{
    Menu& menu = Launch();
    menu.RateMenu();
    EXPECT_TRUE(Active("/Canvas/Rate/RateObject"));
    EXPECT_FALSE(Active("/Canvas/Rate/FeedbackRated"));
    menu.Kapat();
    world->Step(6);
    EXPECT_FALSE(Active("/Canvas/Rate"));
    // Written to the live store with no flush and no relaunch: the choice between the form and the
    // thanks is made each time the panel opens, not once at start.
    SaveStore::Get().SetInt("Rated", 1);
    menu.RateMenu();
    EXPECT_FALSE(Active("/Canvas/Rate/RateObject"));
    EXPECT_TRUE(Active("/Canvas/Rate/FeedbackRated"));
}

TEST_F(MenuTest, TheDailyRewardPaysAHundredAndClosesItsPanel)
{
    Menu& menu = Launch();
    menu.DailyMenu();
    world->Step(6);
    menu.RewardC();
    EXPECT_EQ(menu.Coins, 100);
    // Checked before another frame runs: the hundred coins are committed by the time RewardC
    // returns. The panel and the coin label follow over the next frames.
    EXPECT_EQ(save->Reopened().GetInt("Coins"), 100);
    world->Step(6);
    EXPECT_FALSE(Active("/Canvas/DailyReward"));
    EXPECT_TRUE(Active("/Canvas/AnaEkran"));
    EXPECT_EQ(Text("/Canvas/AnaEkran/CoinText"), "100");
}

// ----- rewarded videos and consent -----

TEST_F(MenuTest, AWatchedVideoPaysTenOnceAndSurvivesARestart)
{
    Menu& menu = Launch();
    // The last line of the description shows that the keys loaded in the fixture reached the
    // service during the launch.
    EXPECT_EQ(ads->Describe().back(), "app keys android \"android-key\" ios \"ios-key\"");
    // The launch alone starts fetching a video, so none is ready until the fetch time has passed;
    // the extra 0.1 s keeps the test off the exact boundary.
    world->Advance(LocalAdService::FetchSeconds + 0.1f);
    menu.ReklamGoster();
    ASSERT_TRUE(ads->IsShowingVideo());
    world->Advance(LocalAdService::VideoSeconds + 0.1f);
    // Playing to the end is not the last step: the player closes the window, and the balance is
    // checked one frame later.
    Find("/RewardedVideo/Window/Close")->GetComponent<engine::Button>()->Press();
    world->Step();
    EXPECT_EQ(menu.Coins, 10);
    EXPECT_EQ(Text("/Canvas/AnaEkran/CoinText"), "10");
    Quit();
    Menu& again = Launch();
    // Still 10, not 0 or 20: the payout was committed without any flush by the test, and it is not
    // paid again on the next start.
    EXPECT_EQ(again.Coins, 10);
}

TEST_F(MenuTest, ASkippedVideoPaysNothing)
{
    Menu& menu = Launch();
    world->Advance(LocalAdService::FetchSeconds + 0.1f);
    menu.ReklamGoster();
    // Two seconds in, the video is skipped; the longer wait after it gives a late payout the
    // chance to show up.
    world->Advance(2.f);
    Find("/RewardedVideo/Window/Skip")->GetComponent<engine::Button>()->Press();
    world->Advance(6.f);
    EXPECT_EQ(menu.Coins, 0);
    // The key is absent altogether, so skipping does not even write an unchanged balance.
    EXPECT_FALSE(save->HasKey("Coins"));
}

TEST_F(MenuTest, WithNoVideoReadyTheMenuAsksForOneAndShowsNothing)
{
    Menu& menu = Launch();
    // Asked for right after the launch, before the fetch time has passed, so there is nothing to
    // show yet.
    menu.ReklamGoster();
    EXPECT_LOGGED(world->Log(), "No rewarded video is ready; nothing is shown");
    EXPECT_FALSE(ads->IsShowingVideo());
    world->Advance(LocalAdService::FetchSeconds + 0.1f);
    EXPECT_TRUE(ads->IsRewardedVideoReady());
    EXPECT_EQ(menu.Coins, 0);
}

TEST_F(MenuTest, TheConsentIsAskedUntilAnsweredAndCanBeEditedAgain)
{
    Menu& menu = Launch();
    EXPECT_TRUE(ads->IsConsentShown());
    // Quitting with the question open stores no answer, so the second launch has to ask again.
    // Only the answer given there keeps the third launch quiet.
    Quit();
    Launch();
    EXPECT_TRUE(ads->IsConsentShown()) << "not answered yet";
    ads->AnswerConsent(true);
    Quit();
    Menu& later = Launch();
    EXPECT_FALSE(ads->IsConsentShown());
    // An explicit request shows the question even though an answer is already stored.
    later.EditGPDR();
    EXPECT_TRUE(ads->IsConsentShown());
    EXPECT_FALSE(settings->HasKey("AdConsent") || save->HasKey("AdConsent")) << "kept apart from the game's stores";
    EXPECT_EQ(platformStore->GetInt("AdConsent"), 1);
    (void)menu;
}

TEST_F(MenuTest, StartingSetsTheClockBackToNormalAndRemovesALeftoverGui)
{
    // Recreates coming back from a paused game: a nearly stopped clock, and a "GUI" object marked
    // to survive scene changes, so that building the menu scene does not remove it. Both are in
    // place before the controller starts and are its job to clear up.
    Launch("en", [this] {
        engine::Time::SetTimeScale(0.01f);
        world->GetEngine().Scenes().DontDestroyOnLoad(*world->Create("GUI"));
    });
    EXPECT_EQ(engine::Time::TimeScale(), 1.f);
    // Inactive objects are searched too, so merely hiding the leftover would not pass.
    EXPECT_EQ(world->GetScene().Find("GUI", true), nullptr);
}

} // namespace
} // namespace vh::test
