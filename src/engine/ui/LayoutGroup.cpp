/*
 * Places the active children of an object in a vertical list or a grid and works out how tall the
 * group must be to hold them. PreferredHeight only measures, while Arrange hands out rectangles.
 * Both take grid columns from ColumnCount and list heights from PreferredHeightOf, which calls
 * back into PreferredHeight for a nested fitting group. Nothing is cached, so a call reads the
 * fields and children as they are at that moment.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace vh::engine
{

void LayoutGroup::Configure(const Config& c)
{
    c.Read("m_Type", m_Type);
    c.Read("m_PaddingLeft", m_PaddingLeft);
    c.Read("m_PaddingRight", m_PaddingRight);
    c.Read("m_PaddingTop", m_PaddingTop);
    c.Read("m_PaddingBottom", m_PaddingBottom);
    c.Read("m_Spacing", m_Spacing);
    c.Read("m_CellSize", m_CellSize);
    c.Read("m_Columns", m_Columns);
    c.Read("m_ControlChildWidth", m_ControlChildWidth);
    c.Read("m_FitHeight", m_FitHeight);
    if (m_Type != LayoutType::Vertical && m_Type != LayoutType::Grid)
        c.Fail("m_Type", "must be 0 (vertical) or 1 (grid)");
    if (m_Columns < 0)
        c.Fail("m_Columns", "must not be negative");
}

std::vector<GameObject*> LayoutGroup::ActiveChildren(const GameObject& parent)
{
    std::vector<GameObject*> out;
    // A child being destroyed takes no place either, so its siblings close the gap while it is
    // still listed in the hierarchy.
    for (Transform* child : parent.GetTransform().Children())
        if (child->GetGameObject().ActiveSelf() && !child->GetGameObject().IsDestroying())
            out.push_back(&child->GetGameObject());
    return out;
}

float LayoutGroup::PreferredHeightOf(const GameObject& child, float width)
{
    // A disabled group, or one without m_FitHeight, does not size itself and is measured by its
    // RectTransform like a plain element.
    if (const auto* group = child.GetComponent<LayoutGroup>(); group && group->Enabled() && group->m_FitHeight)
        return group->PreferredHeight(width);
    if (const auto* rt = child.GetComponent<RectTransform>())
        return rt->m_SizeDelta.y;
    // With no size to go by the child adds no height, but in a list it still costs one spacing.
    return 0.f;
}

int LayoutGroup::ColumnCount(float width) const
{
    if (m_Columns > 0)
        return m_Columns;
    const float inner = width - m_PaddingLeft - m_PaddingRight;
    const float step = m_CellSize.x + m_Spacing.x;
    // A step of zero or less cannot be divided by, so the cells go into one column.
    if (step <= 0.f)
        return 1;
    // n columns need n cells but only n - 1 gaps, so one spacing is added before dividing: inner
    // width 320, cell 100 and spacing 10 give 330 / 110 = 3. The small addition keeps a quotient
    // that rounding left just under 3 from becoming 2.
    return std::max(1, static_cast<int>(std::floor((inner + m_Spacing.x) / step + 1e-4f)));
}

float LayoutGroup::PreferredHeight(float width) const
{
    const std::vector<GameObject*> children = ActiveChildren(GetGameObject());
    const float padding = m_PaddingTop + m_PaddingBottom;
    // An empty group must leave here: below, size() - 1 would wrap to a huge unsigned number, and
    // a grid of zero rows would subtract a spacing.
    if (children.empty())
        return padding;
    if (m_Type == LayoutType::Grid)
    {
        const int columns = ColumnCount(width);
        // Integer division rounded up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
        const int rows = (static_cast<int>(children.size()) + columns - 1) / columns;
        return padding + rows * m_CellSize.y + (rows - 1) * m_Spacing.y;
    }
    const float innerWidth = width - m_PaddingLeft - m_PaddingRight;
    float height = padding + m_Spacing.y * static_cast<float>(children.size() - 1);
    for (GameObject* child : children)
        height += PreferredHeightOf(*child, innerWidth);
    return height;
}

// The result has one rectangle per entry of `children`, in the same order, so callers can match
// them by index.
std::vector<UiRect> LayoutGroup::Arrange(const UiRect& rect, const std::vector<GameObject*>& children) const
{
    std::vector<UiRect> out;
    out.reserve(children.size());
    const float left = rect.x + m_PaddingLeft;
    const float top = rect.y + m_PaddingTop;
    const float innerWidth = rect.width - m_PaddingLeft - m_PaddingRight;
    if (m_Type == LayoutType::Grid)
    {
        const int columns = ColumnCount(rect.width);
        for (std::size_t i = 0; i < children.size(); ++i)
        {
            // Child 4 in 3 columns lands in column 1, row 1; with cells of 100 and a spacing of 10
            // that is 110 right of and 110 below the first cell.
            const int column = static_cast<int>(i) % columns;
            const int row = static_cast<int>(i) / columns;
            out.push_back({left + column * (m_CellSize.x + m_Spacing.x), top + row * (m_CellSize.y + m_Spacing.y),
                           m_CellSize.x, m_CellSize.y});
        }
        return out;
    }
    float y = top;
    for (GameObject* child : children)
    {
        float width = innerWidth;
        if (!m_ControlChildWidth)
            if (const auto* rt = child->GetComponent<RectTransform>())
                width = rt->m_SizeDelta.x;
        // The height is asked for at the width just chosen, since a nested grid's column count,
        // and so its rows, depend on it.
        const float height = PreferredHeightOf(*child, width);
        out.push_back({left, y, width, height});
        y += height + m_Spacing.y;
    }
    return out;
}

} // namespace vh::engine
