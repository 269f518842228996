/*
 * Applies a fixed frame rate and window size once, at start. The frame rate is set before the
 * early return, so it also holds when the player's own window size is kept.
 */
#include "world/CameraFPS.h"

#include "engine/core/Log.h"
#include "engine/render/Screen.h"

#include <string>

namespace vh
{

void CameraFPS::Start()
{
    engine::Screen::SetTargetFrameRate(FrameRate);
    if (engine::Screen::SizeChosenByPlayer())
    {
        engine::Log::Info("CameraFPS: keeping the window size given on the command line (" +
                          std::to_string(engine::Screen::Width()) + "x" + std::to_string(engine::Screen::Height()) +
                          ") instead of " + std::to_string(Width) + "x" + std::to_string(Height));
        return;
    }
    engine::Screen::SetResolution(Width, Height, engine::Screen::FullScreen());
}

} // namespace vh
