#pragma once

namespace vh
{
// GameController, PlayerEventHandler and AIEventHandler, by their own names.
void RegisterCoreComponents();
} // namespace vh
