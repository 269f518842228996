#pragma once

namespace vh
{

class Console;

// "inspect CONTAINER INDEX", "print inspector", "inspector consume|dismantle|split|drop|unload" and "eat".
void RegisterInspectorCommands(Console& console);

} // namespace vh
