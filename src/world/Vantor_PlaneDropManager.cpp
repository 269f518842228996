#include "world/Vantor_PlaneDropManager.h"

#include "engine/core/Config.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "persistence/SaveStore.h"
#include "world/PlaneManager.h"

#include <algorithm>
#include <cmath>

namespace vh
{

void Vantor_PlaneDropManager::Configure(const engine::Config& c)
{
    c.ReadRef("Player", Player);
    c.Read("Vantor_PlaneSpawn", Vantor_PlaneSpawn);
    c.ReadRef("PlaneStart", PlaneStart);
    c.ReadRefs("PlaneStop", PlaneStop);
    c.Read("VerifiedPath", VerifiedPath);
}

void Vantor_PlaneDropManager::Start()
{
    AirdropTimer = FirstPlane;
    if (SaveStore::Get().HasKey("Saved"))
        ReadStoredTimer();
}

// A save from before planes flew has "Saved" and no timer: it waits as a new game does.
void Vantor_PlaneDropManager::ReadStoredTimer()
{
    SaveStore& store = SaveStore::Get();
    if (!store.HasKey(TimerKey))
        return;
    const float stored = store.GetFloat(TimerKey, static_cast<float>(FirstPlane));
    if (!std::isfinite(stored) || stored < 0.f)
    {
        engine::Log::Warning("Airdrop: the stored timer (" + engine::NumberText::Shortest(stored) +
                             ") is not a time; the next plane comes in " +
                             engine::NumberText::Whole(static_cast<int>(FirstPlane)) + " s");
        return;
    }
    AirdropTimer = stored;
}

void Vantor_PlaneDropManager::Update()
{
    AirdropTimer += engine::Time::Delta();
    if (AirdropTimer >= PlaneInterval || m_Waiting)
        SendPlane();
}

void Vantor_PlaneDropManager::LateUpdate()
{
    if (VerifiedPath)
        SendPlane();
}

void Vantor_PlaneDropManager::SaveGame() { SaveStore::Get().SetFloat(TimerKey, static_cast<float>(AirdropTimer)); }

engine::Transform* Vantor_PlaneDropManager::GetClosestObject() const
{
    const engine::Transform* player = Player.Get();
    if (!player)
        return nullptr;
    engine::Transform* closest = nullptr;
    float best = DropPointReach;
    for (const engine::Ref<engine::Transform>& ref : PlaneStop)
        if (engine::Transform* stop = ref.Get())
        {
            const float distance = engine::Math::Distance(stop->Position(), player->Position());
            if (distance < best)
            {
                best = distance;
                closest = stop;
            }
        }
    return closest;
}

bool Vantor_PlaneDropManager::SendPlane()
{
    engine::Transform* start = PlaneStart.Get();
    engine::Transform* target = GetClosestObject();
    if (!start || !target)
    {
        if (!m_WaitLogged)
            engine::Log::Info(start ? "Airdrop: no drop point within 1000 of the player; the plane waits"
                                    : "Airdrop: the manager has no PlaneStart; no plane flies");
        m_WaitLogged = true;
        m_Waiting = start != nullptr;
        VerifiedPath = false;
        return false;
    }
    const engine::Vector3 dropPoint = target->Position();
    start->LookAt(dropPoint);
    engine::GameObject* plane = engine::ContentLoader::Instantiate(GetScene(), Vantor_PlaneSpawn, start->Position(),
                                                                   engine::Quaternion(1.f, 0.f, 0.f, 0.f));
    if (plane)
    {
        // Level flight: a low drop point never takes the plane down into the hills.
        const engine::Vector3 from = plane->GetTransform().Position();
        plane->GetTransform().LookAt({dropPoint.x, from.y, dropPoint.z});
        if (PlaneManager* manager = plane->GetComponent<PlaneManager>())
            manager->AirdropPos = dropPoint;
    }
    else
        engine::Log::Warning("Airdrop: no plane template '" + Vantor_PlaneSpawn + "'");
    AirdropTimer = 0.0;
    VerifiedPath = false;
    m_Waiting = false;
    m_WaitLogged = false;
    return plane != nullptr;
}

double Vantor_PlaneDropManager::SecondsToNextPlane() const { return std::max(0.0, PlaneInterval - AirdropTimer); }

} // namespace vh
