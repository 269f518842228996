// Checks the in-game menu on the authored game screen (content/templates/GameScreen.json) with the player and
// the touch controls: every reference and label bound, the English texts authored as the English switch
// writes them, every label inside its rectangle and the screen in both languages on a large and a small phone
// screen, and the HUD's buttons going through the player's operations as a finger would.
#include "core/CoreComponents.h"
#include "crafting/CraftingComponents.h"
#include "engine/core/Content.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/UiPainter.h"
#include "engine/touch/TouchComponents.h"
#include "engine/touch/TouchLayout.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeasure.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiTree.h"
#include "items/ItemDatabaseCache.h"
#include "items/ammo/AmmoComponents.h"
#include "items/inventory/InventoryComponents.h"
#include "items/ui/ItemsUiComponents.h"
#include "persistence/GameStores.h"
#include "persistence/PersistenceComponents.h"
#include "persistence/ServiceSettings.h"
#include "persistence/SettingsStore.h"
#include "platform/achievements/LocalAchievementService.h"
#include "platform/ads/LocalAdService.h"
#include "platform/minimap/MinimapComponents.h"
#include "platform/sky/SkyComponents.h"
#include "platform/store/PlatformStore.h"
#include "player/PlayerComponents.h"
#include "support/TestWorld.h"
#include "ui/feed/UiFeedComponents.h"
#include "ui/menus/ExtraMenu.h"
#include "ui/menus/PanelScaler.h"
#include "ui/menus/UiMenusComponents.h"
#include "ui/settings/UiSettingsComponents.h"
#include "world/WorldComponents.h"

#include <functional>
#include <gtest/gtest.h>
#include <set>

namespace vh::test
{
namespace
{

using namespace engine;

// Labels of the controller's table whose objects belong to screens this game screen does not have yet: the
// quick-use panel of build mode, the equipment title and defence caption, and the item inspector.
const std::set<std::string> kNotOnThisScreen = {
    "QuickDesc", "QuickUse", "QuickClose", "InspectorConsumeText", "InspectorDropText", "InspectorDestroyText"};

// The common path of the game screen's panels; tests append names such as "/HUD" to it.
const char* const kX = "/GUI/Canvas/x";

// Builds the player, the touch controls and the game screen together, because the buttons under
// test act through the player and change all three.
class GameScreenMenuTest : public ::testing::Test
{
protected:
    GameScreenMenuTest()
    {
        // Every component type used by the scene or its templates has to be registered before
        // BuildScene below.
        RegisterCoreComponents();
        RegisterUiComponents();
        RegisterPhysicsComponents();
        RegisterRenderComponents();
        RegisterTouchComponents();
        RegisterItemsUiComponents();
        RegisterInventoryComponents();
        RegisterAmmoComponents();
        RegisterPersistenceComponents();
        RegisterUiFeedComponents();
        RegisterPlayerComponents();
        platform::RegisterMinimapComponents();
        RegisterUiMenusComponents();
        RegisterCraftingComponents();
        RegisterWorldComponents();
        platform::RegisterSkyComponents();
        ItemDatabaseCache::Install();
        // Text is measured with the painter's own function, so the fit checks use the sizes that
        // would be drawn.
        TextMeasure::Install(&UiPainter::Measure);
        // Memory stores go in before the scene exists, so the menu starts from empty settings and
        // saves and not from those of the machine.
        GameStores::UseMemory();
        platform::PlatformStore::UseMemory();
        Engine& engine = world.GetEngine();
        engine.AddSystem(std::unique_ptr<platform::AdService>(std::make_unique<platform::LocalAdService>(engine)));
        engine.AddSystem(
            std::unique_ptr<platform::AchievementService>(std::make_unique<platform::LocalAchievementService>(engine)));
        // The overrides wire the player to the screen by path, including objects that come later
        // in the list. The extra menu is found on /GUI/Canvas, and the floor keeps the player from
        // falling during the steps.
        built = world.BuildScene(R"({"objects": [
            {"name": "Ground", "position": [0, -0.5, 0],
              "components": [{"type": "BoxCollider", "m_Size": [100, 1, 100]}]},
            {"name": "FPSController", "template": "Player", "position": [0, 0.2, 0], "overrides": {
              "PlayerInputHandler": {"m_TouchControls": "/TouchControls",
                "m_BackpackButton": "/GUI/Canvas/x/Backpack", "m_Hud": "/GUI/Canvas/x/HUD",
                "m_MarketButton": "/GUI/Canvas/x/HUD/MarketButton", "m_ShopPanel": "/GUI/Canvas/x/Shop",
                "m_ShopItemsPanel": "/GUI/Canvas/x/Market/Pages/BuyItems", "m_MiniMap": "/GUI/Canvas/x/Minimap",
                "m_DayDisplay": "/GUI/Canvas/x/Day", "m_ExtraMenu": "/GUI/Canvas"}}},
            {"name": "GameController", "components": [{"type": "GameController",
              "m_LocalPlayer": "/FPSController", "m_WorldCamera": "/FPSController/FPCamera"}]},
            {"name": "Save", "components": [{"type": "Save"}]},
            {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
            {"name": "GUI", "template": "GameScreen"},
            {"name": "TouchControls", "template": "TouchControls"}]})");
        world.Step(2);
        menu = ExtraMenu::Find(world.GetScene());
    }
    // Puts back the state that outlives the world. Some tests end while paused or with a small
    // screen set, and the next one would inherit that.
    ~GameScreenMenuTest() override
    {
        Time::SetTimeScale(1.f);
        TextMeasure::Install({});
        Canvas::SetScreenSize({1280, 720});
        platform::PlatformStore::Close();
        GameStores::Close();
    }

    // Also finds inactive objects, which the checks for hidden panels depend on.
    GameObject* Find(const std::string& path) { return world.GetScene().Find(path, true); }
    // Asks whether the object is active with all its parents, so a page inside a closed panel
    // counts as hidden. The path must exist, since the result is not checked for null.
    bool Shown(const std::string& path) { return Find(path)->ActiveInHierarchy(); }
    // A missing object or one without a Button gives false, as does a button that refuses the
    // press, so a wrong path fails the test instead of crashing it.
    bool Press(const std::string& path)
    {
        GameObject* object = Find(path);
        return object && object->GetComponent<Button>() && object->GetComponent<Button>()->Press();
    }
    bool LookEnabled() { return LookComponent()->Enabled(); }
    Component* LookComponent()
    {
        // The component is looked up by its type name; null means the camera has none, and
        // LookEnabled would then dereference it.
        for (const auto& c : Find("/FPSController/FPCamera")->Components())
            if (c->TypeName() == "MouseLook")
                return c.get();
        return nullptr;
    }

    // Visits the object itself and then its children, depth first, without regard to whether they
    // are active.
    void ForEachText(GameObject& root, const std::function<void(GameObject&, Text&)>& visit)
    {
        if (Text* text = root.GetComponent<Text>())
            visit(root, *text);
        for (Transform* child : root.GetTransform().Children())
            ForEachText(child->GetGameObject(), visit);
    }
    static void ActivateAll(GameObject& root)
    {
        // Sets the object's own flag before going down. Nothing restores the flags, so a test that
        // calls this cannot check visibility afterwards.
        root.SetActive(true);
        for (Transform* child : root.GetTransform().Children())
            ActivateAll(child->GetGameObject());
    }
    // Every text under `root` inside its rectangle and on the screen.
    void ExpectFits(GameObject& root, const Vector2& screen)
    {
        ForEachText(root, [&](GameObject& object, Text& text) { ExpectFits(object, text, screen); });
    }
    void ExpectFits(GameObject& object, Text& text, const Vector2& screen)
    {
        UiNode node;
        ASSERT_TRUE(UiTree::Locate(object, node)) << object.Path();
        // The node's rectangle is in screen pixels, while the text is laid out in its own units,
        // so the scale is divided out: 200 pixels at scale 0.5 make a box 400 units wide.
        const Vector2 box{node.rect.width / node.scale.x, node.rect.height / node.scale.y};
        const int size = text.DrawnFontSize(box);
        // Names the object, its text, the screen and the font size in each failure below; without
        // it a failure among the many labels could not be told apart.
        SCOPED_TRACE(object.Path() + " \"" + text.GetText() + "\" at " + std::to_string(int(screen.x)) + "x" +
                     std::to_string(int(screen.y)) + " size " + std::to_string(size));
        EXPECT_TRUE(TextMeasure::Fits(text.Runs(), static_cast<float>(size), text.m_LineSpacing, box));
        // Half a pixel of slack on each side absorbs rounding in the layout.
        EXPECT_GE(node.rect.x, -0.5f);
        EXPECT_GE(node.rect.y, -0.5f);
        EXPECT_LE(node.rect.x + node.rect.width, screen.x + 0.5f);
        EXPECT_LE(node.rect.y + node.rect.height, screen.y + 0.5f);
    }

    TestWorld world;
    bool built = false;
    // Owned by the scene and null when no menu was found, so the tests assert it before use.
    ExtraMenu* menu = nullptr;
};

TEST_F(GameScreenMenuTest, BindsEveryReferenceAndEveryLabelThisScreenHas)
{
    ASSERT_TRUE(built);
    ASSERT_TRUE(menu);
    for (const auto& [field, panel] : menu->Panels())
        EXPECT_NE(panel, nullptr) << field;
    EXPECT_TRUE(menu->CoinText && menu->FPCamera && menu->mouse && menu->crafts && menu->TouchControls &&
                menu->BackpackButton && menu->MarketButton && menu->PauseButton && menu->Minimap);
    // The start of the menu marks the game as saved before any test acts.
    EXPECT_EQ(menu->Saved, 1);
    // The exception list is checked in both directions. An unbound field must be on it, and a
    // field on it must still be unbound, so the list cannot go stale when the screen gains a
    // label.
    for (const std::string& field : menu->Labels().UnboundFields())
        EXPECT_TRUE(kNotOnThisScreen.count(field)) << field << " is not bound";
    for (const std::string& field : kNotOnThisScreen)
        EXPECT_EQ(menu->Labels().Label(field), nullptr) << field << " is bound now: take it off the list";
    EXPECT_EQ(menu->Rows().ValueLabels().UnboundFields(), std::vector<std::string>{});
    // The ids come from one content file and their definitions from another, so a renamed
    // achievement is caught here.
    for (const std::string& id : menu->AchievementIds())
        EXPECT_TRUE(platform::AchievementCatalogue::Default().FindAchievement(id))
            << "services.json names '" << id << "', which achievements.json does not define";
    EXPECT_TRUE(platform::AchievementCatalogue::Default().FindLeaderboard(
        ServiceSettings::String(ExtraMenu::KillsLeaderboardSetting)));
}

// Compares two sources of the same texts: the template as authored and the table the English
// switch writes. If they differ, a label would change when the player switches to English.
TEST_F(GameScreenMenuTest, TheAuthoredEnglishTextsAreWhatTheEnglishSwitchWrites)
{
    ASSERT_TRUE(menu);
    std::vector<std::pair<std::string, std::string>> authored;
    // What the content says, before a start wrote anything.
    TestWorld fresh;
    // This world is never stepped. The fixture's own menu has already started and written its
    // labels, so the authored texts can no longer be read there.
    ASSERT_TRUE(fresh.BuildScene(R"({"objects": [{"name": "FPSController", "template": "Player"},
        {"name": "TouchControls"}, {"name": "GUI", "template": "GameScreen"}]})"));
    ExtraMenu* unstarted = ExtraMenu::Find(fresh.GetScene());
    ASSERT_TRUE(unstarted);
    // Texts are copied before IngilizceYap overwrites them; fields without a label on this screen
    // are skipped.
    for (const LabelSet::Entry& entry : unstarted->Labels().Entries())
        if (entry.label)
            authored.emplace_back(std::string(entry.text.field), entry.label->GetText());
    unstarted->IngilizceYap();
    for (const auto& [field, text] : authored)
        EXPECT_EQ(unstarted->Labels().Label(field)->GetText(), text) << field << " is authored otherwise";
}

// Opens the panels once, then measures them for two screen sizes in two languages, which makes
// four rounds.
TEST_F(GameScreenMenuTest, EveryPanelsLabelsFitInBothLanguagesAtBothSizesAndSoDoesTheAchievementsPanel)
{
    ASSERT_TRUE(menu);
    // The in-game menu's own panels whole; of the other windows only the labels it writes.
    std::vector<GameObject*> panels;
    for (const char* name : {"/HUD", "/Arkaplan", "/PauseMenuObj", "/Settings", "/Rate", "/Market", "/Shop", "/Close"})
    {
        panels.push_back(Find(std::string(kX) + name));
        ActivateAll(*panels.back());
    }
    // The comfort panel as its first page shows it (the controls page writes its rows as it turns).
    Find(std::string(kX) + "/Comfort")->SetActive(true);
    for (const char* name : {"/Comfort/Tabs", "/Comfort/ComfortPage"})
    {
        panels.push_back(Find(std::string(kX) + name));
        ActivateAll(*panels.back());
    }
    std::vector<std::pair<GameObject*, Text*>> labels;
    // Collects the bound labels of both sets, wherever they sit on the screen. Some are in windows
    // outside the list above, and for those only these labels are measured, not the whole window.
    for (const LabelSet* set : {&menu->Labels(), &menu->Rows().ValueLabels()})
        for (const LabelSet::Entry& entry : set->Entries())
            if (Text* label = entry.label.Get())
            {
                // Activates the label and all its ancestors up to the root, since a label in a
                // closed window would otherwise stay inactive.
                for (Transform* t = &label->GetTransform(); t; t = t->Parent())
                    t->GetGameObject().SetActive(true);
                labels.emplace_back(&label->GetGameObject(), label);
            }
    auto* achievements = platform::LocalAchievementService::Of(world.GetEngine());
    for (const Vector2 screen : {Vector2{1280, 720}, Vector2{844, 390}})
        for (const bool turkish : {true, false})
        {
            // The size is set before the labels are measured, because their rectangles are located
            // on the current screen.
            Canvas::SetScreenSize(screen);
            turkish ? menu->TurkceYap() : menu->IngilizceYap();
            menu->Rows().GeriAyarlarQuality(); // the step labels are longer than the switch's
            menu->Rows().GeriAyarlarQuality();
            for (GameObject* panel : panels)
                ExpectFits(*panel, screen);
            for (const auto& [object, label] : labels)
                ExpectFits(*object, *label, screen);
            // Two steps forward undo the two steps back, so the next round starts from the same
            // quality.
            menu->Rows().IleriAyarlarQuality();
            menu->Rows().IleriAyarlarQuality();
            // The achievements panel is not part of the menu's label sets, so it gets the language
            // as an argument. Both achievements are shown as complete, 20 of 20 and 10 of 10.
            achievements->ShowAchievements({{"survivor", 20, 20}, {"boar_hunter", 10, 10}}, turkish ? "tr" : "en");
            world.Step();
            ExpectFits(*achievements->Panel(), screen);
            // The signed-out panel shows its own content and is measured too. Signing in and
            // closing afterwards lets the next round open it afresh.
            achievements->SignOut();
            ExpectFits(*achievements->Panel(), screen);
            achievements->SignIn();
            achievements->CloseAchievements();
            world.Step();
        }
}

TEST_F(GameScreenMenuTest, TheHudsPauseButtonPausesThroughThePlayerAndResumeGivesThePlayScreenBack)
{
    ASSERT_TRUE(menu);
    ASSERT_TRUE(Press(std::string(kX) + "/HUD/PauseButton"));
    EXPECT_TRUE(Shown(std::string(kX) + "/PauseMenuObj"));
    // Pausing slows the clock to a hundredth instead of stopping it, unlike the rating panel and
    // the shop, which set it to 0.
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.01f);
    EXPECT_FALSE(Shown("/TouchControls"));
    EXPECT_FALSE(LookEnabled());
    // A few steps let the panels finish opening before the next press, and again before the result
    // of closing is checked.
    world.Step(6);
    ASSERT_TRUE(Press(std::string(kX) + "/PauseMenuObj/Pause/ResumeButton"));
    world.Step(6);
    EXPECT_FALSE(Shown(std::string(kX) + "/PauseMenuObj"));
    // Resume has to undo everything the pause changed: the touch controls, the HUD, looking around
    // and the clock.
    EXPECT_TRUE(Shown("/TouchControls"));
    EXPECT_TRUE(Shown(std::string(kX) + "/HUD"));
    EXPECT_TRUE(LookEnabled());
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.f);
}

TEST_F(GameScreenMenuTest, TheRatingPanelFromTheHudStopsTheGameAndItsCloseButtonGoesBackToPlay)
{
    ASSERT_TRUE(menu);
    ASSERT_TRUE(Press(std::string(kX) + "/HUD/RateButton"));
    // Compared exactly, because the panel must stop the clock; the pause's 0.01 would not do.
    EXPECT_EQ(Time::TimeScale(), 0.f);
    EXPECT_TRUE(Shown(std::string(kX) + "/Rate"));
    EXPECT_FALSE(LookEnabled());
    ASSERT_TRUE(Press(std::string(kX) + "/Rate/CloseButton"));
    world.Step(2);
    EXPECT_FALSE(Shown(std::string(kX) + "/Rate"));
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.f);
    // The HUD, the touch controls and the backpack button must all come back, or the player could
    // not go on playing.
    for (const std::string& shown :
         {std::string("/TouchControls"), std::string(kX) + "/HUD", std::string(kX) + "/Backpack"})
        EXPECT_TRUE(Shown(shown)) << shown;
    EXPECT_TRUE(LookEnabled());
}

TEST_F(GameScreenMenuTest, TheShopFromTheHudOpensTheCoinsPageWithTheClockStoppedAndTheMarketClosesBackToPlay)
{
    ASSERT_TRUE(menu);
    ASSERT_TRUE(Press(std::string(kX) + "/HUD/BuyCoinsButton"));
    EXPECT_EQ(Time::TimeScale(), 0.f);
    // The coins button leads straight to the coins page. The two pages exclude each other, and
    // ItemsTab below swaps them.
    EXPECT_TRUE(Shown(std::string(kX) + "/Market/Pages/BuyCoins"));
    EXPECT_FALSE(Shown(std::string(kX) + "/Market/Pages/BuyItems"));
    world.Step(6);
    // The panels reach full scale although the clock stands at 0, so their opening cannot depend
    // on scaled time.
    EXPECT_EQ(PanelScaler::Scale(Find(std::string(kX) + "/Shop")), 1.f);
    EXPECT_EQ(PanelScaler::Scale(Find(std::string(kX) + "/Market")), 1.f);
    ASSERT_TRUE(Press(std::string(kX) + "/Market/ItemsTab"));
    EXPECT_TRUE(Shown(std::string(kX) + "/Market/Pages/BuyItems"));
    EXPECT_FALSE(Shown(std::string(kX) + "/Market/Pages/BuyCoins"));
    ASSERT_TRUE(Press(std::string(kX) + "/Market/CloseButton"));
    world.Step(6);
    EXPECT_FALSE(Shown(std::string(kX) + "/Market"));
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.f);
    EXPECT_TRUE(Shown(std::string(kX) + "/HUD"));
    EXPECT_TRUE(Shown("/TouchControls"));
    EXPECT_TRUE(LookEnabled());
    // Closing the market must bring the minimap back to full scale and not merely activate it.
    EXPECT_EQ(PanelScaler::Scale(Find(std::string(kX) + "/Minimap")), 1.f);
}

// The pause menu's settings reach the comfort pages as the main menu's do; the touch layout is laid out on
// the game's own controls with the pause menu out of the way, and the pause comes back as it was.
TEST_F(GameScreenMenuTest, TheSettingsPanelsMoreSettingsReachesTheComfortPagesAndTheTouchLayout)
{
    ASSERT_TRUE(menu);
    // The fixture leaves the settings components out, so they are registered here before the
    // object that uses them is built. That object is a separate root named "Comfort", not the
    // panel of the same name under the canvas.
    RegisterUiSettingsComponents();
    ASSERT_TRUE(world.Build(R"({"name": "Comfort", "components": [
        {"type": "TouchControlsSettings", "m_TouchControls": "/TouchControls"}]})"));
    world.Step();
    const std::string comfort = std::string(kX) + "/Comfort";
    ASSERT_TRUE(Press(std::string(kX) + "/HUD/PauseButton"));
    world.Step(6);
    ASSERT_TRUE(Press(std::string(kX) + "/PauseMenuObj/Pause/SettingsButton"));
    world.Step(6);
    ASSERT_TRUE(Press(std::string(kX) + "/Settings/MoreSettingsButton"));
    EXPECT_TRUE(Shown(comfort + "/ComfortPage"));
    EXPECT_FALSE(Shown(std::string(kX) + "/Settings"));

    ASSERT_TRUE(Press(comfort + "/ComfortPage/FieldOfViewRow/Next"));
    // The default of 0 is passed so that 65 can only come from a value the press really stored.
    EXPECT_EQ(SettingsStore::Get().GetFloat("FieldOfView", 0.f), 65.f);
    EXPECT_EQ(Find(comfort + "/ComfortPage/FieldOfViewRow/FieldOfViewText")->GetComponent<Text>()->GetText(), "65°");
    // The label is kept across both switches to show that the open page is rewritten in place.
    Text* tab = Find(comfort + "/Tabs/ComfortTab/ComfortTabText")->GetComponent<Text>();
    menu->TurkceYap();
    EXPECT_EQ(tab->GetText(), "KONFOR");
    menu->IngilizceYap();
    EXPECT_EQ(tab->GetText(), "COMFORT");
    ASSERT_TRUE(Press(comfort + "/Tabs/ControlsTab"));
    EXPECT_TRUE(Shown(comfort + "/ControlsPage"));
    EXPECT_FALSE(Shown(comfort + "/ComfortPage"));

    ASSERT_TRUE(Press(comfort + "/Tabs/TouchButton"));
    auto* layout = Find("/TouchControls")->GetComponent<TouchLayout>();
    ASSERT_TRUE(layout);
    EXPECT_TRUE(layout->Editing());
    // The pause had hidden the touch controls, but editing needs them on screen, so they are shown
    // while the menu panels step aside.
    EXPECT_TRUE(Shown("/TouchControls"));
    for (const char* hidden : {"/PauseMenuObj", "/Arkaplan", "/Comfort"})
        EXPECT_FALSE(Shown(std::string(kX) + hidden)) << hidden;
    // The editing bar sits at the root of the scene, outside the canvas whose panels are hidden.
    ASSERT_TRUE(Press("/TouchLayoutBar/EditBar/Done"));
    world.Step();
    EXPECT_FALSE(layout->Editing());
    EXPECT_FALSE(Shown("/TouchControls")) << "hidden again, as the pause had it";
    // The controls page was open when editing began, so it has to return, not the comfort page the
    // panel opens with.
    for (const char* shown : {"/PauseMenuObj", "/Arkaplan", "/Comfort/ControlsPage"})
        EXPECT_TRUE(Shown(std::string(kX) + shown)) << shown;
    // Editing must not end the pause, so the clock still runs at a hundredth.
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.01f);

    // Back leaves the comfort panel for the settings it was opened from, one level up and not
    // straight to the game.
    ASSERT_TRUE(Press(comfort + "/Tabs/BackButton"));
    EXPECT_FALSE(Shown(comfort));
    EXPECT_TRUE(Shown(std::string(kX) + "/Settings"));
}

TEST_F(GameScreenMenuTest, ThePausePanelsAchievementsButtonOpensTheServicesPanelWithTheCounters)
{
    ASSERT_TRUE(menu);
    // The counter is set directly to skip seven kills; the panel must read it when the button is
    // pressed.
    menu->BoarCount = 7;
    menu->PauseMenuAc();
    world.Step(6);
    ASSERT_TRUE(Press(std::string(kX) + "/PauseMenuObj/Pause/AchievementsButton"));
    auto* achievements = platform::LocalAchievementService::Of(world.GetEngine());
    ASSERT_TRUE(achievements->IsShowingAchievements());
    // Seven counted boars against a goal of ten read "7/10", which shows that the menu passes its
    // live counter to the service.
    EXPECT_EQ(Find("/Achievements/Window/Row2/Progress")->GetComponent<Text>()->GetText(), "7/10");
}

} // namespace
} // namespace vh::test
