/*
 * Moves a plane forward every frame and, on the first frame in which the drop point no longer lies
 * ahead, starts a routine that drops the crates and then destroys the plane's object. Update sets
 * AirdropSpawned before starting the routine, so later frames don't start another. The plane flies
 * on while the routine waits, so each crate appears where the plane has got to by then.
 */
#include "world/PlaneManager.h"

#include "engine/core/Config.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace vh
{

void PlaneManager::Configure(const engine::Config& c)
{
    c.Read("Airspeed", Airspeed);
    c.Read("AirdropObject", AirdropObject);
    c.ReadRef("AirdropSpawnTransform", AirdropSpawnTransform);
    c.Read("AirdropPos", AirdropPos);
    // Negated so that NaN, which fails every comparison, is refused as well.
    if (!(Airspeed >= 0.f))
        c.Fail("Airspeed", "must be 0 or more");
}

void PlaneManager::Update()
{
    engine::Transform& t = GetTransform();
    t.SetPosition(t.Position() + t.Forward() * (Airspeed * engine::Time::Delta()));
    if (!AirdropSpawned && ReachedDropPoint())
    {
        AirdropSpawned = true;
        StartRoutine(C_Drop());
    }
}

// Measured along the heading, so a plane flying west or due north drops as surely as one flying east.
bool PlaneManager::ReachedDropPoint() const
{
    const engine::Transform& t = GetTransform();
    engine::Vector3 ahead = AirdropPos - t.Position();
    engine::Vector3 heading = t.Forward();
    ahead.y = 0.f;
    heading.y = 0.f;
    // A dot product over the ground. Heading (-1, 0, 0) with the drop point at x = 50: at x = 60
    // it is -10 * -1 = 10, still ahead; at x = 50 it is 0, reached.
    return ahead.x * heading.x + ahead.z * heading.z <= 0.f;
}

engine::Routine PlaneManager::C_Drop()
{
    for (int i = 0; i < CratesToDrop; ++i)
    {
        if (i > 0)
            co_await engine::Wait(SecondCrateDelay);
        DropCrate();
    }
    co_await engine::Wait(RemoveDelay);
    GetScene().GetEngine().Destroy(&GetGameObject());
}

void PlaneManager::DropCrate()
{
    const engine::Transform* spawn = AirdropSpawnTransform.Get();
    const engine::Vector3 at = spawn ? spawn->Position() : GetTransform().Position();
    // Counted even without a template, so a save never sends what was already tried.
    ++m_CratesDropped;
    if (!engine::ContentLoader::Instantiate(GetScene(), AirdropObject, at, engine::Quaternion(1.f, 0.f, 0.f, 0.f)))
        engine::Log::Warning("Airdrop: no crate template '" + AirdropObject + "'");
}

} // namespace vh
