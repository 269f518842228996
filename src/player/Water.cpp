/*
 * Loads a body of water's drinkable flag from its configuration.
 */
#include "player/Water.h"

#include "engine/core/Config.h"

namespace vh
{

void Water::Configure(const engine::Config& c) { c.Read("isDrinkable", isDrinkable); }

} // namespace vh
