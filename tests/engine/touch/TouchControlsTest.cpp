/*
 * Drives on-screen touch controls with simulated pointer events and reads the result back through
 * the input axes and buttons that a game would use. The fixture builds a canvas scene from JSON,
 * and each test presses, moves or lifts a pointer at canvas coordinates. The world must then be
 * stepped before the input is read. Y grows downwards on the canvas, while dragging up gives
 * positive axis values.
 */
#include "engine/touch/TouchButton.h"
#include "engine/touch/TouchComponents.h"
#include "engine/touch/TouchStick.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace vh::test
{
namespace
{

using namespace engine;

// A 1280 × 720 canvas with a 200-unit stick whose centre is at (200, 500), a jump button at the top right
// and a look area over the right half.
constexpr const char* kControls = R"({"objects": [
  {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
  {"name": "Controls", "components": [{"type": "Canvas", "m_ScaleWithScreenSize": false}], "children": [
    {"name": "Look", "components": [
      {"type": "RectTransform", "m_AnchorMin": [0.5, 0], "m_AnchorMax": [1, 1], "m_SizeDelta": [0, 0]},
      {"type": "Image", "m_Color": "#00000000"}, {"type": "TouchLookArea"}]},
    {"name": "Stick", "components": [
      {"type": "RectTransform", "m_AnchorMin": [0, 0], "m_AnchorMax": [0, 0], "m_Pivot": [0.5, 0.5],
       "m_SizeDelta": [200, 200], "m_AnchoredPosition": [200, 500]},
      {"type": "Image"}, {"type": "TouchStick", "m_DeadZone": 0, "m_Knob": "Knob"}], "children": [
      {"name": "Knob", "components": [{"type": "RectTransform", "m_SizeDelta": [60, 60]},
        {"type": "Image", "m_RaycastTarget": false}]}]},
    {"name": "Jump", "components": [
      {"type": "RectTransform", "m_AnchorMin": [1, 0], "m_AnchorMax": [1, 0], "m_Pivot": [1, 0],
       "m_SizeDelta": [100, 100]},
      {"type": "Image"}, {"type": "TouchButton", "m_Button": "Jump"}]}
  ]}
]})";

class TouchControlsTest : public ::testing::Test
{
protected:
    // The component types are registered before BuildScene because the JSON refers to them by
    // name, and the event system is itself an object of that scene, so it is fetched last. A
    // failed EXPECT does not stop the constructor, so a test can start with events still null.
    TouchControlsTest()
    {
        RegisterUiComponents();
        RegisterTouchComponents();
        Canvas::SetScreenSize({1280, 720});
        EXPECT_TRUE(world.BuildScene(kControls));
        world.Step();
        events = EventSystem::Current();
    }

    TestWorld world;
    EventSystem* events = nullptr;
};

TEST_F(TouchControlsTest, TheStickFollowsTheFingerAndSpringsBack)
{
    // Stops here rather than calling through a null pointer if the scene gave no event system.
    ASSERT_TRUE(events);
    events->SimulatePointerDown({200, 500});
    world.Step();
    EXPECT_EQ(world.Input().GetAxisRaw("Horizontal"), 0.f);
    // Half-way to the right edge and a quarter of the way up: speed follows the distance.
    events->SimulatePointerMove({250, 475});
    world.Step();
    // The stick is 200 units wide, so its radius is 100: (250 - 200) / 100 = 0.5 across and (500 -
    // 475) / 100 = 0.25 up. The dead zone of 0 keeps these ratios unscaled.
    EXPECT_NEAR(world.Input().GetAxisRaw("Horizontal"), 0.5f, 1e-4f);
    EXPECT_NEAR(world.Input().GetAxisRaw("Vertical"), 0.25f, 1e-4f);
    // Far outside, the stick stops at full deflection.
    events->SimulatePointerMove({900, 500});
    world.Step();
    EXPECT_NEAR(world.Input().GetAxisRaw("Horizontal"), 1.f, 1e-4f);
    auto* knob = world.GetScene().Find("Knob")->GetComponent<RectTransform>();
    // The finger is 700 units from the centre, but the knob is held at the radius of 100.
    EXPECT_NEAR(knob->m_AnchoredPosition.x, 100.f, 1e-3f);
    events->SimulatePointerUp({900, 500});
    world.Step();
    EXPECT_EQ(world.Input().GetAxisRaw("Horizontal"), 0.f);
    EXPECT_EQ(knob->m_AnchoredPosition, Vector2(0.f));
}

TEST_F(TouchControlsTest, AButtonIsHeldWhilePressed)
{
    // The button spans x 1180 to 1280 and y 0 to 100, so this is its centre.
    events->SimulatePointerDown({1230, 50});
    world.Step();
    EXPECT_TRUE(world.Input().GetButton("Jump"));
    // No pointer event arrives during these steps, so the button must stay held by itself.
    world.Step(5);
    EXPECT_TRUE(world.Input().GetButton("Jump"));
    events->SimulatePointerUp({1230, 50});
    world.Step();
    EXPECT_FALSE(world.Input().GetButton("Jump"));
    EXPECT_TRUE(world.Input().GetButtonUp("Jump"));
}

TEST_F(TouchControlsTest, DraggingTheLookAreaTurnsOnceByTheDistanceDragged)
{
    events->SimulatePointerDown({900, 300});
    events->SimulatePointerMove({940, 280});
    world.Step(2);
    // The drag is 40 units right and 20 up, and each unit counts 0.1, giving 4 and 2.
    EXPECT_NEAR(world.Input().GetAxis("Mouse X"), 4.f, 1e-4f);
    EXPECT_NEAR(world.Input().GetAxis("Mouse Y"), 2.f, 1e-4f) << "dragging up looks up";
    world.Step();
    EXPECT_EQ(world.Input().GetAxis("Mouse X"), 0.f) << "a still finger does not keep turning";
    events->SimulatePointerUp({940, 280});
}

} // namespace
} // namespace vh::test
