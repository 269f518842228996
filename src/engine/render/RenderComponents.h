#pragma once

namespace vh::engine
{

// Registers MeshRenderer, Camera, Light, RenderSettings, ColorGrading, PostProcessing, Terrain and
// IslandGenerator, and reads the quality list.
void RegisterRenderComponents();

} // namespace vh::engine
