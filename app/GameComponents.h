#pragma once

namespace vh::app
{

// Every library's component types, by the names content uses, and the item database and icons they read.
// The program and every harness that builds the game's scenes register through here, so none of them misses a
// library that a scene names. Safe to call more than once.
void RegisterGameComponents();

} // namespace vh::app
