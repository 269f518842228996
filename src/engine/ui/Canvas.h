#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/ui/UiRect.h"

namespace vh::engine
{

// The root of a screen-space UI tree. UI coordinates are canvas units with the origin at the top-left
// corner of the screen and y growing downwards; one unit is ScaleFactor() screen pixels. A Canvas below
// another Canvas is laid out as an ordinary element of the outer one.
class Canvas : public Component
{
public:
    // With m_ScaleWithScreenSize the canvas is m_ReferenceResolution units large at that screen size and
    // scales with the screen, matching its width (0) or height (1) or a blend in between; otherwise one unit
    // is m_ScaleFactor pixels.
    bool m_ScaleWithScreenSize = true;
    Vector2 m_ReferenceResolution{1280.f, 720.f};
    float m_MatchWidthOrHeight = 0.5f;
    float m_ScaleFactor = 1.f;
    // Canvases are drawn and hit in ascending order: a higher order is on top.
    int m_SortOrder = 0;

    void Configure(const Config& config) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    float ScaleFactor() const;
    // The canvas in its own units: origin at the top-left, size = screen size ÷ scale factor.
    UiRect Rect() const;
    Vector2 ScreenToCanvas(const Vector2& screen) const { return screen / ScaleFactor(); }
    Vector2 CanvasToScreen(const Vector2& canvas) const { return canvas * ScaleFactor(); }

    // The screen that every canvas fills, in logical pixels. This is the one record of the screen's size:
    // `Screen` reads and sets this same value, so the window, the camera and the UI never disagree. It is
    // kept for the whole process, like the display; headless runs keep 1280×720. Sizes that are not above
    // zero are ignored.
    static Vector2 ScreenSize();
    static void SetScreenSize(const Vector2& pixels);
    // The part of the screen nothing covers (a phone's notch and rounded corners are outside it), in the
    // same logical pixels: the screen less the insets the platform reports, kept for the process like the
    // size. No insets (the desktop, headless runs) is the whole screen.
    static UiRect SafeArea();
    // Left, top, right and bottom insets; negative or non-finite ones count as 0.
    static void SetSafeAreaInsets(float left, float top, float right, float bottom);
};

} // namespace vh::engine
