#pragma once

namespace vh
{
// The building library's components and the kit's own.
void RegisterBuildingComponents();
} // namespace vh
