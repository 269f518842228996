#pragma once

namespace vh::platform
{
// "Minimap" (the widget) and "MinimapMarker", by their own names. The program also adds a MinimapSystem.
void RegisterMinimapComponents();
} // namespace vh::platform
