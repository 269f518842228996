// The HUD's scale and the text size on a small screen of their own: pieces grow about their anchors, stop
// short of the controls and the screen's edge, and the feed and the inspector texts take the text size.
#include "ui/settings/HudScale.h"

#include "engine/core/GameObject.h"
#include "engine/touch/TouchComponents.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "persistence/GameStores.h"
#include "support/TestWorld.h"
#include "ui/settings/ComfortSettings.h"
#include "ui/settings/UiSettingsComponents.h"

#include <gtest/gtest.h>

namespace vh::test
{
namespace
{

// Builds one small scene whose sizes are round numbers, so each expected scale can be worked out
// by hand. Set() stores a comfort setting and applies it to the scene; ScaleOf() then asks the
// component which scale a piece got, and Rect() where the piece lies on the screen.
class HudScaleTest : public ::testing::Test
{
protected:
    HudScaleTest()
    {
        engine::RegisterUiComponents();
        engine::RegisterTouchComponents();
        RegisterUiSettingsComponents();
        GameStores::UseMemory();
        // 1000 x 500 units on a 1000 x 500 screen: a feed in the bottom left, 200 wide, 100 from the left
        // edge; a button 60 wide at 400 from the left, level with it; a label in a box.
        built = world.BuildScene(R"({"objects": [
          {"name": "GUI", "components": [{"type": "Canvas", "m_ScaleWithScreenSize": false}], "children": [
            {"name": "x", "components": [{"type": "RectTransform", "m_AnchorMin": [0, 0], "m_AnchorMax": [1, 1],
                                           "m_SizeDelta": [0, 0]}], "children": [
              {"name": "Feed", "components": [{"type": "RectTransform", "m_AnchorMin": [0, 1], "m_AnchorMax": [0, 1],
                 "m_Pivot": [0, 1], "m_SizeDelta": [200, 100], "m_AnchoredPosition": [100, -20]}]},
              {"name": "Corner", "components": [{"type": "RectTransform", "m_AnchorMin": [1, 0], "m_AnchorMax": [1, 0],
                 "m_Pivot": [1, 0], "m_SizeDelta": [100, 100], "m_AnchoredPosition": [-10, 10]}]},
              {"name": "Windows", "components": [{"type": "RectTransform", "m_AnchorMin": [0, 0], "m_AnchorMax": [1, 1],
                 "m_SizeDelta": [0, 0]}], "children": [
                {"name": "Window", "components": [{"type": "RectTransform", "m_AnchorMin": [0, 0], "m_AnchorMax": [0, 0],
                   "m_Pivot": [0, 0], "m_SizeDelta": [300, 200], "m_AnchoredPosition": [10, 10]}], "children": [
                  {"name": "Label", "components": [{"type": "RectTransform", "m_SizeDelta": [200, 30]},
                     {"type": "Text", "m_Text": "Stone Hatchet", "m_FontSize": 12}]}]}]}]}]},
          {"name": "Controls", "components": [{"type": "Canvas", "m_ScaleWithScreenSize": false}], "children": [
            {"name": "Button", "components": [{"type": "RectTransform", "m_AnchorMin": [0, 1], "m_AnchorMax": [0, 1],
               "m_Pivot": [0, 1], "m_SizeDelta": [60, 60], "m_AnchoredPosition": [400, -20]},
               {"type": "Image"}, {"type": "TouchButton"}]}]},
          {"name": "Comfort", "components": [{"type": "HudScale", "m_Hud": "/GUI/x", "m_Windows": "/GUI/x/Windows",
             "m_Feed": "/GUI/x/Feed", "m_Texts": ["/GUI/x/Windows/Window/Label"], "m_KeepClearOf": "/Controls"}]}]})");
        // The screen size is static and has to be set before the first step, which lays the scene
        // out and starts the component. The result of building is kept in a field because ASSERT
        // cannot be used in a constructor.
        engine::Canvas::SetScreenSize({1000.f, 500.f});
        world.Step();
        hud = world.GetScene().Find("Comfort")->GetComponent<HudScale>();
    }
    ~HudScaleTest() override
    {
        // Puts the size back for the tests of other fixtures in the same process.
        engine::Canvas::SetScreenSize({1280.f, 720.f});
        GameStores::Close();
    }

    // Both halves are needed: the first writes the store, the second tells the scene. The value
    // has to be one the row accepts, or the reason is printed.
    void Set(const char* key, const char* value)
    {
        std::string why;
        ASSERT_TRUE(ComfortSettings::Set(*ComfortSettings::Find(key), value, why)) << why;
        ComfortSettings::ApplyTo(world.GetScene());
    }
    float ScaleOf(const char* path) { return hud->ScaleOf(*world.GetScene().FindByPath(path)); }
    engine::UiRect Rect(const char* path)
    {
        return world.GetScene().FindByPath(path)->GetComponent<engine::RectTransform>()->ScreenRect();
    }

    TestWorld world;
    bool built = false;
    HudScale* hud = nullptr;
};

TEST_F(HudScaleTest, APieceGrowsAboutItsAnchorUntilItWouldCoverAControl)
{
    ASSERT_TRUE(built);
    Set("HudScale", "1.5");
    // The corner piece has the room: its gaps to the top-right corner grow with it.
    EXPECT_FLOAT_EQ(ScaleOf("/GUI/x/Corner"), 1.5f);
    // The gap of 10 becomes 15 and the side of 100 becomes 150, so the left edge lies at 1000 - 15
    // - 150 = 835.
    EXPECT_EQ(Rect("/GUI/x/Corner"), engine::UiRect(1000.f - 15.f - 150.f, 15.f, 150.f, 150.f));
    // The feed reaches x = 100 k + 200 k: from 1.35 on it would cover the button at 400.
    EXPECT_FLOAT_EQ(ScaleOf("/GUI/x/Feed"), 1.3f);
    // At 1.3 the feed ends at 130 + 260 = 390, ten short of the button; the next step of 0.05
    // would end at 405.
    EXPECT_TRUE(Rect("/GUI/x/Feed").Intersect(Rect("/Controls/Button")).Empty());
    EXPECT_FLOAT_EQ(ScaleOf("/GUI/x/Windows/Window"), 1.f) << "windows never grow";

    // At the full 1.5 the feed ends at 450, well short of the button's new place at 800.
    world.GetScene()
        .FindByPath("/Controls/Button")
        ->GetComponent<engine::RectTransform>()
        ->SetAnchoredPosition({800.f, -20.f});
    // A step is enough, with no new ApplyTo: the room is looked at again as the scene runs, so
    // controls that the player or the layout moves are followed.
    world.Step();
    EXPECT_FLOAT_EQ(ScaleOf("/GUI/x/Feed"), 1.5f) << "a control moved away: the feed takes the room";
    // The button at 800 now lies outside the screen, so the limit found is the screen's edge
    // alone: 390 fits into 400 and 405 does not.
    engine::Canvas::SetScreenSize({400.f, 500.f});
    world.Step();
    EXPECT_FLOAT_EQ(ScaleOf("/GUI/x/Feed"), 1.3f) << "a narrow screen: from 1.35 on it would pass the edge at 400";
}

TEST_F(HudScaleTest, TheFeedTakesTheTextSizeOnTopOfTheHudAndTheInspectorTextsGrowWhereTheyFit)
{
    ASSERT_TRUE(built);
    // Out of the way, or the feed would stop at 1.3 and the product of the two settings could not
    // be seen.
    world.GetScene()
        .FindByPath("/Controls/Button")
        ->GetComponent<engine::RectTransform>()
        ->SetAnchoredPosition({900.f, -20.f});
    world.Step();
    Set("TextSize", "1.5");
    // The HUD is still at 100 %, so the whole 1.5 comes from the text size.
    EXPECT_FLOAT_EQ(ScaleOf("/GUI/x/Feed"), 1.5f);
    auto* label = world.GetScene().FindByPath("/GUI/x/Windows/Window/Label")->GetComponent<engine::Text>();
    // 12 x 1.5 = 18, worked out from the authored size.
    EXPECT_EQ(label->m_FontSize, 18);
    // Lets a text that is too long for its box at 18 shrink again, down to the 12 it was authored
    // with, instead of being cut off.
    EXPECT_TRUE(label->m_BestFit);
    EXPECT_EQ(label->m_MinFontSize, 12) << "never below the authored size";
    Set("HudScale", "0.75");
    EXPECT_FLOAT_EQ(ScaleOf("/GUI/x/Feed"), 1.125f) << "0.75 x 1.5";
    // The same window stayed at 1 when the HUD was set to 1.5, so its scale follows the setting
    // downwards but is held at 1 upwards.
    EXPECT_FLOAT_EQ(ScaleOf("/GUI/x/Windows/Window"), 0.75f) << "windows shrink with the HUD";
    Set("TextSize", "0.75");
    // 12 x 0.75 = 9. Taking the current 18 as the base would give 13.5, so the authored size has
    // to be remembered across changes.
    EXPECT_EQ(label->m_FontSize, 9);
    EXPECT_FALSE(label->m_BestFit) << "as authored";
}

} // namespace
} // namespace vh::test
