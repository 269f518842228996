// Where the player puts the on-screen controls: the layout's text, its rules after every edit, the edit
// mode's frames and grips, and the floating stick.
#include "engine/touch/TouchLayout.h"

#include "engine/touch/TouchButton.h"
#include "engine/touch/TouchComponents.h"
#include "engine/touch/TouchStick.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <iterator>
#include <random>

namespace vh::test
{
namespace
{

using namespace engine;

// A 1280 × 720 canvas at scale 1: a 200-unit stick centred at (200, 500), a 100-unit button centred at
// (1100, 600) and another at (1100, 450); the stick's zone over the left half.
constexpr const char* kControls = R"({"objects": [
  {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
  {"name": "Controls", "components": [
    {"type": "Canvas", "m_ScaleWithScreenSize": false},
    {"type": "TouchLayout", "m_StickZone": "Zone", "m_Margin": 10}], "children": [
    {"name": "Zone", "active": false, "components": [
      {"type": "RectTransform", "m_AnchorMin": [0, 0], "m_AnchorMax": [0.5, 1], "m_SizeDelta": [0, 0]},
      {"type": "Image", "m_Color": "#00000000"}, {"type": "TouchStickZone", "m_Stick": "Stick"}]},
    {"name": "Stick", "components": [
      {"type": "RectTransform", "m_AnchorMin": [0, 0], "m_AnchorMax": [0, 0], "m_SizeDelta": [200, 200],
       "m_AnchoredPosition": [200, 500]},
      {"type": "Image"}, {"type": "TouchStick", "m_DeadZone": 0}]},
    {"name": "Jump", "components": [
      {"type": "RectTransform", "m_AnchorMin": [1, 1], "m_AnchorMax": [1, 1], "m_SizeDelta": [100, 100],
       "m_AnchoredPosition": [-180, -120]},
      {"type": "Image"}, {"type": "TouchButton", "m_Button": "Jump"}]},
    {"name": "Crouch", "components": [
      {"type": "RectTransform", "m_AnchorMin": [1, 1], "m_AnchorMax": [1, 1], "m_SizeDelta": [100, 100],
       "m_AnchoredPosition": [-180, -270]},
      {"type": "Image"}, {"type": "TouchButton", "m_Button": "Crouch"}]}
  ]}
]})";

// Every test gets its own world built from kControls, stepped once before the layout and the event
// system are looked up. No test sees the edits of another, except through the static state of
// Canvas.
class TouchLayoutTest : public ::testing::Test
{
protected:
    TouchLayoutTest()
    {
        // The scene text names its components by type, so both families of types are registered
        // before BuildScene reads it.
        RegisterUiComponents();
        RegisterTouchComponents();
        // With m_ScaleWithScreenSize off, one canvas unit is one pixel of this screen, so the
        // authored numbers can be compared directly with ScreenRect.
        Canvas::SetScreenSize({1280, 720});
        built = world.BuildScene(kControls);
        world.Step();
        events = EventSystem::Current();
        layout = world.GetScene().Find("Controls")->GetComponent<TouchLayout>();
    }
    // The insets are static state of Canvas and would outlive the world: the notch one test sets
    // would shift the margins of the tests after it.
    ~TouchLayoutTest() override { Canvas::SetSafeAreaInsets(0, 0, 0, 0); }

    // The search includes inactive objects. The name must belong to an object with a
    // RectTransform, since neither lookup is checked here.
    UiRect Rect(const char* name)
    {
        return world.GetScene().Find(name, true)->GetComponent<RectTransform>()->ScreenRect();
    }

    TestWorld world;
    bool built = false;
    EventSystem* events = nullptr;
    TouchLayout* layout = nullptr;
};

TEST_F(TouchLayoutTest, TheLayoutReadsBackWhatItWritesAndRefusesWhatBreaksItsRules)
{
    ASSERT_TRUE(built);
    const std::string authored = layout->Write();
    // An entry is the name, the anchored position and the width, in scene order. Positions stay
    // relative to the anchor: Jump's -180 -120 from the corner (1280, 720) is a centre at (1100,
    // 600). The zone is no control and is not written.
    EXPECT_EQ(authored, "Stick 200 500 200;Jump -180 -120 100;Crouch -180 -270 100");
    std::string error;
    ASSERT_TRUE(layout->Read("Stick 300 400 180;Crouch -300 -270 90", error)) << error;
    EXPECT_EQ(layout->Write(), "Stick 300 400 180;Jump -180 -120 100;Crouch -300 -270 90") << "Jump as authored";
    struct Case
    {
        const char* text;
        const char* why;
    };
    // Each text breaks one rule, and the error must name it. 1e39 is too large for a float and
    // counts as malformed, while 99999999 is a good number that only the range check refuses. The
    // last entry puts Jump exactly on Crouch's authored place.
    const Case refused[] = {
        {"Stick 300 400", "is not NAME X Y WIDTH"},
        {"Stick 300 400 180 7", "is not NAME X Y WIDTH"},
        {"Stick x 400 180", "is not NAME X Y WIDTH"},
        {"Stick nan 400 180", "is not NAME X Y WIDTH"},
        {"Stick 1e39 400 180", "is not NAME X Y WIDTH"},
        {"Fly 300 400 180", "there is no control 'Fly'"},
        {"Stick 300 400 180;Stick 310 400 180", "'Stick' is given twice"},
        {"Stick 300 400 10", "outside the sizes"},
        {"Stick 300 400 5000", "outside the sizes"},
        {"Stick 300 99999999 180", "outside the sizes"},
        {"Jump -180 -270 100", "'Jump' overlaps 'Crouch'"},
    };
    for (const Case& c : refused)
    {
        error.clear();
        EXPECT_FALSE(layout->Read(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.text << ": " << error;
        // The successful read above had moved Stick and Crouch, so a refused text does not keep
        // the layout it found: everything returns to the authored places.
        EXPECT_EQ(layout->Write(), authored) << c.text << " leaves the authored layout";
    }
    EXPECT_TRUE(layout->Read("Stick 20 500 200", error)) << error;
    // Centred at 20 and 200 wide, the stick would start at x = -80. It is pushed right to the
    // margin of 10, and the read still succeeds.
    EXPECT_FLOAT_EQ(Rect("Stick").x, 10.f) << "past the margin (a larger screen's layout): moved inside";
    // The stick would cover x 1050 to 1250 and y 450 to 650, across Jump at 1050 to 1150 by 550 to
    // 650. Unlike a place past the margin, an overlap refuses the whole text.
    EXPECT_FALSE(layout->Read("Stick 1150 550 200", error)) << "moved inside, it lands on Jump";
    EXPECT_NE(error.find("overlaps"), std::string::npos) << error;
    EXPECT_TRUE(layout->Read("", error)) << "nothing given: all authored";
    // Extra blanks between the fields and an empty entry after the last semicolon are accepted.
    EXPECT_TRUE(layout->Read(" Stick  200 500 200 ; ", error)) << error;
}

TEST_F(TouchLayoutTest, AMoveStopsAtTheSafeAreaAndSlidesAlongWhatItMeets)
{
    ASSERT_TRUE(built);
    // The left edge starts at 100, so the full move would end at -400. A move that is cut short
    // still returns true.
    EXPECT_TRUE(layout->Move("Stick", {-500.f, 0.f}));
    EXPECT_FLOAT_EQ(Rect("Stick").x, 10.f) << "the margin from the left edge";
    Canvas::SetSafeAreaInsets(60.f, 0.f, 0.f, 0.f);
    // The control is checked after Fit, which brings it inside the new area: 60 of inset plus the
    // margin of 10 gives 70.
    layout->Fit();
    EXPECT_FLOAT_EQ(Rect("Stick").x, 70.f) << "a notch moves the safe area";
    // Straight up into Crouch from below: Jump stops touching it.
    EXPECT_TRUE(layout->Move("Jump", {0.f, -200.f}));
    // Jump's top is at 550 and Crouch's bottom at 500, so only 50 of the 200 units are free.
    // Touching edges do not count as an overlap.
    EXPECT_NEAR(Rect("Jump").y, Rect("Crouch").Max().y, 0.01f);
    EXPECT_TRUE(Rect("Jump").Intersect(Rect("Crouch")).Empty());
    // Diagonally into Crouch: the sideways part still goes.
    const float before = Rect("Jump").x;
    EXPECT_TRUE(layout->Move("Jump", {-300.f, -50.f}));
    // Only x is checked: the test leaves open whether the upward part goes through once Jump has
    // slid clear of Crouch.
    EXPECT_FLOAT_EQ(Rect("Jump").x, before - 300.f);
    // An unknown name and an offset that is not a number are both reported as false.
    EXPECT_FALSE(layout->Move("Nope", {1.f, 1.f}));
    EXPECT_FALSE(layout->Move("Jump", {NAN, 0.f}));
}

TEST_F(TouchLayoutTest, AResizeStopsShortOfItsNeighbourAndTheSizeLimits)
{
    ASSERT_TRUE(built);
    EXPECT_TRUE(layout->Resize("Jump", 400.f));
    // The centre stays at (1100, 600) while the size changes. A width of 200 puts the top edge at
    // 500, right on Crouch's bottom edge, so the requested 400 is cut there.
    EXPECT_NEAR(Rect("Jump").width, 200.f, 0.05f) << "Crouch is 50 away above: it grows by 50 each way";
    EXPECT_TRUE(Rect("Jump").Intersect(Rect("Crouch")).Empty());
    EXPECT_TRUE(layout->Resize("Crouch", 1.f));
    EXPECT_FLOAT_EQ(Rect("Crouch").width, layout->m_MinSize);
    EXPECT_TRUE(layout->Valid());
}

TEST_F(TouchLayoutTest, TheEditModeMovesAControlByItsFrameAndPressesNothing)
{
    ASSERT_TRUE(built && events);
    layout->BeginEdit({});
    world.Step();
    // The stick's own component is off during the edit, so a drag on it cannot steer the game.
    EXPECT_FALSE(world.GetScene().Find("Stick")->GetComponent<TouchStick>()->Enabled());
    const UiRect before = Rect("Jump");
    // The drag starts at the middle of the button, where a press outside the edit mode would push
    // Jump. Its way 200 to the left is free of other controls.
    events->SimulateDrag(before.Center(), before.Center() + Vector2(-200.f, 0.f));
    world.Step();
    EXPECT_NEAR(Rect("Jump").x, before.x - 200.f, 0.5f);
    EXPECT_FALSE(world.Input().GetButton("Jump")) << "the drag pressed nothing";
    // The corner grip resizes.
    const UiRect grip = world.GetScene().Find("Grip")->GetComponent<RectTransform>()->ScreenRect();
    events->SimulateDrag(grip.Center(), grip.Center() + Vector2(20.f, 20.f));
    world.Step();
    EXPECT_GT(Rect("Stick").width, 200.f);
    int ended = 0;
    layout->EditEnded().AddListener([&] { ++ended; });
    layout->EndEdit();
    world.Step();
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(world.GetScene().Find("Stick")->GetComponent<TouchStick>()->Enabled());
    // The search includes inactive objects, so frames that were merely hidden would fail here.
    EXPECT_FALSE(world.GetScene().Find("EditFrame", true)) << "the frames are gone";
}

TEST_F(TouchLayoutTest, AFloatingStickComesToTheThumbAndGoesBackWhenItLifts)
{
    ASSERT_TRUE(built && events);
    layout->SetFloatingStick(true);
    world.Step();
    // The point is in the left half but outside the resting stick, which covers x 100 to 300 and y
    // 400 to 600, so the zone has to take the press.
    events->SimulatePointerDown({400.f, 200.f});
    world.Step();
    EXPECT_EQ(Rect("Stick").Center(), Vector2(400.f, 200.f));
    EXPECT_EQ(world.Input().GetAxisRaw("Horizontal"), 0.f) << "it starts at rest under the thumb";
    events->SimulatePointerMove({450.f, 200.f});
    world.Step();
    // The thumb is 50 from where it landed and the stick's radius is 100, which gives 0.5. The
    // dead zone of 0 keeps the value from being rescaled.
    EXPECT_NEAR(world.Input().GetAxisRaw("Horizontal"), 0.5f, 1e-4f);
    events->SimulatePointerUp({450.f, 200.f});
    world.Step();
    EXPECT_EQ(Rect("Stick").Center(), Vector2(200.f, 500.f));
    // Near the top edge the whole stick stays on the screen.
    events->SimulatePointerDown({300.f, 30.f});
    world.Step();
    // Centred at y = 30, a stick 200 high would begin at -70. It is held at the edge itself; the
    // layout's margin of 10 does not apply to a floating stick.
    EXPECT_FLOAT_EQ(Rect("Stick").y, 0.f);
    events->SimulatePointerUp({300.f, 30.f});
    layout->SetFloatingStick(false);
    world.Step();
    EXPECT_FALSE(world.GetScene().Find("Zone", true)->ActiveSelf()) << "fixed: no zone";
}

// Whatever a damaged or edited store holds, reading it leaves a layout that keeps the rules.
TEST_F(TouchLayoutTest, JunkNeverBreaksTheLayout)
{
    ASSERT_TRUE(built);
    // Names, separators, odd numbers and one complete entry are mixed so that some texts fail
    // early and others get as far as the range and overlap rules.
    const char* pieces[] = {"Stick",
                            "Jump",
                            "Crouch",
                            "Fly",
                            " ",
                            ";",
                            ";;",
                            "0",
                            "-180",
                            "300",
                            "1e38",
                            "-1e38",
                            "nan",
                            "inf",
                            "64",
                            "320",
                            "100",
                            "x",
                            "\t",
                            "-0",
                            "2.5",
                            "999999",
                            "Stick 200 500 200"};
    // The fixed seed makes a failing round come back on the next run.
    std::mt19937 random(7);
    // The layout is not reset between rounds, so each read starts from whatever the one before
    // left behind.
    for (int round = 0; round < 3000; ++round)
    {
        std::string text;
        const int count = static_cast<int>(random() % 14);
        for (int i = 0; i < count; ++i)
            text += std::string(pieces[random() % std::size(pieces)]) + (random() % 3 ? " " : "");
        std::string error;
        const bool read = layout->Read(text, error);
        std::string why;
        // The rules must hold whether the text was accepted or refused.
        ASSERT_TRUE(layout->Valid(&why)) << "\"" << text << "\" read " << read << ": " << why;
        // The error is filled exactly when the read fails, so a caller can rely on either one.
        ASSERT_EQ(read, error.empty()) << text;
    }
}

} // namespace
} // namespace vh::test
