/*
 * Checks where UI elements end up on screen and how opaque they are. Each test builds a small tree
 * in a UiTestWorld, sets anchors, pivots, scales, layout groups or canvas settings, and then reads
 * ScreenRect, PreferredHeight or a located UiNode. No frame is stepped between a change and the
 * read, so the results must follow the current field values straight away. The placement cases are
 * a parameter table; the other tests each build their own tree.
 */
#include "UiTestWorld.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiTree.h"

#include <gtest/gtest.h>
#include <ostream>

using namespace vh::engine;
using vh::test::UiTestWorld;

namespace vh::engine
{
// Lives in vh::engine, the namespace of UiRect, so that argument-dependent lookup finds it and a
// failed EXPECT_EQ prints the numbers instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const UiRect& r)
{
    return os << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
}
} // namespace vh::engine

namespace
{

struct RectCase
{
    // Becomes the suffix of the test name, so it must be unique in the table and use only letters
    // and digits.
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    UiRect expected; // inside a parent at (100, 50), 400 × 200
};

class RectCases : public ::testing::TestWithParam<RectCase>
{
};

TEST_P(RectCases, PlacesTheElementInItsParent)
{
    const RectCase& c = GetParam();
    UiTestWorld world;
    GameObject* parent = world.Box("Parent", 100, 50, 400, 200);
    GameObject* child = world.Create("Child", parent);
    auto* rt = child->AddComponent<RectTransform>();
    rt->SetAnchors(c.anchorMin, c.anchorMax);
    rt->SetPivot(c.pivot);
    rt->SetSizeDelta(c.sizeDelta);
    rt->SetAnchoredPosition(c.anchoredPosition);
    EXPECT_EQ(rt->ScreenRect(), c.expected);
}

// The element's size is the anchor span plus sizeDelta, and its pivot sits at the anchored offset
// from the anchors. CentredDefault: the anchor point is (100 + 200, 50 + 100) = (300, 150), less
// half of 100 gives (250, 100). StretchWithMargins: the span 400 × 200 shrinks by 20 and 10 to 380
// × 190, which a centred pivot splits into margins of 10 and 5.
INSTANTIATE_TEST_SUITE_P(
    Anchors, RectCases,
    ::testing::Values(
        RectCase{"CentredDefault", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {100, 100}, {0, 0}, {250, 100, 100, 100}},
        RectCase{"TopLeftPivotOffset", {0, 0}, {0, 0}, {0, 0}, {40, 20}, {10, 5}, {110, 55, 40, 20}},
        RectCase{"BottomRightCorner", {1, 1}, {1, 1}, {1, 1}, {40, 20}, {0, 0}, {460, 230, 40, 20}},
        RectCase{"StretchWithMargins", {0, 0}, {1, 1}, {.5f, .5f}, {-20, -10}, {0, 0}, {110, 55, 380, 190}},
        RectCase{"StretchWidthOnly", {0, 0}, {1, 0}, {.5f, 0}, {0, 30}, {0, 8}, {100, 58, 400, 30}}),
    [](const ::testing::TestParamInfo<RectCase>& info) { return info.param.name; });

TEST(Layout, ScaleAppliesAroundThePivotAndToChildren)
{
    UiTestWorld world;
    GameObject* slot = world.Box("Slot", 100, 100, 80, 80);
    slot->GetComponent<RectTransform>()->SetPivot({0.5f, 0.5f});
    slot->GetComponent<RectTransform>()->SetAnchoredPosition({140, 140}); // centre stays at (140, 140)
    GameObject* icon = world.Box("Icon", 0, 0, 40, 40, slot);
    // Scaling 80 by 1.5 gives 120, and half of it on each side of the centre 140 starts the slot
    // at 80. The icon keeps its place in the slot's corner and grows from 40 to 60.
    slot->GetComponent<RectTransform>()->SetLocalScale({1.5f, 1.5f});
    EXPECT_EQ(slot->GetComponent<RectTransform>()->ScreenRect(), UiRect(80, 80, 120, 120));
    EXPECT_EQ(icon->GetComponent<RectTransform>()->ScreenRect(), UiRect(80, 80, 60, 60));
}

TEST(Layout, CanvasScalesWithTheScreen)
{
    UiTestWorld world;
    GameObject* box = world.Box("Box", 100, 100, 200, 50);
    Canvas::SetScreenSize({2560, 1440});
    // 2560 / 1280 and 1440 / 720 both give 2, so the balance between width and height does not
    // matter yet.
    EXPECT_FLOAT_EQ(world.canvas->ScaleFactor(), 2.f);
    EXPECT_EQ(box->GetComponent<RectTransform>()->ScreenRect(), UiRect(200, 200, 400, 100));
    // A phone held sideways: wider and lower than the reference; matching the height keeps rows readable.
    Canvas::SetScreenSize({2400, 1080});
    // With 1 the height alone decides: 1080 / 720 = 1.5, where the width would give 1.875. The
    // canvas is then 2400 / 1.5 = 1600 units wide and stays 720 high.
    world.canvas->m_MatchWidthOrHeight = 1.f;
    EXPECT_FLOAT_EQ(world.canvas->ScaleFactor(), 1.5f);
    EXPECT_EQ(world.canvas->Rect(), UiRect(0, 0, 1600, 720));
    // With scaling by screen size off, the fixed factor of 3 applies whatever the screen size is.
    world.canvas->m_ScaleWithScreenSize = false;
    world.canvas->m_ScaleFactor = 3.f;
    EXPECT_EQ(box->GetComponent<RectTransform>()->ScreenRect(), UiRect(300, 300, 600, 150));
}

TEST(Layout, ElementsOutsideAnActiveCanvasHaveNoRect)
{
    UiTestWorld world;
    GameObject* box = world.Box("Box", 0, 0, 10, 10);
    GameObject* loose = world.Create("Loose");
    // The object has a RectTransform but no canvas above it, so there is nothing to lay it out
    // against and the rect is empty rather than a guess.
    auto* looseRect = loose->AddComponent<RectTransform>();
    EXPECT_TRUE(looseRect->ScreenRect().Empty());
    world.canvasObject->SetActive(false);
    EXPECT_TRUE(box->GetComponent<RectTransform>()->ScreenRect().Empty());
}

TEST(Layout, VerticalListStacksActiveChildrenAndReportsItsHeight)
{
    UiTestWorld world;
    GameObject* list = world.Box("List", 10, 20, 300, 500);
    auto* group = list->AddComponent<LayoutGroup>();
    group->m_PaddingLeft = 5;
    group->m_PaddingRight = 5;
    group->m_PaddingTop = 4;
    group->m_PaddingBottom = 6;
    group->m_Spacing = {0, 2};
    GameObject* a = world.Box("A", 0, 0, 50, 30, list);
    GameObject* hidden = world.Box("Hidden", 0, 0, 50, 99, list);
    GameObject* b = world.Box("B", 0, 0, 50, 40, list);
    // An inactive child takes neither height nor spacing. B therefore starts at 24 + 30 + 2 = 56,
    // right after A, and the 99 of the hidden box appears nowhere in the sums.
    hidden->SetActive(false);
    EXPECT_EQ(a->GetComponent<RectTransform>()->ScreenRect(), UiRect(15, 24, 290, 30));
    EXPECT_EQ(b->GetComponent<RectTransform>()->ScreenRect(), UiRect(15, 56, 290, 40));
    EXPECT_FLOAT_EQ(group->PreferredHeight(300), 4 + 30 + 2 + 40 + 6);
    // While the group controls the width, children get 300 - 5 - 5 = 290; without it B returns to
    // its own 50. Its position is still set by the group.
    group->m_ControlChildWidth = false;
    EXPECT_EQ(b->GetComponent<RectTransform>()->ScreenRect(), UiRect(15, 56, 50, 40));
}

TEST(Layout, GridFillsRowsAndFitsItsHeight)
{
    UiTestWorld world;
    GameObject* grid = world.Box("Grid", 0, 0, 230, 10);
    auto* group = grid->AddComponent<LayoutGroup>();
    group->m_Type = LayoutType::Grid;
    group->m_CellSize = {70, 70};
    group->m_Spacing = {10, 5};
    // The grid's own height of 10 gives way to the height of its rows.
    group->m_FitHeight = true;
    std::vector<GameObject*> cells;
    for (int i = 0; i < 7; ++i)
        cells.push_back(world.Box("Cell" + std::to_string(i), 0, 0, 1, 1, grid));
    EXPECT_EQ(group->ColumnCount(230), 3) << "3 × 70 + 2 × 10 = 230 fits exactly";
    // Index 4 is row 1, column 1, so it starts at (70 + 10, 70 + 5). Index 6 opens row 2 at 2 × 75
    // = 150.
    EXPECT_EQ(cells[4]->GetComponent<RectTransform>()->ScreenRect(), UiRect(80, 75, 70, 70));
    EXPECT_EQ(cells[6]->GetComponent<RectTransform>()->ScreenRect(), UiRect(0, 150, 70, 70));
    EXPECT_EQ(grid->GetComponent<RectTransform>()->ScreenRect(), UiRect(0, 0, 230, 3 * 70 + 2 * 5));
    // A set column count wins over what the width can hold: all seven cells share one row,
    // although they need 7 × 70 + 6 × 10 = 550 units and the grid has 230.
    group->m_Columns = 7;
    EXPECT_EQ(grid->GetComponent<RectTransform>()->ScreenRect().height, 70);
}

TEST(Layout, CanvasGroupsMultiplyAlphaAndCanBeIgnored)
{
    UiTestWorld world;
    GameObject* outer = world.Box("Outer", 0, 0, 100, 100);
    outer->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    GameObject* inner = world.Box("Inner", 0, 0, 50, 50, outer);
    auto* innerGroup = inner->AddComponent<CanvasGroup>();
    innerGroup->SetAlpha(0.5f);
    UiNode node;
    ASSERT_TRUE(UiTree::Locate(*inner, node));
    EXPECT_FLOAT_EQ(node.alpha, 0.25f);
    // The inner group now counts alone, so 0.5 replaces 0.5 × 0.5. The node is located again
    // because it holds the result of the previous call.
    innerGroup->m_IgnoreParentGroups = true;
    ASSERT_TRUE(UiTree::Locate(*inner, node));
    EXPECT_FLOAT_EQ(node.alpha, 0.5f);
}

} // namespace
