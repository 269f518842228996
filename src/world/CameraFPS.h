#pragma once

#include "engine/core/Component.h"

namespace vh
{

// When it starts: the frame rate aims at 60 and the window asks for 1280 × 720. A size the player gave on the
// command line is kept instead (logged), and the window keeps its full-screen or windowed mode: a desktop
// window is never forced to full screen.
class CameraFPS : public engine::Component
{
public:
    static constexpr int FrameRate = 60;
    static constexpr int Width = 1280;
    static constexpr int Height = 720;

    void Start() override;
};

} // namespace vh
