#pragma once

namespace vh
{
// IslandGenerator, IslandMapPalette and WaterScene, by their own names.
void RegisterWorldComponents();
} // namespace vh
