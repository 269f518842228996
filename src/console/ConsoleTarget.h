#pragma once

#include "console/ConsoleResult.h"
#include "engine/math/Math.h"

#include <cstddef>
#include <functional>

namespace vh::engine
{
class Engine;
class GameObject;
} // namespace vh::engine

namespace vh
{

class ConsoleCall;

// An argument that names an object (TARGET): a scene path or object name as `print object` takes it, or
// "nearest:NAME", the nearest active object named NAME (its copies, "NAME(Clone)", count too) or carrying a
// component registered as NAME. Nearest is measured from the origin the game installs (the player), else
// from the main camera, else from the world's origin.
class ConsoleTarget
{
public:
    static constexpr const char* NearestPrefix = "nearest:";

    using Origin = std::function<bool(engine::Engine& engine, engine::Vector3& origin)>;
    static void SetOrigin(Origin origin);

    // Ok with `out` set, or the error the command returns.
    static ConsoleResult Find(const ConsoleCall& call, std::size_t index, engine::GameObject*& out);
};

} // namespace vh
