/*
 * Runs console lines against a live player and checks both what is printed and what changes in the
 * world. The fixture registers the player commands on a console bound to the world's engine, and
 * each test sends a line and collects the output. A command that works ends its output with "ok";
 * a bad one prints a single error and leaves the player as it was.
 */
#include "PlayerWorld.h"
#include "console/Console.h"
#include "player/PlayerConsoleCommands.h"

#include <gtest/gtest.h>

namespace vh::test
{
namespace
{

using Lines = std::vector<std::string>;

class PlayerCommandsTest : public ::testing::Test
{
protected:
    PlayerCommandsTest() : console(world.GetEngine())
    {
        world.Ground();
        world.AddInventory();
        world.AddPlayer({0.f, 0.f, 0.f}, true, R"(, {"type": "EquippedItemStandIn"})");
        world.Advance(0.5f);
        RegisterPlayerCommands(console);
    }

    Lines Run(const std::string& line)
    {
        Lines out;
        console.Run(line, [&](std::string_view l) { out.emplace_back(l); });
        return out;
    }
    // Needs a command that prints at least one line, since back() on an empty vector is undefined.
    std::string Last(const std::string& line) { return Run(line).back(); }

    // Must stay declared before the console: members are built in this order, and the console is
    // built from this world's engine.
    PlayerWorld world;
    Console console;
};

TEST_F(PlayerCommandsTest, TeleportingPutsTheFeetThereAndStopsTheMotion)
{
    // The player is moving when the command comes, so a velocity of zero afterwards means that the
    // teleport cleared it.
    world.Walk(0, 1, 1.f);
    EXPECT_EQ(Last("tp 10 2 -5"), "ok");
    EXPECT_EQ(world.Feet(), engine::Vector3(10.f, 2.f, -5.f));
    EXPECT_EQ(world.mover_->m_CurrentVelocity, engine::Vector3(0.f));
    world.StopWalking();
    world.Advance(1.f);
    EXPECT_NEAR(world.Feet().x, 10.f, 0.01f);
    // At rest the feet stay about 0.08 above the ground's surface and not at 0.
    EXPECT_NEAR(world.Feet().y, 0.08f, 0.01f) << "fell onto the ground";
}

TEST_F(PlayerCommandsTest, LookTurnsTheViewAndKeepsIt)
{
    EXPECT_EQ(Last("look 135 -20"), "ok");
    // Later frames must not turn the view back to where it was before the command.
    world.Step(30);
    const Lines printed = Run("print player");
    EXPECT_NE(std::find(printed.begin(), printed.end(), "yaw 135.000"), printed.end());
    EXPECT_NE(std::find(printed.begin(), printed.end(), "pitch -20.000"), printed.end());
    EXPECT_EQ(Last("look -90 90"), "ok");
    EXPECT_FLOAT_EQ(world.look->Pitch(), 90.f);
    // The command accepts pitches from -90 to 90, more than the look itself allows, so -80 is
    // valid input and still ends at -60.
    EXPECT_EQ(Last("look 0 -80"), "ok");
    EXPECT_FLOAT_EQ(world.look->Pitch(), -60.f) << "clamped to the look limits";
}

TEST_F(PlayerCommandsTest, BadArgumentsPrintOneErrorAndChangeNothing)
{
    // The rows cover text in place of numbers, values out of range, unknown names and targets that
    // cannot be used. Common float parsers accept nan and inf, so those need a refusal of their
    // own.
    const std::pair<const char*, const char*> cases[] = {
        {"tp x 0 0", "error: X must be a number, not 'x'"},
        {"tp 0 nan 0", "error: Y must be a number, not 'nan'"},
        {"tp 0 0 1e9", "error: Z must be between -100000 and 100000"},
        {"look 30 inf", "error: PITCH must be a number, not 'inf'"},
        {"look 400 0", "error: YAW must be between -360 and 360"},
        {"look 0 -91", "error: PITCH must be between -90 and 90"},
        {"set Health 150", "error: VALUE must be between 0 and 100"},
        {"set Health -1", "error: VALUE must be between 0 and 100"},
        {"set Mood 3",
         "error: NAME must be Health, Thirst, Hunger, Stamina, Defense or MovementSpeedFactor, not 'Mood'"},
        {"set Defense 2.5", "error: VALUE must be a whole number, not '2.5'"},
        {"set MovementSpeedFactor 11", "error: VALUE must be between 0 and 10"},
        {"player Fly", "error: PlayerInputHandler has no operation 'Fly' (see docs/console.md)"},
        {"player Jump 3", "error: Jump takes no number"},
        {"use /Nowhere", "error: no object found at '/Nowhere'"},
        {"use nearest:Dragon", "error: no active object named 'Dragon' or with a Dragon component"},
        {"use Ground", "error: '/Ground' has nothing to use"},
    };
    const engine::Vector3 feet = world.Feet();
    const float yaw = world.look->Yaw(), pitch = world.look->Pitch();
    for (const auto& [line, error] : cases)
        EXPECT_EQ(Run(line), (Lines{error})) << line;
    EXPECT_EQ(world.Feet(), feet);
    EXPECT_EQ(world.look->Yaw(), yaw);
    EXPECT_EQ(world.look->Pitch(), pitch);
    EXPECT_EQ(world.player->Health.Get(), 100.f);
}

TEST_F(PlayerCommandsTest, SetWritesTheHubsValues)
{
    // The lower-case "thirst" shows that names are matched without regard to case, and Hunger 0
    // tests the lower bound.
    for (const char* line : {"set Health 35.5", "set thirst 20", "set Hunger 0", "set Stamina 4", "set Defense 12",
                             "set MovementSpeedFactor 0.5"})
        EXPECT_EQ(Last(line), "ok") << line;
    EXPECT_EQ(world.player->Health.Get(), 35.5f);
    EXPECT_EQ(world.player->Thirst.Get(), 20.f);
    EXPECT_EQ(world.player->Hunger.Get(), 0.f);
    EXPECT_EQ(world.player->Stamina.Get(), 4.f);
    EXPECT_EQ(world.player->Defense.Get(), 12);
    EXPECT_EQ(world.player->MovementSpeedFactor.Get(), 0.5f);
}

TEST_F(PlayerCommandsTest, PlayerCallsTheInputHandlersOperationsByName)
{
    EXPECT_EQ(Last("player Sprint"), "ok");
    EXPECT_TRUE(world.player->Run.Active());
    EXPECT_EQ(Last("player SprintBitti"), "ok");
    EXPECT_FALSE(world.player->Run.Active());
    // InventoryOpen toggles at most once in half a second, so the wait makes sure the command is
    // not swallowed.
    world.Advance(0.6f);
    EXPECT_EQ(Last("player InventoryOpen"), "ok");
    EXPECT_FALSE(world.inventory->IsClosed());
}

TEST_F(PlayerCommandsTest, UseActsOnTheNearestObjectOfThatNameOrKindAsIfItWereInSight)
{
    auto thing = [&](const std::string& name, float z) {
        engine::BoxCollider* box = world.Box(name, {0.f, 0.2f, z}, engine::Vector3(0.4f));
        return box->GetGameObject().AddComponent<UseRecorder>();
    };
    // Seen from the player at the origin, the crates are 30 and 10 m away and the barrel 5. The
    // nearer crate lies behind the player, so it need not be in view, and the search name leaves
    // out the "(Clone)" suffix.
    UseRecorder* far = thing("Crate(Clone)", 30.f);
    UseRecorder* near = thing("Crate(Clone)", -10.f);
    UseRecorder* other = thing("Barrel", 5.f);
    EXPECT_EQ(Last("use nearest:Crate"), "ok");
    EXPECT_EQ(near->calls, (std::vector<std::string>{"interact"}));
    EXPECT_TRUE(far->calls.empty());
    // No object has this name, so it is matched as a component. All three carry it, and the barrel
    // is the closest.
    EXPECT_EQ(Last("use nearest:UseRecorder"), "ok");
    EXPECT_EQ(other->calls, (std::vector<std::string>{"interact"}));
    EXPECT_EQ(Last("use /Barrel"), "ok");
    EXPECT_EQ(other->calls.size(), 2u);
    EXPECT_FALSE(world.player->RaycastData.Get()) << "what the player looks at is put back";
}

TEST_F(PlayerCommandsTest, PrintPlayerSaysWhereItIsWhatItDoesAndWhatItSees)
{
    // The post's near face is at 1.5 - 0.2 = 1.3, the distance in the expected ray line, and at 2
    // m it is taller than the camera's 1.6.
    world.Box("Post", {0.f, 1.f, 1.5f}, {0.4f, 2.f, 0.4f});
    world.mover_->Teleport({0.f, 0.3f, 0.f});
    world.Advance(1.f);
    const Lines lines = Run("print player");
    const Lines expected = {
        "position 0.000 0.081 0.000",
        "yaw 0.000",
        "pitch 0.000",
        "velocity 0.000 0.000 0.000",
        "grounded true",
        "activities none",
        "movement input 0.000 0.000",
        "look input 0.000 0.000",
        "ray /Post distance 1.300 interactable false",
        "health 100.000",
        "thirst 100.000",
        "hunger 100.000",
        "stamina 100.000",
        "defense 0",
        "movement speed factor 1.000",
        "equipped nothing",
        "inventory closed",
        "sleeping false",
        "dead false",
        "respawn point none",
        "ok",
    };
    // The full list is compared, so a new, missing or reordered line in the printout fails here.
    EXPECT_EQ(lines, expected);
}

} // namespace
} // namespace vh::test
