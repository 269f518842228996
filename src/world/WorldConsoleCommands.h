#pragma once

namespace vh
{

class Console;

// The console commands of the world: hit, print resource, print resources, print loot, lootall, respawnloot,
// adddetails (docs/console.md).
void RegisterWorldCommands(Console& console);

} // namespace vh
