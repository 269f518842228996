#pragma once

namespace vh
{

class Console;

// The console's crafting, station, anvil, coin and market commands (docs/console.md).
void RegisterCraftingCommands(Console& console);

} // namespace vh
