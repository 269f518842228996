#pragma once

namespace vh
{
// IslandGenerator, by its own name.
void RegisterWorldComponents();
} // namespace vh
