/*
 * Drives SdlInputDevices with hand-made SDL events and reads the outcome from the world's input
 * system. Events go in through HandleEvent and are gathered until Frame closes them with EndEvents
 * and steps the world; after that the axes, buttons, keys and touches can be read. Presses taken
 * with TakePress are the exception, as they can be read straight after the event. State such as
 * held keys and finger ids carries over from frame to frame within a test, so the order of events
 * matters.
 */
#include "engine/input/SdlInputDevices.h"

#include "engine/input/InputBindings.h"
#include "engine/input/InputSystem.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace vh::test
{
namespace
{

using namespace engine;

// Small bindings with one entry for each path under test. "Vertical" and "Scroll" both ask for
// inversion, yet the tests expect W to give +1 and an upward wheel to stay positive, so the flag
// must not reach keys or the wheel. "Attack" has no key, which leaves the mouse button as its
// source in these tests.
constexpr const char* kBindings = R"({
  "axes": [
    {"name": "Vertical", "negative": ["S"], "positive": ["W", "Up"], "gamepadAxis": "lefty", "invert": true},
    {"name": "Mouse X", "mouse": "x", "mouseScale": 0.1},
    {"name": "Scroll", "mouse": "wheel", "mouseScale": 1, "invert": true}
  ],
  "buttons": [
    {"name": "Jump", "keys": ["Space"], "gamepad": "a"},
    {"name": "Attack", "mouse": "left", "gamepad": "righttrigger"}
  ]
})";

// Each test gets its own world and devices, so no held key or finger leaks from one test into
// another.
class SdlInputDevicesTest : public ::testing::Test
{
protected:
    SdlInputDevicesTest()
    {
        InputBindings bindings;
        bindings.Parse(kBindings, "test bindings");
        devices = std::make_unique<SdlInputDevices>(world.Input(), std::move(bindings));
    }

    // Value-initialising the event zeroes the fields that are not set here, so the devices never
    // read leftovers from the union.
    void Key(SDL_Scancode code, bool down)
    {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = code;
        devices->HandleEvent(e);
    }
    // SDL gives finger positions as fractions of the window, from 0 to 1. Frame supplies a size of
    // 1000 by 500, so a finger at (0.5, 0.5) ends up at (500, 250).
    void Finger(Uint32 type, SDL_FingerID id, float x, float y)
    {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        devices->HandleEvent(e);
    }
    // The events so far make one frame.
    void Frame()
    {
        // EndEvents has to come before Step: it closes the events gathered so far, and the step
        // then makes them the frame that the tests read.
        devices->EndEvents(1.f / 60.f, 1000, 500);
        world.Step();
    }

    // Declared before the devices because they are built on this world's input system. Members are
    // destroyed in reverse order, so the devices go first and never outlive it.
    TestWorld world;
    std::unique_ptr<SdlInputDevices> devices;
};

TEST_F(SdlInputDevicesTest, KeysDriveTheirAxesButtonsAndKeyCodes)
{
    Key(SDL_SCANCODE_W, true);
    Key(SDL_SCANCODE_SPACE, true);
    Frame();
    EXPECT_EQ(world.Input().GetAxisRaw("Vertical"), 1.f);
    EXPECT_TRUE(world.Input().GetButtonDown("Jump"));
    EXPECT_TRUE(world.Input().GetKey(KeyCode::W));
    EXPECT_TRUE(world.Input().GetKey(KeyCode::Space));
    // W is still down from the first frame, so S adds -1 to its +1 and the axis reads 0. Once W is
    // released below, S alone leaves -1.
    Key(SDL_SCANCODE_S, true);
    Frame();
    EXPECT_EQ(world.Input().GetAxisRaw("Vertical"), 0.f) << "both directions held cancel out";
    Key(SDL_SCANCODE_W, false);
    Key(SDL_SCANCODE_SPACE, false);
    Frame();
    EXPECT_EQ(world.Input().GetAxisRaw("Vertical"), -1.f);
    EXPECT_TRUE(world.Input().GetButtonUp("Jump"));
}

// A key pressed and let go again before the frame reads it must still count as one press.
TEST_F(SdlInputDevicesTest, ATapBetweenTwoFramesIsStillAPress)
{
    Key(SDL_SCANCODE_SPACE, true);
    Key(SDL_SCANCODE_SPACE, false);
    Frame();
    EXPECT_TRUE(world.Input().GetButtonDown("Jump"));
    EXPECT_TRUE(world.Input().GetKeyDown(KeyCode::Space));
    // The release that was held back takes effect in this second frame, so the button must not
    // stay stuck down.
    Frame();
    EXPECT_FALSE(world.Input().GetButton("Jump"));
}

TEST_F(SdlInputDevicesTest, TheMouseMovesThePointerUntilItIsLocked)
{
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 300;
    move.motion.y = 200;
    // With the scale of 0.1 this movement would turn the "Mouse X" axis to 2.5 if it counted. It
    // has to read 0 because the pointer is not locked.
    move.motion.xrel = 25;
    devices->HandleEvent(move);
    Frame();
    EXPECT_EQ(world.Input().PointerPosition(), Vector2(300, 200));
    EXPECT_EQ(world.Input().GetAxisRaw("Mouse X"), 0.f) << "a free pointer does not look around";

    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = 310;
    click.button.y = 210;
    devices->HandleEvent(click);
    Frame();
    EXPECT_TRUE(world.Input().GetButton("Attack"));
    EXPECT_TRUE(world.Input().GetKey(KeyCode::Mouse0));

    // Mouse events SDL makes up from touches are not the mouse.
    SDL_Event fake = move;
    // The copied event differs from a real movement in its source id and x. The pointer must stay
    // at 310, where the click put it, and not jump to 5.
    fake.motion.which = SDL_TOUCH_MOUSEID;
    fake.motion.x = 5;
    devices->HandleEvent(fake);
    Frame();
    EXPECT_EQ(world.Input().PointerPosition().x, 310.f);
}

// The wheel's "up" is up whichever way the platform scrolls, and touches scrolling a view are not the wheel.
TEST_F(SdlInputDevicesTest, TheWheelScrollsOneFrameAndIsNeverInverted)
{
    struct Case
    {
        Sint32 y;
        Uint32 direction;
        Uint32 which;
        float scroll;
    };
    // The middle row has the same y of 2 as the first but a flipped direction, so it must come out
    // as -2. The last row is marked as coming from touch and must give 0.
    for (const Case c : {Case{2, SDL_MOUSEWHEEL_NORMAL, 0, 2.f}, Case{2, SDL_MOUSEWHEEL_FLIPPED, 0, -2.f},
                         Case{2, SDL_MOUSEWHEEL_NORMAL, SDL_TOUCH_MOUSEID, 0.f}})
    {
        SDL_Event wheel{};
        wheel.type = SDL_MOUSEWHEEL;
        wheel.wheel.y = c.y;
        wheel.wheel.direction = c.direction;
        wheel.wheel.which = c.which;
        devices->HandleEvent(wheel);
        Frame();
        EXPECT_EQ(world.Input().GetAxisRaw("Scroll"), c.scroll) << c.direction << " " << c.which;
        // No wheel event arrives before this frame. A wheel turn is a movement and not a held
        // state, so the axis falls back to 0 by itself.
        Frame();
        EXPECT_EQ(world.Input().GetAxisRaw("Scroll"), 0.f);
    }
}

TEST_F(SdlInputDevicesTest, WithoutAPlatformLockThePointerStaysFree)
{
    // No video system in a test: the lock is refused, and the kit hears so.
    world.Input().SetPointerLocked(true);
    // The request alone changes nothing on the platform; this call tries to carry it out and, on
    // refusal, clears the locked state in the input system.
    devices->ApplyPointerState();
    EXPECT_FALSE(world.Input().PointerLocked());
}

TEST_F(SdlInputDevicesTest, FingersKeepSmallIdsFromDownToUp)
{
    // SDL's finger ids can be any number, here 901 and 77. The devices map them to the lowest free
    // small ids in order of arrival, so 901 becomes 0 and 77 becomes 1.
    Finger(SDL_FINGERDOWN, 901, 0.5f, 0.5f);
    Finger(SDL_FINGERDOWN, 77, 0.1f, 0.2f);
    Frame();
    ASSERT_EQ(world.Input().Touches().size(), 2u);
    // Picks the touch by its id, so the test does not depend on the order of the list.
    const Touch& first =
        world.Input().Touches()[0].fingerId == 0 ? world.Input().Touches()[0] : world.Input().Touches()[1];
    EXPECT_EQ(first.phase, TouchPhase::Began);
    EXPECT_EQ(first.position, Vector2(500, 250));

    Finger(SDL_FINGERMOTION, 901, 0.6f, 0.5f);
    Finger(SDL_FINGERUP, 77, 0.1f, 0.2f);
    Frame();
    for (const Touch& t : world.Input().Touches())
        EXPECT_EQ(t.phase, t.fingerId == 0 ? TouchPhase::Moved : TouchPhase::Ended);
    // An ended touch is listed for the one frame that reports its end. Only finger 901, still
    // down, remains after this.
    Frame();
    ASSERT_EQ(world.Input().Touches().size(), 1u);

    // The freed id goes to the next finger.
    Finger(SDL_FINGERDOWN, 5, 0.9f, 0.9f);
    Frame();
    bool reused = false;
    for (const Touch& t : world.Input().Touches())
        reused = reused || (t.fingerId == 1 && t.phase == TouchPhase::Began);
    EXPECT_TRUE(reused);
}

TEST_F(SdlInputDevicesTest, ATouchShorterThanAFrameBeginsAndThenEnds)
{
    // Both events fall in one frame, but a touch can show only one phase per frame. Began is
    // reported first and Ended waits for the next frame, so a reader sees both; a third frame then
    // finds the list empty.
    Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f);
    Finger(SDL_FINGERUP, 3, 0.5f, 0.5f);
    Frame();
    ASSERT_EQ(world.Input().Touches().size(), 1u);
    EXPECT_EQ(world.Input().Touches()[0].phase, TouchPhase::Began);
    Frame();
    ASSERT_EQ(world.Input().Touches().size(), 1u);
    EXPECT_EQ(world.Input().Touches()[0].phase, TouchPhase::Ended);
    Frame();
    EXPECT_TRUE(world.Input().Touches().empty());
}

TEST_F(SdlInputDevicesTest, LosingFocusLetsGoOfEverything)
{
    Key(SDL_SCANCODE_W, true);
    Frame();
    ASSERT_EQ(world.Input().GetAxisRaw("Vertical"), 1.f);
    // No key-up is sent for W, since a window without focus may never receive one. Losing focus
    // must itself release the key, or the axis would stay at 1.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    devices->HandleEvent(focus);
    Frame();
    EXPECT_EQ(world.Input().GetAxisRaw("Vertical"), 0.f);
    EXPECT_FALSE(world.Input().GetKey(KeyCode::W));
}

// The game changes the bindings while the devices run (the player's own keys): the next frame follows them.
TEST_F(SdlInputDevicesTest, TheBindingsInForceHoldFromTheNextFrame)
{
    // This is a copy, so editing it has no effect until SetBindings hands it back.
    InputBindings changed = world.Input().Bindings();
    changed.FindButton("Jump")->keys = {SDL_SCANCODE_K};
    world.Input().SetBindings(changed);
    Key(SDL_SCANCODE_SPACE, true);
    Frame();
    EXPECT_FALSE(world.Input().GetButton("Jump"));
    Key(SDL_SCANCODE_K, true);
    Frame();
    EXPECT_TRUE(world.Input().GetButtonDown("Jump"));
    // Both keys are down at this point. Releasing K while the default bindings return must leave
    // "Jump" held, which works only if the devices kept track of Space while nothing was bound to
    // it.
    world.Input().SetBindings(world.Input().DefaultBindings());
    Key(SDL_SCANCODE_K, false);
    Frame();
    EXPECT_TRUE(world.Input().GetButton("Jump")) << "back to the defaults: Space, still held";
}

TEST_F(SdlInputDevicesTest, EveryPressIsReportedByNameBoundOrNot)
{
    DevicePress press;
    EXPECT_FALSE(world.Input().TakePress(press));
    // F7 is not in the test bindings. No frame is run either: the press is available as soon as
    // the event is handled, and taking it removes it.
    Key(SDL_SCANCODE_F7, true);
    EXPECT_TRUE(world.Input().TakePress(press));
    EXPECT_FALSE(press.gamepad);
    EXPECT_EQ(press.name, "F7");
    EXPECT_FALSE(world.Input().TakePress(press)) << "taken once";
    SDL_Event mouse{};
    mouse.type = SDL_MOUSEBUTTONDOWN;
    mouse.button.button = SDL_BUTTON_RIGHT;
    devices->HandleEvent(mouse);
    ASSERT_TRUE(world.Input().TakePress(press));
    EXPECT_EQ(press.name, "Mouse Right");
    SDL_Event pad{};
    pad.type = SDL_CONTROLLERBUTTONDOWN;
    pad.cbutton.button = SDL_CONTROLLER_BUTTON_Y;
    devices->HandleEvent(pad);
    ASSERT_TRUE(world.Input().TakePress(press));
    EXPECT_TRUE(press.gamepad);
    EXPECT_EQ(press.name, "y");
    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.axis = SDL_CONTROLLER_AXIS_RIGHTX;
    // A stick has to travel far enough to count as a press and must come back before it can count
    // again. 8000 is too small, 30000 is a press, 32000 is the same press still held, 2000 lets
    // go, and -30000 is a new press in the other direction under the same name.
    for (const Sint16 value : {8000, 30000, 32000, 2000, -30000})
    {
        axis.caxis.value = value;
        devices->HandleEvent(axis);
        const bool reported = world.Input().TakePress(press);
        EXPECT_EQ(reported, value == 30000 || value == -30000) << value;
        if (reported)
        {
            EXPECT_EQ(press.name, "rightx");
        }
    }
}

} // namespace
} // namespace vh::test
