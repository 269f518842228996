#pragma once

#include "Options.h"

#include <functional>
#include <string>

namespace vh::engine
{
class Engine;
}

namespace vh::app
{

// --bench: plays "NewMap" along a set path for a fixed time, twice (without and then with shadows), and
// prints the frame figures of both passes, each with its per-pass table; --bench-pass runs one of the two.
class BenchRun
{
public:
    // One frame of `dt` seconds: events, the engine's step, presenting; false when the window was closed.
    using Frame = std::function<bool(float dt)>;

    // `fixedStep` > 0 plays at that step instead of the real frame time (headless runs).
    static int Run(engine::Engine& engine, const Options& options, const std::function<bool(double)>& shouldStop,
                   const Frame& frame, const std::string& device, float fixedStep = 0.f);
};

} // namespace vh::app
