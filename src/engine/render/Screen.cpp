/*
 * Keeps the window's state for the whole process: the logical size lives in Canvas, and the rest
 * in one static State. Size changes go two ways. SetResolution only records a wish, which
 * TakeResolutionRequest hands over once, while SetSize stores what the window really has, and the
 * getters follow that alone.
 */
#include "engine/render/Screen.h"

#include "engine/ui/Canvas.h"

#include <cmath>

namespace vh::engine
{

namespace
{
// The logical size is the UI's record (Canvas::ScreenSize), the one every reader shares; device pixels
// follow it at the ratio the window last reported.
struct State
{
    float pixelsPerPointX = 1.f, pixelsPerPointY = 1.f;
    bool fullscreen = false;
    int targetFrameRate = 60;
    bool requested = false;
    int requestWidth = 0, requestHeight = 0;
    bool requestFullscreen = false;
    bool sizeChosenByPlayer = false;
};

State& S()
{
    static State state;
    return state;
}
} // namespace

int Screen::Width() { return static_cast<int>(std::lround(Canvas::ScreenSize().x)); }
int Screen::Height() { return static_cast<int>(std::lround(Canvas::ScreenSize().y)); }
// Rounded to the nearest pixel, since the ratio is a float: 1280 logical at 1.5 gives 1920.
int Screen::PixelWidth() { return static_cast<int>(std::lround(Canvas::ScreenSize().x * S().pixelsPerPointX)); }
int Screen::PixelHeight() { return static_cast<int>(std::lround(Canvas::ScreenSize().y * S().pixelsPerPointY)); }
float Screen::PixelRatio() { return S().pixelsPerPointX; }
float Screen::Aspect() { return Canvas::ScreenSize().x / Canvas::ScreenSize().y; }
int Screen::TargetFrameRate() { return S().targetFrameRate; }
void Screen::SetTargetFrameRate(int fps) { S().targetFrameRate = fps; }
bool Screen::FullScreen() { return S().fullscreen; }
void Screen::SetSizeChosenByPlayer(bool chosen) { S().sizeChosenByPlayer = chosen; }
bool Screen::SizeChosenByPlayer() { return S().sizeChosenByPlayer; }

// A later request before the next take replaces the earlier one. Sizes of 0 or less are ignored.
void Screen::SetResolution(int width, int height, bool fullscreen)
{
    if (width <= 0 || height <= 0)
        return;
    S().requested = true;
    S().requestWidth = width;
    S().requestHeight = height;
    S().requestFullscreen = fullscreen;
}

// Clears the request as it is taken. When it returns false, the three outputs are untouched.
bool Screen::TakeResolutionRequest(int& width, int& height, bool& fullscreen)
{
    if (!S().requested)
        return false;
    S().requested = false;
    width = S().requestWidth;
    height = S().requestHeight;
    fullscreen = S().requestFullscreen;
    return true;
}

void Screen::SetSize(int width, int height, int pixelWidth, int pixelHeight, bool fullscreen)
{
    if (width <= 0 || height <= 0)
        return;
    Canvas::SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
    // The ratio is derived per axis, so 1920 pixels over 1280 gives 1.5. An unknown pixel size of
    // 0 or less counts as 1.
    S().pixelsPerPointX = pixelWidth > 0 ? static_cast<float>(pixelWidth) / width : 1.f;
    S().pixelsPerPointY = pixelHeight > 0 ? static_cast<float>(pixelHeight) / height : 1.f;
    S().fullscreen = fullscreen;
}

} // namespace vh::engine
