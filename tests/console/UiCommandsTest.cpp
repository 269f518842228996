/*
 * Checks two ways for the console to press UI buttons: tap acts like a touch at the object's place
 * on the screen, while click addresses the button itself. Tap therefore depends on the event
 * system, on visibility and on what lies on top; click ignores covering objects but still respects
 * the button's interactable flag. The fixture builds a canvas, and tests add boxes and click
 * counters to it, then compare both the console's answers and the counts.
 */
#include "ConsoleWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"

#include <gtest/gtest.h>

namespace vh
{
namespace
{

using Lines = std::vector<std::string>;
using engine::GameObject;

// A 1280×720 canvas at scale 1 with an event system, and buttons that count their clicks.
class UiCommandsTest : public ::testing::Test
{
protected:
    UiCommandsTest()
    {
        engine::RegisterUiComponents();
        engine::Canvas::SetScreenSize({1280.f, 720.f});
        canvas = world.Create("Canvas");
        canvas->AddComponent<engine::Canvas>()->m_ScaleWithScreenSize = false;
        events = world.Create("EventSystem")->AddComponent<engine::EventSystem>();
    }

    // Anchors and pivot are all at zero, so x and y place the same corner of the box relative to
    // that corner of its parent, which is the canvas when none is given. A target of false leaves
    // the image unable to take a touch.
    GameObject* Box(const std::string& name, float x, float y, float w, float h, GameObject* parent = nullptr,
                    bool target = true)
    {
        GameObject* go = world.Create(name, parent ? parent : canvas);
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->SetAnchors({0.f, 0.f}, {0.f, 0.f});
        rt->SetPivot({0.f, 0.f});
        rt->SetSizeDelta({w, h});
        rt->SetAnchoredPosition({x, y});
        go->AddComponent<engine::Image>()->SetRaycastTarget(target);
        return go;
    }

    // The listener keeps a reference to clicks, so the counter must outlive any press of the
    // button.
    engine::Button* CountingButton(GameObject* go, int& clicks)
    {
        auto* button = go->AddComponent<engine::Button>();
        button->AddClickListener([&clicks] { ++clicks; });
        return button;
    }

    test::ConsoleWorld world;
    GameObject* canvas = nullptr;
    engine::EventSystem* events = nullptr;
};

TEST_F(UiCommandsTest, TapPressesWhatAFingerWouldHitThere)
{
    int clicks = 0;
    GameObject* button = Box("Close", 100, 100, 80, 40);
    CountingButton(button, clicks);
    // The label covers the whole button but is no raycast target, so the touch lands on the button
    // beneath.
    Box("Label", 0, 0, 80, 40, button, false);

    EXPECT_EQ(world.Play("tap /Canvas/Close\ntap /Canvas/Close/Label\n"),
              (Lines{"> tap /Canvas/Close", "ok", "> tap /Canvas/Close/Label", "ok"}));
    EXPECT_EQ(clicks, 2) << "a label on the button passes the tap to it";
}

TEST_F(UiCommandsTest, TapRefusesWhatThePlayerCouldNotTouch)
{
    int clicks = 0;
    GameObject* under = Box("Under", 100, 100, 80, 40);
    CountingButton(under, clicks);
    // Cover spans 0 to 400 both ways and is created after Under, whose box runs from 100 to 180 by
    // 100 to 140, so it lies over all of it.
    Box("Cover", 0, 0, 400, 400);
    GameObject* hidden = Box("Hidden", 500, 500, 10, 10);
    hidden->SetActive(false);
    Box("Ghost", 600, 100, 10, 10, nullptr, false);

    struct Case
    {
        const char* line;
        const char* error;
    };
    const Case cases[] = {
        {"tap /Canvas/Under", "error: '/Canvas/Under' is covered by '/Canvas/Cover'"},
        {"tap /Canvas/Hidden", "error: '/Canvas/Hidden' is not on the screen"},
        {"tap /Canvas/Ghost", "error: nothing at '/Canvas/Ghost' takes a touch"},
        {"tap /Canvas/Nowhere", "error: no object found at '/Canvas/Nowhere'"},
        {"tap", "error: missing PATH (usage: tap PATH)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(world.Run(c.line), (Lines{c.error})) << c.line;
    EXPECT_EQ(clicks, 0);

    // Cover itself takes touches, so the missing event system is the sole reason for this refusal.
    events->GetGameObject().SetActive(false);
    EXPECT_EQ(world.Run("tap /Canvas/Cover"), (Lines{"error: the scene has no UI event system"}));
}

TEST_F(UiCommandsTest, ClickPressesAButtonThePlayerCouldUse)
{
    int clicks = 0;
    GameObject* go = Box("Ok", 100, 100, 80, 40);
    engine::Button* button = CountingButton(go, clicks);
    Box("Cover", 0, 0, 400, 400);

    EXPECT_EQ(world.Run("click /Canvas/Ok"), (Lines{"ok"})) << "a click does not need to be on top";
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(false);
    EXPECT_EQ(world.Run("click /Canvas/Ok"), (Lines{"error: the button '/Canvas/Ok' cannot be used now"}));
    EXPECT_EQ(world.Run("click /Canvas/Cover"), (Lines{"error: '/Canvas/Cover' is not a button"}));
    EXPECT_EQ(world.Run("click /Canvas/None"), (Lines{"error: no object found at '/Canvas/None'"}));
    EXPECT_EQ(clicks, 1);
}

} // namespace
} // namespace vh
