#include "engine/render/Screen.h"

namespace vh::engine
{

namespace
{
struct State
{
    int width = 1280, height = 720, pixelWidth = 1280, pixelHeight = 720;
    bool fullscreen = false;
    int targetFrameRate = 60;
    bool requested = false;
    int requestWidth = 0, requestHeight = 0;
    bool requestFullscreen = false;
};

State& S()
{
    static State state;
    return state;
}
} // namespace

int Screen::Width() { return S().width; }
int Screen::Height() { return S().height; }
int Screen::PixelWidth() { return S().pixelWidth; }
int Screen::PixelHeight() { return S().pixelHeight; }
float Screen::PixelRatio() { return S().width > 0 ? static_cast<float>(S().pixelWidth) / S().width : 1.f; }
float Screen::Aspect() { return S().height > 0 ? static_cast<float>(S().width) / S().height : 1.f; }
int Screen::TargetFrameRate() { return S().targetFrameRate; }
void Screen::SetTargetFrameRate(int fps) { S().targetFrameRate = fps; }
bool Screen::FullScreen() { return S().fullscreen; }

void Screen::SetResolution(int width, int height, bool fullscreen)
{
    if (width <= 0 || height <= 0)
        return;
    S().requested = true;
    S().requestWidth = width;
    S().requestHeight = height;
    S().requestFullscreen = fullscreen;
}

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
    S().width = width;
    S().height = height;
    S().pixelWidth = pixelWidth > 0 ? pixelWidth : width;
    S().pixelHeight = pixelHeight > 0 ? pixelHeight : height;
    S().fullscreen = fullscreen;
}

} // namespace vh::engine
