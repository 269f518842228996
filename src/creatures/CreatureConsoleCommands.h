#pragma once

namespace vh
{
class Console;
// nav info, nav sample, nav path, nav show, print creatures, print creature, kill, print group, group spawn,
// group countdown.
void RegisterCreatureCommands(Console& console);
} // namespace vh
