#pragma once

namespace vh::engine
{

// Registers MeshRenderer, Camera, Light, RenderSettings, ColorGrading, PostProcessing and Terrain, and reads the
// quality list.
void RegisterRenderComponents();

} // namespace vh::engine
