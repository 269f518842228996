/*
 * Waits in a routine begun by Start, then destroys the object. The delay is read when the routine
 * runs, so changing `time` later has no effect.
 */
#include "world/Destroy.h"

#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace vh
{

void Destroy::Configure(const engine::Config& c)
{
    c.Read("time", time);
    if (time < 0)
        c.Fail("time", "can't be negative");
}

void Destroy::Start() { StartRoutine(C_Destroy()); }

engine::Routine Destroy::C_Destroy()
{
    co_await engine::Wait(static_cast<float>(time));
    GetScene().GetEngine().Destroy(&GetGameObject());
}

} // namespace vh
