/*
 * Checks that console commands reach the game as input: buttons, axes, keys and the pointer. A
 * probe component samples the static Input calls in its Update while a script plays, and the tests
 * count the sampled frames, since durations in game time turn into whole frames of 1/60 s. Other
 * tests use Run for a single line and step the world before reading the input state, because a
 * command's effect is looked at one frame later.
 */
#include "ConsoleWorld.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"

#include <gtest/gtest.h>

namespace vh
{
namespace
{

using Lines = std::vector<std::string>;

// What the game saw of the input, frame by frame.
class InputProbe : public engine::Component
{
public:
    struct Frame
    {
        std::uint64_t frame = 0;
        bool jumpDown = false;
        bool jumpHeld = false;
        bool jumpUp = false;
        float vertical = 0.f;
    };
    std::vector<Frame> frames;

    // Update adds one entry a frame, so counting entries counts frames, and a button edge that
    // lasts one frame is counted once.
    void Update() override
    {
        using engine::Input;
        frames.push_back({engine::Time::Frame(), Input::GetButtonDown("Jump"), Input::GetButton("Jump"),
                          Input::GetButtonUp("Jump"), Input::GetAxisRaw("Vertical")});
    }

    // Takes a pointer to member, so the same loop serves jumpDown, jumpHeld and jumpUp.
    int Count(bool Frame::*field) const
    {
        int n = 0;
        for (const Frame& f : frames)
            n += f.*field ? 1 : 0;
        return n;
    }
};

class InputCommandsTest : public ::testing::Test
{
protected:
    InputCommandsTest() { probe = world.Create("Probe")->AddComponent<InputProbe>(); }

    test::ConsoleWorld world;
    InputProbe* probe = nullptr;
};

TEST_F(InputCommandsTest, TwoPressesInARowAreTwoPresses)
{
    // The button has to be up for a frame between the two commands. Without that gap the presses
    // would merge into one long hold with a single down and a single up.
    world.Play("press Jump\npress Jump\n");
    EXPECT_EQ(probe->Count(&InputProbe::Frame::jumpDown), 2);
    EXPECT_EQ(probe->Count(&InputProbe::Frame::jumpUp), 2);
    EXPECT_EQ(probe->Count(&InputProbe::Frame::jumpHeld), 2) << "each press is down for exactly one frame";
}

TEST_F(InputCommandsTest, HoldKeepsAButtonDownForItsGameTime)
{
    // At 1/60 s a frame, 0.5 s is 30 held frames. The second command runs only once the hold is
    // over, so the release falls within the recorded frames.
    const Lines out = world.Play("hold Jump 0.5\nprint time\n");
    EXPECT_EQ(probe->Count(&InputProbe::Frame::jumpHeld), 30);
    EXPECT_EQ(probe->Count(&InputProbe::Frame::jumpDown), 1);
    EXPECT_EQ(probe->Count(&InputProbe::Frame::jumpUp), 1);
    EXPECT_FALSE(world.Input().GetButton("Jump")) << "released before the next command ran";

    // Drops the 30 frames of the first hold, so the next count covers the zero-second hold alone.
    probe->frames.clear();
    world.Play("hold Jump 0\n");
    EXPECT_EQ(probe->Count(&InputProbe::Frame::jumpHeld), 1) << "a hold lasts at least one frame";
}

TEST_F(InputCommandsTest, AnAxisWithSecondsGoesBackToRest)
{
    world.Play("axis Vertical 1 0.25\n");
    int pushed = 0;
    for (const auto& f : probe->frames)
        pushed += f.vertical == 1.f ? 1 : 0;
    // 0.25 s at 1/60 s a frame is 15 frames at full push.
    EXPECT_EQ(pushed, 15);
    world.Step();
    EXPECT_EQ(world.Input().GetAxisRaw("Vertical"), 0.f);

    world.Play("axis Vertical -0.5\nframes 10\n");
    EXPECT_EQ(world.Input().GetAxisRaw("Vertical"), -0.5f) << "without seconds it stays until changed";
}

TEST_F(InputCommandsTest, ConsoleInputAddsToOtherSources)
{
    // The value is set under a source name of its own, and the console's push is summed with it:
    // 0.25 + 0.5 = 0.75. If one replaced the other, the result would be 0.25 or 0.5.
    world.Input().SetAxis("Horizontal", 0.25f, "stick");
    world.Play("axis Horizontal 0.5\nframes 1\n");
    EXPECT_FLOAT_EQ(world.Input().GetAxisRaw("Horizontal"), 0.75f);
}

TEST_F(InputCommandsTest, KeysByCodeOrName)
{
    using engine::KeyCode;
    struct Case
    {
        const char* line;
        KeyCode key;
        bool held;
    };
    // The rows share one world and run in order: the second lets go of the key the first pressed,
    // and the third presses it again. They show that 304 and LeftShift name the same key and that
    // case matters neither in key names nor in down and up.
    const Case cases[] = {
        {"key 304 down", KeyCode::LeftShift, true},       {"key LeftShift up", KeyCode::LeftShift, false},
        {"key leftshift DOWN", KeyCode::LeftShift, true}, {"key A down", KeyCode::A, true},
        {"key Alpha1 down", KeyCode::Alpha1, true},       {"key 96 down", KeyCode::BackQuote, true},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(world.Run(c.line), (Lines{"ok"})) << c.line;
        world.Step();
        EXPECT_EQ(world.Input().GetKey(c.key), c.held) << c.line;
    }
    EXPECT_EQ(world.Run("key 999 down"), (Lines{"error: unknown key '999'"}));
    EXPECT_EQ(world.Run("key Hyper down"), (Lines{"error: unknown key 'Hyper'"}));
    EXPECT_EQ(world.Run("key A pressed"), (Lines{"error: expected down or up, not 'pressed'"}));
}

TEST_F(InputCommandsTest, PointerMovesThePointer)
{
    EXPECT_EQ(world.Run("pointer 640 360.5"), (Lines{"ok"}));
    world.Step();
    EXPECT_EQ(world.Input().PointerPosition(), engine::Vector2(640.f, 360.5f));
    EXPECT_EQ(world.Run("pointer 1"), (Lines{"error: missing Y (usage: pointer X Y)"}));
}

TEST_F(InputCommandsTest, NamesThatNothingBindsAreRefused)
{
    // Axis and button names, unlike key names, must match in case. The two kinds are also kept
    // apart: Jump is no axis and Vertical is no button.
    const std::pair<const char*, const char*> cases[] = {
        {"axis Vertcal 1", "error: no axis named 'Vertcal'"},
        {"axis vertical 1 0.5", "error: no axis named 'vertical'"},
        {"axis Jump 1", "error: no axis named 'Jump'"},
        {"axis \"\" 1", "error: no axis named ''"},
        {"press Jmup", "error: no button named 'Jmup'"},
        {"press Vertical", "error: no button named 'Vertical'"},
        {"hold jump 0.5", "error: no button named 'jump'"},
        {"hold \"Hotbar 9\" 0.5", "error: no button named 'Hotbar 9'"},
    };
    for (const auto& [line, answer] : cases)
        EXPECT_EQ(world.Run(line), Lines{answer}) << line;
    // A refused name must leave no entry behind, so this is checked before the accepted commands
    // below add theirs. The front() calls in the messages are evaluated only when a check fails,
    // and then the list has an element.
    world.Step();
    const std::vector<std::string> axes = world.Input().AxisNames();
    const std::vector<std::string> buttons = world.Input().ButtonNames();
    EXPECT_TRUE(axes.empty()) << axes.front();
    EXPECT_TRUE(buttons.empty()) << buttons.front();

    EXPECT_EQ(world.Run("axis \"Mouse ScrollWheel\" 1"), Lines{"ok"}) << "the names of content/input.json";
    // A press needs frames to finish, so it prints nothing yet and is kept as the pending command.
    EXPECT_EQ(world.Run("press \"Select Buildable\""), Lines{});
    EXPECT_NE(world.Pending(), nullptr);
}

TEST(InputCommands, AnEngineWithoutInputSaysSo)
{
    // A bare engine is used because the test world comes with input. The output is taken from a
    // local callback, as there is no ConsoleSystem here to collect it.
    engine::Engine engine;
    Console console(engine);
    ConsoleCommands::RegisterAll(console);
    for (const char* line : {"press Jump", "key A down", "axis Vertical 1", "pointer 1 2", "hold Jump 1"})
    {
        Lines out;
        console.Run(line, [&out](std::string_view l) { out.emplace_back(l); });
        EXPECT_EQ(out, (Lines{"error: input is not available in this build"})) << line;
    }
}

} // namespace
} // namespace vh
