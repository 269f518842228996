/*
 * Computes the scale between canvas units and screen pixels, and holds the screen size and
 * safe-area insets shared by all canvases. The scale is worked out from the current size at each
 * call, so a resize needs no notice to the canvases. Enabled canvases are registered with the UI
 * tree.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Config.h"
#include "engine/ui/UiTree.h"

#include <algorithm>
#include <cmath>

namespace vh::engine
{
namespace
{
Vector2 g_ScreenSize{1280.f, 720.f};
// Left, top, right, bottom: the order SafeArea and SetSafeAreaInsets rely on.
float g_Insets[4] = {0.f, 0.f, 0.f, 0.f};
} // namespace

void Canvas::Configure(const Config& c)
{
    c.Read("m_ScaleWithScreenSize", m_ScaleWithScreenSize);
    c.Read("m_ReferenceResolution", m_ReferenceResolution);
    c.Read("m_MatchWidthOrHeight", m_MatchWidthOrHeight);
    c.Read("m_ScaleFactor", m_ScaleFactor);
    c.Read("m_SortOrder", m_SortOrder);
    if (m_ReferenceResolution.x <= 0.f || m_ReferenceResolution.y <= 0.f)
        c.Fail("m_ReferenceResolution", "must be larger than zero");
    if (m_ScaleFactor <= 0.f)
        c.Fail("m_ScaleFactor", "must be larger than zero");
}

void Canvas::OnEnable() { UiTree::Register(*this); }

void Canvas::OnDisable() { UiTree::Unregister(*this); }

void Canvas::OnDestroy() { UiTree::Unregister(*this); }

float Canvas::ScaleFactor() const
{
    if (!m_ScaleWithScreenSize)
        return m_ScaleFactor > 0.f ? m_ScaleFactor : 1.f;
    const Vector2 screen = ScreenSize();
    if (m_ReferenceResolution.x <= 0.f || m_ReferenceResolution.y <= 0.f || screen.x <= 0.f || screen.y <= 0.f)
        return 1.f;
    // Blending in log space keeps the scale symmetric: a screen twice as wide and half as high stays at 1.
    const float logWidth = std::log2(screen.x / m_ReferenceResolution.x);
    const float logHeight = std::log2(screen.y / m_ReferenceResolution.y);
    // For a 1920x720 screen on a 1280x720 reference the logs are 0.585 and 0; halfway is 0.292, a
    // scale of about 1.22.
    return std::exp2(Math::Lerp(logWidth, logHeight, Math::Clamp01(m_MatchWidthOrHeight)));
}

UiRect Canvas::Rect() const
{
    const Vector2 size = ScreenSize() / ScaleFactor();
    return {0.f, 0.f, size.x, size.y};
}

Vector2 Canvas::ScreenSize() { return g_ScreenSize; }

UiRect Canvas::SafeArea()
{
    // Insets wider than the screen give a width of 0, not a negative one.
    const float width = std::max(0.f, g_ScreenSize.x - g_Insets[0] - g_Insets[2]);
    const float height = std::max(0.f, g_ScreenSize.y - g_Insets[1] - g_Insets[3]);
    return {g_Insets[0], g_Insets[1], width, height};
}

void Canvas::SetSafeAreaInsets(float left, float top, float right, float bottom)
{
    const float given[4] = {left, top, right, bottom};
    for (int i = 0; i < 4; ++i)
        g_Insets[i] = std::isfinite(given[i]) && given[i] > 0.f ? given[i] : 0.f;
}

void Canvas::SetScreenSize(const Vector2& pixels)
{
    // A bad size leaves the last good one in place, so ScreenSize stays finite and above zero for
    // the divisions that use it.
    if (std::isfinite(pixels.x) && std::isfinite(pixels.y) && pixels.x > 0.f && pixels.y > 0.f)
        g_ScreenSize = pixels;
}

} // namespace vh::engine
