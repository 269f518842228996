#pragma once

namespace vh
{
class Console;
// build open|choose|mode|select|rotate|place|cancel|repair|upgrade|remove; print build, print parts,
// print readout.
void RegisterBuildingCommands(Console& console);
} // namespace vh
