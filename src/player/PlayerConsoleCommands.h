#pragma once

namespace vh
{

class Console;

// tp, look, set, player, use and print player; also makes the player the origin of "nearest:" targets.
void RegisterPlayerCommands(Console& console);

} // namespace vh
