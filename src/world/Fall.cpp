/*
 * Plays a fall as one coroutine that Start launches: it waits through fixed stages, switches the
 * rigidbody between kinematic and dynamic, and finally destroys the object. Awake fills in a
 * missing body first. Elapsed and Step only read the start time the coroutine stores.
 */
#include "world/Fall.h"

#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/Rigidbody.h"

namespace vh
{

void Fall::Configure(const engine::Config& config)
{
    config.Read("force", force);
    config.ReadRef("body", body);
    config.ReadRef("Player", Player);
}

void Fall::Awake()
{
    if (!body)
        body = GetGameObject().GetComponent<engine::Rigidbody>();
}

void Fall::Start() { StartRoutine(C_Fall()); }

float Fall::Elapsed() const
{
    return m_StartedAt < 0.0 ? 0.f : static_cast<float>(engine::Time::NowPrecise() - m_StartedAt);
}

const char* Fall::Step() const
{
    // The limits add up to 0.5, 2 and 8 seconds, so 3 seconds is "falling"; before the start
    // Elapsed is 0, which gives "standing".
    const float t = Elapsed();
    if (t < StandSeconds)
        return "standing";
    if (t < StandSeconds + PushSeconds)
        return "pushed";
    if (t < StandSeconds + PushSeconds + FallSeconds)
        return "falling";
    return "lying";
}

engine::Routine Fall::C_Fall()
{
    m_StartedAt = engine::Time::NowPrecise();
    co_await engine::Wait(StandSeconds);
    if (engine::Rigidbody* b = body.Get())
        b->SetIsKinematic(false);
    co_await engine::Wait(PushSeconds);
    // Fetched again after the wait; null skips the push but not the later removal.
    engine::Rigidbody* b = body.Get();
    if (engine::GameObject* player = Player.Get(); b && player)
        b->AddTorque(player->GetTransform().Forward() * force);
    co_await engine::Wait(FallSeconds);
    if (engine::Rigidbody* again = body.Get())
        again->SetIsKinematic(true);
    co_await engine::Wait(LieSeconds);
    GetScene().GetEngine().Destroy(&GetGameObject());
}

} // namespace vh
