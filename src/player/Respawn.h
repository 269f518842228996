#pragma once

#include "engine/core/Component.h"

namespace vh
{

// Marks where the player respawns when the scene has no object tagged "Spawn Point" and the player has not
// slept anywhere.
class Respawn : public engine::Component
{
};

} // namespace vh
