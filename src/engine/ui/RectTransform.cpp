/*
 * Turns anchors, pivot, size and offset into a rectangle inside a parent, and reports where the
 * element ends up. ComputeLocalRect is arithmetic on the parent it is given, while ScreenRect and
 * Rect ask UiTree to locate the object and differ only in which rectangle of the node they return.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiTree.h"

namespace vh::engine
{

void RectTransform::Configure(const Config& c)
{
    c.Read("m_AnchorMin", m_AnchorMin);
    c.Read("m_AnchorMax", m_AnchorMax);
    c.Read("m_Pivot", m_Pivot);
    c.Read("m_SizeDelta", m_SizeDelta);
    c.Read("m_AnchoredPosition", m_AnchoredPosition);
}

void RectTransform::SetAnchors(const Vector2& min, const Vector2& max)
{
    m_AnchorMin = min;
    m_AnchorMax = max;
}

Vector2 RectTransform::LocalScale() const
{
    const Vector3 s = GetTransform().LocalScale();
    return {s.x, s.y};
}

void RectTransform::SetLocalScale(const Vector2& scale)
{
    // The z scale is read back and kept, as a UI scale has only x and y.
    const Vector3 s = GetTransform().LocalScale();
    GetTransform().SetLocalScale({scale.x, scale.y, s.z});
}

UiRect RectTransform::ComputeLocalRect(const UiRect& parent) const
{
    const Vector2 anchorMin = parent.Min() + m_AnchorMin * parent.Size();
    const Vector2 anchorMax = parent.Min() + m_AnchorMax * parent.Size();
    // Across a parent 200 wide at x 0, with anchors 0 and 1, size delta -20 and pivot 0.5, the
    // size is 180, the pivot sits at 100 and the left edge at 10: a margin of 10 on both sides.
    const Vector2 size = (anchorMax - anchorMin) + m_SizeDelta;
    const Vector2 pivotAt = anchorMin + (anchorMax - anchorMin) * m_Pivot + m_AnchoredPosition;
    const Vector2 min = pivotAt - size * m_Pivot;
    return {min.x, min.y, size.x, size.y};
}

UiRect RectTransform::ScreenRect() const
{
    UiNode node;
    return UiTree::Locate(GetGameObject(), node) ? node.rect : UiRect{};
}

UiRect RectTransform::Rect() const
{
    UiNode node;
    return UiTree::Locate(GetGameObject(), node) ? node.localRect : UiRect{};
}

} // namespace vh::engine
