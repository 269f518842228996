#pragma once

#include "world/MineableObject.h"

namespace vh
{

// A rock: a mineable object of its own name in content, nothing more.
class MineableStone : public MineableObject
{
};

} // namespace vh
