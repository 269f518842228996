/*
 * Runs the mini-map's console commands on a headless island scene and compares the answers line by
 * line. The fixture's constructor registers the commands, and each test calls BuildIsland itself,
 * so a command can also be tried while the scene is still empty. The tests index into the answer
 * of "print minimap": seven fixed lines, then one per visible marker, then "ok". A change in that
 * order shifts the indices.
 */
#include "world/MinimapCommands.h"

#include "MinimapWorld.h"
#include "console/ConsoleWorld.h"

#include <gtest/gtest.h>

namespace vh::test
{
namespace
{

using Lines = std::vector<std::string>;

class MinimapCommandsTest : public ::testing::Test
{
protected:
    MinimapCommandsTest() { RegisterMinimapCommands(world.GetConsole()); }

    // The island scene with a camp 100 m north of the camera and a lake far to the east.
    void BuildIsland()
    {
        ASSERT_TRUE(world.BuildScene(kIslandScene));
        ASSERT_TRUE(world.Build(R"({"name": "Camp", "position": [10, 20, 80], "template": "Camp Marker"})"));
        ASSERT_TRUE(world.Build(R"({"name": "Lake", "position": [1000, 20, -20], "template": "Lake Marker"})"));
        world.Step();
    }

    ConsoleWorldOf<MinimapTestWorld> world;
};

TEST_F(MinimapCommandsTest, PrintShowsTheWindowAndEachMarkerOnIt)
{
    BuildIsland();
    // The map shows 400 m, so its half-width is 200 m. Camp is 100 m north of the camera: 100 /
    // 200 = 0.5, negative because y grows downwards. Lake is 990 m east, far past the edge, so it
    // is held at 1.000 on the rim.
    EXPECT_EQ(world.Run("print minimap"), (Lines{"minimap /GUI/Minimap", "scale 1.000", "shown true",
                                                 "orientation north", "centre 10.000 40.000 -20.000", "heading 90.000",
                                                 "picture 256x256", "marker \"/Camp\" \"camp\" 0.000 -0.500 inside",
                                                 "marker \"/Lake\" \"lake\" 1.000 0.000 rim", "ok"}));
}

// The map turns with the player, hides at scale 0 and comes back; markers are shown, hidden and removed by
// path.
TEST_F(MinimapCommandsTest, ScaleOrientationAndMarkersAreDrivenFromTheConsole)
{
    BuildIsland();
    EXPECT_EQ(world.Run("minimap heading"), Lines{"ok"});
    Lines lines = world.Run("print minimap");
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[3], "orientation heading");
    EXPECT_EQ(lines[7], "marker \"/Camp\" \"camp\" -0.500 0.000 inside") << "facing east, north is left";
    EXPECT_EQ(world.Run("minimap north"), Lines{"ok"});

    EXPECT_EQ(world.Run("minimap scale 0"), Lines{"ok"});
    lines = world.Run("print minimap");
    EXPECT_EQ(lines[1], "scale 0.000");
    EXPECT_EQ(lines[2], "shown false");
    EXPECT_EQ(world.Run("minimap scale 1"), Lines{"ok"});
    EXPECT_EQ(world.Run("print minimap")[2], "shown true");

    EXPECT_EQ(world.Run("minimap marker Lake hide"), Lines{"ok"});
    // A hidden marker loses its line: ten lines become nine.
    EXPECT_EQ(world.Run("print minimap").size(), 9u);
    // Paths are accepted with and without the leading slash.
    EXPECT_EQ(world.Run("minimap marker /Lake show"), Lines{"ok"});
    EXPECT_EQ(world.Run("minimap marker Camp remove"), Lines{"ok"});
    lines = world.Run("print minimap");
    ASSERT_EQ(lines.size(), 9u);
    // With Camp removed, Lake moves up to the first marker line, index 7.
    EXPECT_EQ(lines[7], "marker \"/Lake\" \"lake\" 1.000 0.000 rim");
}

TEST_F(MinimapCommandsTest, BadArgumentsAndMissingThingsAreErrors)
{
    // Asked before BuildIsland on purpose, while no map exists.
    EXPECT_EQ(world.Run("print minimap"), Lines{"error: the scene has no mini-map"});
    BuildIsland();
    EXPECT_EQ(world.Run("minimap scale -1"), Lines{"error: S must not be negative"});
    EXPECT_EQ(world.Run("minimap scale big"), Lines{"error: S must be a number, not 'big'"});
    EXPECT_EQ(world.Run("minimap marker Nothing hide"), Lines{"error: no object found at 'Nothing'"});
    EXPECT_EQ(world.Run("minimap marker Eye hide"), Lines{"error: '/Eye' has no mini-map marker"});
    const Lines fly = world.Run("minimap marker Camp fly");
    ASSERT_EQ(fly.size(), 1u);
    // Only the "error: " prefix is fixed here, so the rest of the message may change freely. A
    // search with rfind from position 0 can match only at the start.
    EXPECT_EQ(fly[0].rfind("error: ", 0), 0u);
}

} // namespace
} // namespace vh::test
