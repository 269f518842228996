#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/ui/UiRect.h"

#include <vector>

namespace vh::engine
{

class GameObject;

enum class LayoutType
{
    Vertical = 0, // one child per row, top to bottom
    Grid = 1,     // cells of m_CellSize, left to right, then top to bottom
};

// Places the active children of its object; their own anchors and positions are not used (their pivot and
// scale still are). Inactive children take no place.
class LayoutGroup : public Component
{
public:
    LayoutType m_Type = LayoutType::Vertical;
    float m_PaddingLeft = 0.f;
    float m_PaddingRight = 0.f;
    float m_PaddingTop = 0.f;
    float m_PaddingBottom = 0.f;
    // x between columns (grid), y between rows.
    Vector2 m_Spacing{0.f, 0.f};
    Vector2 m_CellSize{100.f, 100.f};
    // Grid columns; 0 fits as many as the width allows (at least one).
    int m_Columns = 0;
    // Vertical: children take the inner width; otherwise their own width, at the left.
    bool m_ControlChildWidth = true;
    // The object's own height follows its preferred height (a scroll view's content).
    bool m_FitHeight = false;

    void Configure(const Config& config) override;

    // The rectangles of `children` (the active children, in order) inside a group rectangle `rect`.
    std::vector<UiRect> Arrange(const UiRect& rect, const std::vector<GameObject*>& children) const;
    // Padding plus the rows of the active children, for a group of that width.
    float PreferredHeight(float width) const;
    int ColumnCount(float width) const;

    // The height a child asks for in a vertical list: its own preferred height when it is a fitting
    // group, else the height of its size.
    static float PreferredHeightOf(const GameObject& child, float width);
    static std::vector<GameObject*> ActiveChildren(const GameObject& parent);
};

} // namespace vh::engine
