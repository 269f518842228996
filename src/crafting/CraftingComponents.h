#pragma once

namespace vh
{

// Registers the crafting and station components and their operations by name.
void RegisterCraftingComponents();

} // namespace vh
