#pragma once

namespace vh
{

class Console;

// The mini-map's console commands: "print minimap", "minimap scale S", "minimap north|heading" and
// "minimap marker PATH show|hide|remove".
void RegisterMinimapCommands(Console& console);

} // namespace vh
