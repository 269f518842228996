#pragma once

namespace vh
{
class Console;
// equip, fire, reload, aim; print equipped, print hits, print sounds.
void RegisterEquipmentCommands(Console& console);
} // namespace vh
