#pragma once

namespace vh
{

class Console;

// The console commands of the inventory: "give ITEM COUNT".
void RegisterInventoryCommands(Console& console);

} // namespace vh
