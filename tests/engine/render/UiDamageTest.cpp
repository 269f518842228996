/*
 * Checks how changed screen rectangles are merged and how damage is worked out from one frame to
 * the next. The first test gives Merge a mixed list directly. The second runs a table of HUD
 * changes: a new UiDamage takes the same starting pieces, then the changed ones, and both its
 * spoilt and its covered rectangles are compared with merged lists of the expected boxes.
 */
#include "engine/render/UiDamage.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace vh::test
{
namespace
{

using namespace engine;

bool NoneOverlap(const std::vector<PixelRect>& rects)
{
    for (std::size_t i = 0; i < rects.size(); ++i)
        for (std::size_t j = i + 1; j < rects.size(); ++j)
            if (rects[i].Overlaps(rects[j]))
                return false;
    return true;
}

// A plain sum, so a pixel under two rectangles counts twice; it equals the covered pixels only for
// a list that passes NoneOverlap.
long long Area(const std::vector<PixelRect>& rects)
{
    long long area = 0;
    for (const PixelRect& r : rects)
        area += r.Area();
    return area;
}

TEST(UiDamageTest, MergingLeavesNoTwoRectanglesOverlapping)
{
    // A chain of overlaps merges into one box; a rectangle apart and an empty one stay apart or go.
    const auto merged = UiDamage::Merge(
        {{0, 0, 10, 10}, {50, 50, 60, 60}, {8, 8, 20, 20}, {18, 0, 30, 9}, {100, 100, 100, 120}, {200, 0, 210, 10}});
    EXPECT_TRUE(NoneOverlap(merged));
    EXPECT_EQ(merged.size(), 3u);
    // {0, 0, 10, 10} and {8, 8, 20, 20} give {0, 0, 20, 20}, which with {18, 0, 30, 9} grows to
    // {0, 0, 30, 20}.
    EXPECT_NE(std::find(merged.begin(), merged.end(), PixelRect{0, 0, 30, 20}), merged.end());
    // Touching edges do not overlap: neither box is drawn twice.
    EXPECT_EQ(UiDamage::Merge({{0, 0, 10, 10}, {10, 0, 20, 10}}).size(), 2u);
}

TEST(UiDamageTest, OnlyWhatChangedIsDrawnAgain)
{
    const std::vector<UiDamage::Piece> hud = {{1, {0, 0, 100, 50}}, {2, {300, 0, 400, 100}}, {3, {600, 600, 700, 700}}};
    struct Case
    {
        const char* what;
        std::vector<UiDamage::Piece> next;
        std::vector<PixelRect> spoilt;
    };
    // Going from 2 to 22 leaves the box alone, so the number by itself must mark a change. The
    // moved piece's old and new boxes overlap from x 650 to 700, hence one box of 150 × 100.
    const Case cases[] = {
        {"nothing changed", hud, {}},
        {"a piece drew something else", {hud[0], {22, hud[1].box}, hud[2]}, {hud[1].box}},
        {"a piece moved: old and new place", {hud[0], hud[1], {3, {650, 600, 750, 700}}}, {{600, 600, 750, 700}}},
        {"a piece went: its place only", {hud[0], hud[2]}, {hud[1].box}},
        {"a piece came in the middle", {hud[0], {4, {120, 0, 140, 20}}, hud[1], hud[2]}, {{120, 0, 140, 20}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        UiDamage damage;
        // This frame spoils everything and leaves hud as the state the next Update is compared
        // with.
        damage.Update(hud, true);
        EXPECT_TRUE(damage.SpoiltAll());
        damage.Update(c.next, false);
        EXPECT_FALSE(damage.SpoiltAll());
        EXPECT_TRUE(NoneOverlap(damage.Spoilt()));
        // Equal area rules out extra damage, while the loop below rules out damage in the wrong
        // place.
        EXPECT_EQ(Area(damage.Spoilt()), Area(UiDamage::Merge(c.spoilt)));
        for (const PixelRect& r : c.spoilt)
        {
            bool held = false;
            for (const PixelRect& s : damage.Spoilt())
                held = held || (s.x0 <= r.x0 && s.y0 <= r.y0 && s.x1 >= r.x1 && s.y1 >= r.y1);
            EXPECT_TRUE(held) << r.x0 << " " << r.y0 << " " << r.x1 << " " << r.y1;
        }
        // What is laid over the frame is where this frame's pieces are, each pixel once.
        EXPECT_TRUE(NoneOverlap(damage.Covered()));
        std::vector<PixelRect> boxes;
        for (const auto& p : c.next)
            boxes.push_back(p.box);
        EXPECT_EQ(Area(damage.Covered()), Area(UiDamage::Merge(boxes)));
    }
}

} // namespace
} // namespace vh::test
