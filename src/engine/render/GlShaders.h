#pragma once

namespace vh::engine
{

// The renderer's shader sources, without their version line (GlProgram adds it).
struct GlShaders
{
    // Colour grading, put in front of every scene shader.
    static const char* Common();
    // The vignette, put in front of every scene fragment shader.
    static const char* CommonFragment();
    static const char* LitVertex();
    static const char* LitFragment();
    static const char* DepthVertex();
    static const char* DepthFragment();
    static const char* SkyVertex();
    static const char* SkyFragment();
    static const char* FullscreenVertex();
    static const char* PostFragment();
    static const char* UiVertex();
    static const char* UiFragment();
    // Lays the UI's own picture over the frame, pixel for pixel.
    static const char* UiLayerVertex();
    static const char* UiLayerFragment();
};

} // namespace vh::engine
