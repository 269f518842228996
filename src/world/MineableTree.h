#pragma once

#include "world/MineableObject.h"

namespace vh
{

// A tree: a mineable object of its own name in content, nothing more.
class MineableTree : public MineableObject
{
};

} // namespace vh
