#pragma once

namespace vh::engine
{

// The game's view of the display: the window's size in logical pixels (UI layout works in these), its size
// in device pixels, the ratio between the two, and the frame-rate and resolution requests the window loop
// honours. Headless runs report the size given on the command line. The size is the one the UI lays out in
// (Canvas::ScreenSize): there is no second copy to fall out of step, and it is kept for the whole process.
class Screen
{
public:
    static int Width();
    static int Height();
    static int PixelWidth();
    static int PixelHeight();
    // Device pixels per logical pixel (2 on a typical high-density phone).
    static float PixelRatio();
    static float Aspect();

    // Frames per second the window loop aims for; 0 or less means as fast as possible.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);

    // Asks the window for a new size; the window loop applies it at the end of the frame.
    static void SetResolution(int width, int height, bool fullscreen);
    static bool TakeResolutionRequest(int& width, int& height, bool& fullscreen);
    static bool FullScreen();
    // Whether the player chose the window's size (on the command line); such a size wins over a scene's
    // request for another.
    static void SetSizeChosenByPlayer(bool chosen);
    static bool SizeChosenByPlayer();

    // Set by the window (or the headless loop) when the size changes.
    static void SetSize(int width, int height, int pixelWidth, int pixelHeight, bool fullscreen = false);
};

} // namespace vh::engine
