/*
 * Pins down the table of building piece types and the matching of object names to it. A type is
 * identified by its position in the table, so the first test fixes the order and both spellings of
 * each row, and the second relies on those positions. Object names may contain spaces, while key
 * prefixes use underscores in their place.
 */
#include "building/BuildingPieceTypes.h"

#include <gtest/gtest.h>
#include <string>

namespace vh
{
namespace
{

TEST(BuildingPieceTypes, SixteenTypesInOrderSixOfThemNamedApartFromTheirKeys)
{
    struct Row
    {
        const char* object;
        const char* prefix;
    };
    const Row expected[] = {
        {"Platform_Wood", "Platform_Wood"},
        {"Wall_Wood", "Wall_Wood"},
        {"Stairs_Wood", "Stairs_Wood"},
        {"L Shaped Stairs_Wood", "L_Shaped_Stairs_Wood"},
        {"Floor_Wood", "Floor_Wood"},
        {"Doorway_Wood", "Doorway_Wood"},
        {"Door_Wood", "Door_Wood"},
        {"Window_Wood", "Window_Wood"},
        {"Window Frame_Wood", "Window_Frame_Wood"},
        {"Anvil", "Anvil"},
        {"Campfire", "Campfire"},
        {"Ceiling Light", "Ceiling_Light"},
        {"Furnace", "Furnace"},
        {"Sleeping Bag", "Sleeping_Bag"},
        {"Wooden Bed", "Wooden_Bed"},
        {"Storage Box", "Storage_Box"},
    };
    const auto& types = BuildingPieceTypes::All();
    // Stops the test if the sizes differ, since the loop indexes both lists by the size of one.
    ASSERT_EQ(types.size(), std::size(expected));
    int differing = 0;
    for (std::size_t i = 0; i < types.size(); ++i)
    {
        EXPECT_EQ(types[i].ObjectName, expected[i].object) << i;
        EXPECT_EQ(types[i].KeyPrefix, expected[i].prefix) << i;
        // Adds 1 for each row whose two spellings differ. Those are the six names containing a
        // space, such as "Storage Box" with the prefix "Storage_Box".
        differing += types[i].ObjectName != types[i].KeyPrefix;
    }
    EXPECT_EQ(differing, 6);
}

// At most two "(Clone)" endings are removed and the rest must equal the object name exactly. A
// third mark, a space before the mark, or the key spelling "L_Shaped_Stairs_Wood" therefore finds
// nothing.
TEST(BuildingPieceTypes, MatchesTheNameAndUpToTwoCloneMarks)
{
    struct Case
    {
        const char* name;
        int type; // −1: none
    };
    const Case cases[] = {
        {"Wall_Wood", 1},
        {"Wall_Wood(Clone)", 1},
        {"Wall_Wood(Clone)(Clone)", 1},
        {"Wall_Wood(Clone)(Clone)(Clone)", -1},
        {"Wall_Wood (Clone)", -1},
        {"L Shaped Stairs_Wood(Clone)", 3},
        {"L_Shaped_Stairs_Wood", -1},
        {"Storage Box(Clone)", 15},
        {"Window Frame_Wood", 8},
        {"Window_Wood(Clone)", 7},
        {"", -1},
    };
    for (const Case& c : cases)
    {
        // An empty result is turned into -1 so that it can be compared in the same column as the
        // table positions.
        const auto found = BuildingPieceTypes::Match(c.name);
        EXPECT_EQ(found ? int(*found) : -1, c.type) << c.name;
    }
}

} // namespace
} // namespace vh
