// The in-game menu on a small game screen of its own: every panel and HUD object it switches, a feed, a
// camera with its two effects, a terrain, a save cycle, and stand-ins for the look control and the crafting
// queue, which it reaches only by their registered names.
#include "engine/core/ComponentRegistry.h"
#include "engine/core/OperationRegistry.h"
#include "engine/core/Time.h"
#include "engine/render/ColorGrading.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Terrain.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "persistence/GameStores.h"
#include "persistence/PersistenceComponents.h"
#include "persistence/Save.h"
#include "persistence/SaveStore.h"
#include "platform/achievements/LocalAchievementService.h"
#include "platform/ads/LocalAdService.h"
#include "platform/store/ForwardingKeyValueStore.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "platform/store/PlatformStore.h"
#include "support/TestWorld.h"
#include "ui/feed/MessageDisplayer.h"
#include "ui/feed/UiFeedComponents.h"
#include "ui/menus/ExtraMenu.h"
#include "ui/menus/FPSIndicator.h"
#include "ui/menus/PanelScaler.h"
#include "ui/menus/UiMenusComponents.h"

#include <gtest/gtest.h>
#include <memory>

namespace vh::test
{
namespace
{

using engine::GameObject;

// Stand-ins for the player's look control and crafting's queue, under the names the menu calls them by.
struct LookStandIn : engine::Component
{
};
// CancelCrafts is found through the operation registered under the strings "CraftingQueue" and
// "CancelCrafts", so the menu needs no header of the real queue, and the counter shows how often a
// closing menu called it.
struct QueueStandIn : engine::Component
{
    int cancelled = 0;
    void CancelCrafts() { ++cancelled; }
};

// A save store whose commits can be made to fail, as a full disk would.
class FailingStore final : public platform::ForwardingKeyValueStore
{
public:
    // Public so that tests can seed values such as "Rated" or "MinerCount" directly and read back
    // through Reopened() what would survive a restart.
    platform::MemoryKeyValueStore memory{"save"};
    bool fail = false;
    // The flag is tested first, so a failing commit returns false without flushing the memory
    // store at all.
    bool Flush() override { return !fail && memory.Flush(); }

protected:
    // The base declares Target() const yet wants a mutable store. The cast is well defined because
    // the fixture creates the object non-const, so its member is not really const.
    platform::KeyValueStore& Target() const override { return const_cast<platform::MemoryKeyValueStore&>(memory); }
};

// Returns one object of the scene's JSON. `children` is a ready comma-joined list without
// brackets, and an empty one gives "children": []. Names are spliced in unescaped, so a quote or
// backslash in one would break the scene.
std::string Object(const std::string& name, bool active = true, const std::string& children = "")
{
    return R"({"name": ")" + name + R"(", "active": )" + (active ? "true" : "false") +
           R"(, "components": [{"type": "RectTransform"}], "children": [)" + children + "]}";
}
// Like Object but a leaf with a Text on it. The colour given here is the authored one that the
// pause title must return to after it has been red.
std::string Label(const std::string& name, const std::string& text, bool active = true)
{
    return R"({"name": ")" + name + R"(", "active": )" + (active ? "true" : "false") +
           R"(, "components": [{"type": "RectTransform"}, {"type": "Text", "m_Text": ")" + text +
           R"(", "m_Color": "#F2F2F2"}]})";
}

// The paths given to ExtraMenu must match the object tree built below them, so renaming or moving
// an object means changing both. Launch() also searches this text for the exact start of the
// "Save" entry. The string is built during static initialisation, which works because Object and
// Label use no other globals.
const std::string kScreen =
    R"({"objects": [
  {"name": "Save", "components": [{"type": "Save"}]},
  {"name": "TouchControls"},
  {"name": "FPCamera", "components": [{"type": "ColorGrading"}, {"type": "PostProcessing"},
    {"type": "MouseLook"}]},
  {"name": "Queue", "components": [{"type": "CraftingQueue"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "ExtraMenu", "Saved": 1,
    "PauseMenuObj": "/Canvas/PauseMenuObj", "Pause": "/Canvas/PauseMenuObj/Pause",
    "Settings": "/Canvas/Settings",
    "Rate": "/Canvas/Rate", "Market": "/Canvas/Market", "BuyItems": "/Canvas/Market/BuyItems",
    "BuyCoins": "/Canvas/Market/BuyCoins", "Shop": "/Canvas/Shop", "Arkaplan": "/Canvas/Arkaplan",
    "RateObject": "/Canvas/Rate/RateObject", "FeedbackRated": "/Canvas/Rate/FeedbackRated",
    "FeedbackStorePage": "/Canvas/Rate/FeedbackStorePage", "AlreadyRated": "/Canvas/Rate/AlreadyRated",
    "Close": "/Canvas/Close", "Close2": "/Canvas/Close2", "EsyaAlCanvas2": "/Canvas/EsyaAlCanvas2",
    "CanvasMenu": "/Canvas/HUD", "TouchControls": "/TouchControls", "BackpackButton": "/Canvas/Backpack",
    "MarketButton": "/Canvas/HUD/MarketButton", "PauseButton": "/Canvas/HUD/PauseButton",
    "Minimap": "/Canvas/Minimap", "Day": "/Canvas/HUD/Day", "Combat": "/Canvas/HUD/Combat",
    "FPSIndicator": "/Canvas/HUD/FPS", "CoinText": "/Canvas/HUD/CoinText", "FPCamera": "/FPCamera",
    "mouse": "/FPCamera", "crafts": "/Queue",
    "PauseText": "/Canvas/PauseMenuObj/Pause/PauseText", "InventoryText": "/Canvas/InventoryTitle",
    "QualityText": "/Canvas/Settings/QualityText", "FPSText": "/Canvas/Settings/FPSText"}], "children": [
    )" +
    Object("HUD", true,
           Object("MarketButton") + "," + Object("PauseButton") + "," + Label("CoinText", "0") + "," +
               Label("Day", "DAY 1") + "," + Label("Combat", "COMBAT", false) + "," +
               R"({"name": "FPS", "active": false, "components": [{"type": "RectTransform"},
                        {"type": "Text"}, {"type": "FPSIndicator"}]})") +
    "," + Object("Backpack") + "," + Object("Minimap") + "," + Object("Arkaplan", false) + "," +
    Object("PauseMenuObj", false, Object("Pause", true, Label("PauseText", "GAME SAVED"))) + "," +
    Object("Settings", false, Label("QualityText", "High") + "," + Label("FPSText", "OFF")) + "," +
    Object("Rate", false,
           Object("RateObject") + "," + Object("FeedbackRated", false) + "," + Object("FeedbackStorePage", false) +
               "," + Object("AlreadyRated", false)) +
    "," + Object("Market", false, Object("BuyItems") + "," + Object("BuyCoins", false)) + "," + Object("Shop", false) +
    "," + Object("Close", false) + "," + Object("Close2") + "," + Object("EsyaAlCanvas2", false) + "," +
    Label("InventoryTitle", "INVENTORY") + "," +
    R"({"name": "Messages", "components": [{"type": "RectTransform"},
        {"type": "MessageDisplayer", "m_MessageTemplate": "/Canvas/Messages/Line"}], "children": [
        {"name": "Line", "tag": "MESSAGE", "components": [{"type": "RectTransform"}, {"type": "CanvasGroup"},
          {"type": "Text"}]}]}
  ]}]})";

// Builds fresh stores for each test and leaves the world to Launch(), so a test can change
// settings or saved values before the menu's first frame reads them.
class InGameMenuTest : public ::testing::Test
{
protected:
    InGameMenuTest()
    {
        engine::RegisterUiComponents();
        engine::RegisterRenderComponents();
        RegisterPersistenceComponents();
        RegisterUiFeedComponents();
        RegisterUiMenusComponents();
        engine::ComponentRegistry& r = engine::ComponentRegistry::Instance();
        // The registry outlives a single test while this constructor runs for each one, so the
        // names are registered only the first time.
        if (!r.Find("MouseLook"))
            r.Register<LookStandIn>("MouseLook");
        if (!r.Find("CraftingQueue"))
        {
            // The component and its operation are added in the same branch, so neither is added
            // twice.
            r.Register<QueueStandIn>("CraftingQueue");
            engine::OperationRegistry::Instance().Add<QueueStandIn>("CraftingQueue", "CancelCrafts",
                                                                    &QueueStandIn::CancelCrafts);
        }
        auto settingsStore = std::make_unique<platform::MemoryKeyValueStore>("settings");
        auto saveStore = std::make_unique<FailingStore>();
        // The raw pointers are taken before the stores are moved into GameStores, which owns them
        // from then on.
        settings = settingsStore.get();
        save = saveStore.get();
        settings->SetString("Language", "ENGLISH");
        settings->SetString("Quality", "High");
        settings->SetString("FPS", "OFF");
        GameStores::Use(std::move(settingsStore), std::move(saveStore));
        platform::PlatformStore::UseMemory();
    }
    ~InGameMenuTest() override
    {
        // The world goes first, so that its components are destroyed while the stores they work
        // with are still open.
        world.reset();
        platform::PlatformStore::Close();
        GameStores::Close();
    }

    // Builds the screen, with a terrain of `terrainChildren` inactive children, and runs its first frame.
    ExtraMenu& Launch(int terrainChildren = 0, bool withServices = true)
    {
        // A second Launch() in one test replaces the world but keeps the stores, which is how
        // tests imitate a restart. A menu reference from the earlier launch is dangling
        // afterwards.
        world = std::make_unique<TestWorld>();
        engine::Engine& engine = world->GetEngine();
        // Without the services the engine has no ad or achievement system. Achievements() must not
        // be called in such a world, since it dereferences the service.
        if (withServices)
        {
            engine.AddSystem(std::unique_ptr<platform::AdService>(std::make_unique<platform::LocalAdService>(engine)));
            engine.AddSystem(std::unique_ptr<platform::AchievementService>(
                std::make_unique<platform::LocalAchievementService>(engine)));
        }
        std::string scene = kScreen;
        std::string children;
        // The comma goes before each entry except the first, so two children give {Part0},{Part1}
        // and none gives an empty list.
        for (int i = 0; i < terrainChildren; ++i)
            children += std::string(i ? "," : "") + R"({"name": "Part)" + std::to_string(i) + R"(", "active": false})";
        // Puts the terrain in front of the Save object as the first entry of "objects"; the
        // closing "]}," ends its child list and separates it from Save. If the searched text
        // changed, find() would return npos and insert() would throw std::out_of_range.
        scene.insert(scene.find("{\"name\": \"Save\""),
                     R"({"name": "terra", "components": [{"type": "Terrain", "m_HeightmapResolution": 33,
                       "m_AlphamapResolution": 32, "m_DetailResolution": 32}], "children": [)" +
                         children + "]},");
        EXPECT_TRUE(world->BuildScene(scene));
        // This frame counts: tests that measure time in frames from the launch subtract it from
        // their first Step.
        world->Step();
        ExtraMenu* found = ExtraMenu::Find(world->GetScene());
        EXPECT_TRUE(found);
        return *found;
    }

    // The second argument has to let inactive objects be found, because Shown() dereferences the
    // result for hidden panels too.
    GameObject* Find(const std::string& path) { return world->GetScene().Find(path, true); }
    // Asks about the whole chain of parents. Pause is authored active inside the inactive
    // PauseMenuObj, so it is not shown until its parent is.
    bool Shown(const std::string& path) { return Find(path)->ActiveInHierarchy(); }
    engine::Text* Text(const std::string& path) { return Find(path)->GetComponent<engine::Text>(); }
    // Needed beside Shown() because a panel can be active and still invisible: the minimap is
    // hidden by scale 0, not by being switched off.
    float Scale(const std::string& path) { return PanelScaler::Scale(Find(path)); }
    bool LookEnabled() { return Find("/FPCamera")->GetComponent<LookStandIn>()->Enabled(); }
    int Cancelled() { return Find("/Queue")->GetComponent<QueueStandIn>()->cancelled; }
    platform::LocalAchievementService& Achievements()
    {
        return *platform::LocalAchievementService::Of(world->GetEngine());
    }

    // Both store pointers are non-owning and valid until the destructor calls GameStores::Close().
    platform::MemoryKeyValueStore* settings = nullptr;
    FailingStore* save = nullptr;
    // Null until Launch(), so the lookup helpers above can't be used before it.
    std::unique_ptr<TestWorld> world;
};

// Opens the pause menu three times: with a commit that works, one that fails, and one that works
// again in the other language. Text and colour must both follow the latest result.
TEST_F(InGameMenuTest, ThePauseTitleSaysGameSavedOnlyWhenThePauseSaveWasCommitted)
{
    ExtraMenu& menu = Launch();
    engine::Text* title = Text("/Canvas/PauseMenuObj/Pause/PauseText");
    // Read before the first opening, since a failed save overwrites it with red.
    const engine::Color authored = title->GetColor();
    menu.PauseMenuAc();
    EXPECT_EQ(title->GetText(), "GAME SAVED");
    EXPECT_EQ(title->GetColor(), authored);
    EXPECT_EQ(Find("/Save")->GetComponent<Save>()->SavesCommitted(), 1);
    menu.PauseMenuKapat();
    // Six frames are 0.1 s, enough for the panel's closing to end before it is opened again.
    world->Step(6);

    save->fail = true;
    menu.PauseMenuAc();
    EXPECT_FALSE(menu.PauseSaved());
    EXPECT_EQ(title->GetText(), "NOT SAVED");
    EXPECT_EQ(title->GetColor(), (engine::Color{1.f, 0.f, 0.f, 1.f}));
    // A language switch in the pause menu keeps what the title says.
    menu.Rows().GeriAyarlarDil();
    // The title must be rebuilt from the remembered result of the save. Rewriting it with the
    // plain title on a language switch would turn a failure into "game saved".
    EXPECT_EQ(title->GetText(), "KAYDEDİLEMEDİ");
    EXPECT_EQ(title->GetColor(), (engine::Color{1.f, 0.f, 0.f, 1.f}));
    EXPECT_EQ(Text("/Canvas/InventoryTitle")->GetText(), "ENVANTER") << "the window titles switch at once";
    menu.PauseMenuKapat();
    world->Step(6);

    save->fail = false;
    menu.PauseMenuAc();
    // The language chosen in the previous opening stays, so the successful title now comes in
    // Turkish.
    EXPECT_EQ(title->GetText(), "OYUN KAYDEDİLDİ");
    menu.Rows().IleriAyarlarDil();
    EXPECT_EQ(title->GetText(), "GAME SAVED");
    // Proves that the red of the earlier failure is undone and not merely covered by new text.
    EXPECT_EQ(title->GetColor(), authored);
}

TEST_F(InGameMenuTest, ThePauseMenuSlowsTheGameHidesThePlayScreenAndGivesItAllBack)
{
    ExtraMenu& menu = Launch();
    menu.PauseMenuAc();
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.01f);
    EXPECT_TRUE(Shown("/Canvas/PauseMenuObj"));
    for (const char* hidden : {"/TouchControls", "/Canvas/HUD", "/Canvas/Backpack"})
        EXPECT_FALSE(Shown(hidden)) << hidden;
    EXPECT_EQ(Scale("/Canvas/Minimap"), 0.f);
    EXPECT_FALSE(LookEnabled());
    // No frame has run since the opening, so the panel must start below full size within the call
    // itself.
    EXPECT_LT(Scale("/Canvas/PauseMenuObj/Pause"), 1.f);
    // At time scale 0.01 these six frames are only 0.001 s of game time. The opening can end here
    // only if it runs on real time.
    world->Step(6);
    EXPECT_EQ(Scale("/Canvas/PauseMenuObj/Pause"), 1.f) << "the opening ends although the game is slowed";

    menu.PauseMenuKapat();
    // The clock is given back within the call, while the panel itself stays active until its
    // closing has run.
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.f);
    EXPECT_EQ(Cancelled(), 1) << "closing the pause menu cancels the queued crafts";
    EXPECT_TRUE(Shown("/Canvas/PauseMenuObj")) << "until the closing ends";
    world->Step(6);
    EXPECT_FALSE(Shown("/Canvas/PauseMenuObj"));
    for (const char* shown : {"/TouchControls", "/Canvas/HUD", "/Canvas/Backpack", "/Canvas/HUD/MarketButton"})
        EXPECT_TRUE(Shown(shown)) << shown;
    EXPECT_EQ(Scale("/Canvas/Minimap"), 1.f);
    EXPECT_TRUE(LookEnabled());
}

// The template line carries the tag "MESSAGE" and sits among the feed's objects, so clearing the
// notices must spare it; without it the feed could make no further lines.
TEST_F(InGameMenuTest, OpeningThePauseMenuOrTheMarketClearsTheNoticesButKeepsTheFeedsTemplate)
{
    ExtraMenu& menu = Launch();
    // Before the feed has even started: its template is still shown and must survive.
    menu.PauseMenuAc();
    world->Step();
    ASSERT_TRUE(Find("/Canvas/Messages/Line"));
    menu.PauseMenuKapat();
    // Passes the two seconds the feed waits before it starts; pushing messages makes sense only
    // after that.
    world->Advance(2.5f);
    MessageDisplayer* feed = MessageDisplayer::Instance();
    ASSERT_TRUE(feed && feed->Started);
    // Runs the same check for both ways of opening, through pointers to the member functions.
    for (void (ExtraMenu::*open)() : {&ExtraMenu::PauseMenuAc, &ExtraMenu::MarketMenu})
    {
        feed->PushMessage("one", {0.f, 0.f, 0.f, 0.f}, 16.f);
        feed->PushMessage("two", {0.f, 0.f, 0.f, 0.f}, 16.f);
        ASSERT_EQ(feed->Lines().size(), 2u);
        (menu.*open)();
        world->Step();
        EXPECT_TRUE(feed->Lines().empty());
        ASSERT_TRUE(Find("/Canvas/Messages/Line"));
        // Both closers are called in each pass, whichever menu was opened, so the loop body stays
        // the same and closing a menu that is not open has to do no harm to the feed.
        menu.PauseMenuKapat();
        menu.MarketKapat();
        world->Step(6);
        // An accepted push that leaves exactly one line shows that the template still works and
        // that the old notices don't come back.
        EXPECT_TRUE(feed->PushMessage("after", {0.f, 0.f, 0.f, 0.f}, 16.f));
        EXPECT_EQ(feed->Lines(), std::vector<std::string>{"after"});
        // "after" must have left the feed by the next pass, which asserts exactly two lines.
        world->Advance(7.f);
    }
}

TEST_F(InGameMenuTest, TheRatingPanelOpenedFromThePlayScreenClosesBackToPlayAndFromThePauseMenuBackToIt)
{
    ExtraMenu& menu = Launch();
    // The HUD's rating button: the player's RateOpen stops the clock and hides the controls, then RateAc.
    engine::Time::SetTimeScale(0.f);
    // Repeats by hand the state the caller leaves behind, because RateAc is tested here as the
    // second half of that action and Kapat must undo the first half too.
    Find("/TouchControls")->SetActive(false);
    Find("/Canvas/HUD/MarketButton")->SetActive(false);
    Find("/Canvas/Backpack")->SetActive(false);
    Find("/FPCamera")->GetComponent<LookStandIn>()->SetEnabled(false);
    menu.RateAc();
    EXPECT_TRUE(Shown("/Canvas/Rate"));
    EXPECT_TRUE(Shown("/Canvas/Rate/RateObject"));
    EXPECT_EQ(Scale("/Canvas/Rate"), 1.f) << "at its authored scale";
    menu.Kapat();
    // One frame is enough here, unlike the six given to the pause, settings and market panels.
    world->Step();
    EXPECT_FALSE(Shown("/Canvas/Rate"));
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.f);
    for (const char* shown : {"/TouchControls", "/Canvas/HUD/MarketButton", "/Canvas/Backpack"})
        EXPECT_TRUE(Shown(shown)) << shown;
    EXPECT_TRUE(LookEnabled());
    EXPECT_FALSE(Shown("/Canvas/PauseMenuObj"));

    // Written straight into the save store; RateAc must then choose the thanks instead of the
    // rating object.
    save->memory.SetInt("Rated", 1);
    menu.PauseMenuAc();
    world->Step(6);
    menu.RateAc();
    EXPECT_FALSE(Shown("/Canvas/PauseMenuObj/Pause"));
    EXPECT_TRUE(Shown("/Canvas/Rate/FeedbackRated")) << "rated: the thanks";
    EXPECT_FALSE(Shown("/Canvas/Rate/RateObject"));
    // The same Kapat now leads elsewhere: with the pause menu open beneath, it brings that panel
    // back and must not restart the clock or return the controls.
    menu.Kapat();
    world->Step();
    EXPECT_TRUE(Shown("/Canvas/PauseMenuObj/Pause"));
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.01f) << "still paused";
    EXPECT_FALSE(Shown("/TouchControls"));
    EXPECT_FALSE(LookEnabled());
}

TEST_F(InGameMenuTest, TheSettingsPanelOpensOverThePausePanelAndClosesBackToIt)
{
    ExtraMenu& menu = Launch();
    menu.PauseMenuAc();
    world->Step(6);
    menu.SettingsAc();
    EXPECT_FALSE(Shown("/Canvas/PauseMenuObj/Pause"));
    EXPECT_TRUE(Shown("/Canvas/Arkaplan"));
    world->Step(6);
    EXPECT_EQ(Scale("/Canvas/Settings"), 1.f);
    menu.Kapat();
    world->Step(6);
    EXPECT_FALSE(Shown("/Canvas/Settings"));
    EXPECT_FALSE(Shown("/Canvas/Arkaplan"));
    EXPECT_TRUE(Shown("/Canvas/PauseMenuObj/Pause"));
    // A second Kapat has no panel left to close. It must leave the pause menu alone, which is
    // closed by PauseMenuKapat.
    menu.Kapat();
    world->Step(6);
    EXPECT_TRUE(Shown("/Canvas/PauseMenuObj/Pause")) << "nothing else was open";
}

// Walks from the items page to the coins page and then closes everything with one call. The clock
// goes 1, 0.01, 0 and back to 1.
TEST_F(InGameMenuTest, TheMarketSlowsTheGameItsCoinsPageOpensAtTimeScaleZeroAndClosingCancelsTheCrafts)
{
    ExtraMenu& menu = Launch();
    menu.MarketMenu();
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.01f);
    EXPECT_TRUE(Shown("/Canvas/Market/BuyItems"));
    EXPECT_FALSE(Shown("/Canvas/Market/BuyCoins"));
    EXPECT_FALSE(Shown("/Canvas/HUD"));
    EXPECT_EQ(Scale("/Canvas/Minimap"), 0.f);
    world->Step(6);
    EXPECT_EQ(Scale("/Canvas/Market"), 1.f);
    // The shop from the play screen: the player's ShopOpen shows it and stops the clock.
    Find("/Canvas/Shop")->SetActive(true);
    // At scale 0 game time does not move at all, so an opening driven by it would never reach full
    // size.
    engine::Time::SetTimeScale(0.f);
    menu.ShopMenu();
    EXPECT_TRUE(Shown("/Canvas/Market/BuyCoins"));
    EXPECT_FALSE(Shown("/Canvas/Market/BuyItems"));
    world->Step(6);
    EXPECT_EQ(Scale("/Canvas/Shop"), 1.f) << "the opening ends with the clock stopped";

    menu.MarketKapat();
    // Checked before any frame runs: the minimap returns within the call, while the panels need
    // the following frames to close.
    EXPECT_EQ(Scale("/Canvas/Minimap"), 1.f);
    world->Step(6);
    for (const char* hidden : {"/Canvas/Market", "/Canvas/Shop", "/Canvas/Arkaplan"})
        EXPECT_FALSE(Shown(hidden)) << hidden;
    EXPECT_TRUE(Shown("/Canvas/HUD"));
    EXPECT_TRUE(Shown("/TouchControls"));
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.f);
    // Two panels were closed, but the crafts are cancelled once.
    EXPECT_EQ(Cancelled(), 1);
}

TEST_F(InGameMenuTest, TheCombatIndicatorShowsForFiveSecondsThatAnotherCallNeitherRestartsNorExtends)
{
    ExtraMenu& menu = Launch();
    menu.CombatAc();
    EXPECT_TRUE(Shown("/Canvas/HUD/Combat"));
    EXPECT_FALSE(Shown("/Canvas/HUD/Day"));
    // The second call comes at 3 s. The indicator must still go at 5 s, seen here at 3 + 2.05 =
    // 5.05 s; a restarted timer would keep it until 8 s. The extra 0.05 s is three frames of
    // margin against rounding.
    world->Advance(3.f);
    menu.CombatAc();
    world->Advance(2.05f);
    EXPECT_FALSE(Shown("/Canvas/HUD/Combat")) << "five seconds from the first call";
    EXPECT_TRUE(Shown("/Canvas/HUD/Day"));
    // Once the five seconds are over, a call starts a full new period, which the next Advance
    // measures.
    menu.CombatAc();
    EXPECT_TRUE(Shown("/Canvas/HUD/Combat")) << "the chase goes on: shown again at once";
    world->Advance(5.05f);
    EXPECT_FALSE(Shown("/Canvas/HUD/Combat"));
}

TEST_F(InGameMenuTest, TheTerrainsFirstTwoChildrenAreSwitchedOnAndATerrainWithFewerStartsCleanly)
{
    // No child, fewer than two, and more than two. With three, Part0 and Part1 are switched on and
    // Part2 stays off.
    for (int children : {0, 1, 3})
    {
        ExtraMenu& menu = Launch(children);
        EXPECT_TRUE(menu.terra) << children;
        for (int i = 0; i < children; ++i)
            EXPECT_EQ(Find("/terra/Part" + std::to_string(i))->ActiveSelf(), i < 2) << children << " " << i;
        // Looking for a child that isn't there must not leave an error in the log, even if the
        // menu carries on.
        for (const engine::LogLine& line : world->Log().Lines())
            EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    }
}

TEST_F(InGameMenuTest, QualityStepsSwitchTheCameraEffectsAndTheTerrainDetailAndFpsShowsTheIndicator)
{
    ExtraMenu& menu = Launch();
    auto* grading = Find("/FPCamera")->GetComponent<engine::ColorGrading>();
    auto* post = Find("/FPCamera")->GetComponent<engine::PostProcessing>();
    engine::Terrain* terrain = menu.terra.Get();
    // One press of a settings button and the state expected after it.
    struct Step
    {
        void (SettingsRows::*handler)();
        bool grading, post, detail;
    };
    // Starting from High, two steps back and two forward. The middle level keeps only
    // post-processing, the lowest drops all three effects, and High restores them.
    const Step steps[] = {
        {&SettingsRows::GeriAyarlarQuality, false, true, false},
        {&SettingsRows::GeriAyarlarQuality, false, false, false},
        {&SettingsRows::IleriAyarlarQuality, false, true, false},
        {&SettingsRows::IleriAyarlarQuality, true, true, true},
    };
    EXPECT_TRUE(grading->Enabled() && post->Enabled() && terrain->m_DrawTreesAndFoliage) << "High at start";
    for (const Step& step : steps)
    {
        (menu.Rows().*step.handler)();
        EXPECT_EQ(grading->Enabled(), step.grading) << menu.Rows().Quality;
        EXPECT_EQ(post->Enabled(), step.post) << menu.Rows().Quality;
        EXPECT_EQ(terrain->m_DrawTreesAndFoliage, step.detail) << menu.Rows().Quality;
    }
    EXPECT_FALSE(Shown("/Canvas/HUD/FPS"));
    menu.Rows().IleriAyarlarFPS();
    EXPECT_TRUE(Shown("/Canvas/HUD/FPS"));
    // Long enough for the indicator to refresh its number; at frames of 1/60 s it must read 60.
    world->Advance(0.55f);
    EXPECT_EQ(Find("/Canvas/HUD/FPS")->GetComponent<FPSIndicator>()->FramesPerSecond(), 60);
    EXPECT_EQ(Text("/Canvas/HUD/FPS")->GetText(), "60 FPS");
    // Measured with the slowed clock, a frame would last 1/6000 s and the label would read 6000.
    engine::Time::SetTimeScale(0.01f);
    world->Advance(0.55f);
    EXPECT_EQ(Text("/Canvas/HUD/FPS")->GetText(), "60 FPS") << "real frames, whatever the game's clock";
}

TEST_F(InGameMenuTest, TheCoinLabelIsRewrittenOnlyWhenTheBalanceChangesAndAVideoPaysAtOnce)
{
    ExtraMenu& menu = Launch();
    engine::Text* coins = Text("/Canvas/HUD/CoinText");
    EXPECT_EQ(coins->GetText(), "0");
    // A marker no balance can produce. It disappears as soon as the menu writes the label, even if
    // it writes the same number again.
    coins->SetText("mark");
    world->Step(3);
    EXPECT_EQ(coins->GetText(), "mark") << "no change, no new text";
    menu.OnAdCompleted();
    // No frame runs between the call and this check, so the payment must refresh the label itself.
    EXPECT_EQ(coins->GetText(), "10");
    EXPECT_EQ(save->memory.Reopened().GetInt("Coins"), 10) << "and it survives a restart";
}

TEST_F(InGameMenuTest, LoadMapWritesTheSavedFlagAndGoesToTheMainMenuWithoutSaving)
{
    ExtraMenu& menu = Launch();
    // An empty scene under the expected name is enough for the load to succeed.
    world->GetEngine().Scenes().RegisterScene("Main Menu", [](engine::Scene&) { return true; });
    engine::Time::SetTimeScale(0.01f);
    menu.LoadMap();
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.f);
    EXPECT_EQ(save->memory.Reopened().GetInt("Saved"), 1);
    // The flag reaches the store without a save being made. This has to be checked before the next
    // Step, which replaces the scene and its Save object.
    EXPECT_EQ(Find("/Save")->GetComponent<Save>()->SavesCommitted(), 0);
    world->Step();
    EXPECT_EQ(world->GetScene().Name(), "Main Menu");
}

// ----- the coin miner, the survival time and the achievements, counted in frames of 1/60 s -----

TEST_F(InGameMenuTest, TheCoinMinerPaysAfter3601FramesDropsTheExcessAndAtTheMenusScaleAfter359144)
{
    // No ad or achievement service is needed for this long count of frames, and the menu must run
    // without them.
    ExtraMenu& menu = Launch(0, false);
    const int start = menu.MenuCoins;
    // With the launch's frame this makes 3,600 frames, nominally 60 s, which must not pay yet. The
    // next frame goes past the minute and pays 5 coins.
    world->Step(3600 - 1); // the launch ran the first frame
    EXPECT_EQ(menu.MenuCoins, start);
    world->Step();
    EXPECT_EQ(menu.MenuCoins, start + 5);
    // The timer is set to zero rather than reduced by 60, so the remaining 0.016 s does not carry
    // over.
    EXPECT_EQ(menu.CoinMiner, 0.f) << "60.016 s paid once, the excess dropped";
    EXPECT_EQ(save->memory.Reopened().GetInt("Coins"), start + 5);

    engine::Time::SetTimeScale(0.01f);
    // Each frame now adds 1/6000 s, so a minute would take 360,000 frames on paper. It comes
    // earlier because the rounding of each float addition accumulates, and adding in another type
    // or order would move this count.
    world->Step(359143);
    EXPECT_EQ(menu.MenuCoins, start + 5);
    world->Step();
    EXPECT_EQ(menu.MenuCoins, start + 10) << "5,985.7 s of real time with the pause menu's clock";
}

TEST_F(InGameMenuTest, TheSurvivalAchievementComesAt71977FramesAndADeathStartsTheTwentyMinutesAgain)
{
    ExtraMenu& menu = Launch();
    // 19 × 60 × 60 = 68,400 frames, less the one run by the launch.
    world->Step(68400 - 1); // 19 minutes
    menu.TimePassed = 0.f;  // the death handling
    // Counted from the reset, so the launch's frame plays no part; the last frame is held back to
    // show that the unlock isn't early. Twenty minutes are 72,000 frames on paper, and rounding in
    // the float sum reaches 1,200 s 23 frames sooner.
    world->Step(71977 - 1);
    EXPECT_FALSE(Achievements().IsUnlocked("survivor"));
    EXPECT_LT(menu.TimePassed, 1200.f);
    world->Step();
    EXPECT_GE(menu.TimePassed, 1200.f);
    EXPECT_TRUE(Achievements().IsUnlocked("survivor"));
}

TEST_F(InGameMenuTest, MetAchievementsReportedEveryFrameUnlockOnceAndSignedOutNothingIsReportedOrKept)
{
    ExtraMenu& menu = Launch();
    world->Advance(2.5f); // the feed has started
    Achievements().SignOut();
    menu.BoarCount = 10;
    menu.WoodCount = 12;
    // Thirty frames in which the conditions are met but nobody is signed in. No unlock, line or
    // pending notice may result.
    world->Step(30);
    EXPECT_FALSE(Achievements().IsUnlocked("boar_hunter"));
    EXPECT_TRUE(MessageDisplayer::Instance()->Lines().empty());
    EXPECT_TRUE(menu.PendingNotices().empty()) << "nothing kept for later";

    Achievements().SignIn();
    // The counts still meet the conditions, so signing in is enough to unlock. Over these 120
    // frames the report repeats, yet the feed must hold one line for each achievement.
    world->Step(120);
    EXPECT_TRUE(Achievements().IsUnlocked("boar_hunter"));
    EXPECT_TRUE(Achievements().IsUnlocked("lumberjack"));
    EXPECT_FALSE(Achievements().IsUnlocked("deer_hunter"));
    EXPECT_EQ(MessageDisplayer::Instance()->Lines(),
              (std::vector<std::string>{"<color=#72FF00>Achievement: BOAR HUNTER</color>",
                                        "<color=#72FF00>Achievement: LUMBERJACK</color>"}));
}

TEST_F(InGameMenuTest, AnUnlockInTheFeedsFirstTwoSecondsIsShownOnceWhenItStartsInTheLanguage)
{
    // Both values are set before Launch() so that the menu already has them in its first frame.
    settings->SetString("Language", "TURKISH");
    save->memory.SetInt("MinerCount", 10);
    ExtraMenu& menu = Launch();
    world->Step();
    EXPECT_TRUE(Achievements().IsUnlocked("miner"));
    // Two frames have run with the condition met, but just one notice may wait for the feed.
    EXPECT_EQ(menu.PendingNotices().size(), 1u);
    world->Advance(2.5f);
    EXPECT_EQ(MessageDisplayer::Instance()->Lines(),
              std::vector<std::string>{"<color=#72FF00>Başarım: MADENCİ</color>"});
}

TEST_F(InGameMenuTest, TenBoarsOverSeveralLaunchesUnlockTheBoarHunter)
{
    for (int launch = 0; launch < 3; ++launch)
    {
        ExtraMenu& menu = Launch();
        // Kills per launch are 4, 4 and 2, so the tenth falls in the third.
        for (int kill = 0; kill < (launch < 2 ? 4 : 2); ++kill)
            menu.CountKill("Boar_AI");
        world->Step();
        EXPECT_EQ(Achievements().IsUnlocked("boar_hunter"), launch == 2) << launch;
        // Carries the count over: the next Launch() builds a new world that knows only what was
        // committed to the store.
        Find("/Save")->GetComponent<Save>()->SaveGame();
    }
}

TEST_F(InGameMenuTest, ACountedKillGoesToTheKillsLeaderboardWhileSignedIn)
{
    ExtraMenu& menu = Launch();
    menu.CountKill("Wolf_AI");
    menu.CountKill("Boar_AI");
    EXPECT_EQ(Achievements().BestScore("kills"), 2);
    Achievements().SignOut();
    menu.CountKill("Bear_AI");
    // Signed out, the third kill is not sent to the leaderboard, but the menu's own count still
    // goes to 3.
    EXPECT_EQ(Achievements().BestScore("kills"), 2);
    EXPECT_EQ(menu.KillCount, 3);
}

} // namespace
} // namespace vh::test
