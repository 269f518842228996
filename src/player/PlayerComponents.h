#pragma once

namespace vh
{

// Registers the player's component types and their operations by name.
void RegisterPlayerComponents();

} // namespace vh
