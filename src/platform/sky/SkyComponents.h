#pragma once

namespace vh::platform
{
// Registers the day-night sky's components by their content names.
void RegisterSkyComponents();
} // namespace vh::platform
