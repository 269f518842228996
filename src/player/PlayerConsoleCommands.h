#pragma once

namespace vh
{

class Console;

// tp, look, set, player, use, print player and print distance; also makes the player the origin of "nearest:"
// targets.
void RegisterPlayerCommands(Console& console);

} // namespace vh
