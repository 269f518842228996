/*
 * Spawns creatures at random points around a group, shows or hides them by the player's distance,
 * and replaces them once they are dead. Start picks the points and starts a routine that calls
 * UpdateManual at a fixed period. EnableSpawn divides the work: while it is false, UpdateManual
 * follows up to two creatures in Child1 and Child2 and switches them on and off; while it is true,
 * it runs the countdown that leads to TrySpawn. A successful spawn clears the flag, and CheckGroup
 * sets it again when the creatures are gone.
 */
#include "world/AIGroup.h"

#include "core/EntityEventHandler.h"
#include "core/GameController.h"
#include "core/PlayerEventHandler.h"
#include "crafting/SmeltingStation.h"
#include "engine/core/Config.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationSystem.h"
#include "platform/minimap/MinimapMarker.h"
#include "world/LootObject.h"

namespace vh
{

// Copies the configured values only. Spawn points, tracked creatures, campfire and boxes are left
// out, since they belong to one placed group and Start and Track find them anew.
AIGroup::AIGroup(const AIGroup& other)
    : engine::Component(other), maleplayer(other.maleplayer), m_MakeAgentsChildren(other.m_MakeAgentsChildren),
      m_Prefabs(other.m_Prefabs), m_GroupRadius(other.m_GroupRadius), m_MaxCount(other.m_MaxCount),
      m_SpawnMode(other.m_SpawnMode), m_SpawnInterval(other.m_SpawnInterval), EnableSpawn(other.EnableSpawn),
      isGroup(other.isGroup)
{
}

const char* AIGroup::ModeName(SpawnMode mode)
{
    switch (mode)
    {
    case SpawnMode::AtNight:
        return "AtNight";
    case SpawnMode::AtDaytime:
        return "AtDaytime";
    case SpawnMode::AllDay:
        return "AllDay";
    }
    return "?";
}

void AIGroup::Configure(const engine::Config& c)
{
    c.ReadRef("maleplayer", maleplayer);
    c.Read("m_MakeAgentsChildren", m_MakeAgentsChildren);
    c.Read("m_Prefabs", m_Prefabs);
    c.Read("m_GroupRadius", m_GroupRadius);
    c.Read("m_MaxCount", m_MaxCount);
    std::string mode;
    if (c.Read("m_SpawnMode", mode))
    {
        if (mode == "AtNight")
            m_SpawnMode = SpawnMode::AtNight;
        else if (mode == "AtDaytime")
            m_SpawnMode = SpawnMode::AtDaytime;
        else if (mode == "AllDay")
            m_SpawnMode = SpawnMode::AllDay;
        else
            c.Fail("m_SpawnMode", "expected AtNight, AtDaytime or AllDay");
    }
    c.Read("m_SpawnInterval", m_SpawnInterval);
    c.Read("EnableSpawn", EnableSpawn);
    c.Read("isGroup", isGroup);
    // Checked here because TrySpawn picks a template at random, so a wrong name might otherwise go
    // unnoticed for many spawns.
    for (const std::string& name : m_Prefabs)
        if (!engine::ContentLoader::TemplateExists(name))
            c.Fail("m_Prefabs", "no template named '" + name + "'");
    if (m_MaxCount < 0)
        c.Fail("m_MaxCount", "must be 0 or more");
}

engine::Transform* AIGroup::Player() const
{
    // A configured player wins over the local one. The result is null when there is neither, so
    // callers have to check it.
    if (engine::Transform* t = maleplayer.Get())
        return t;
    GameController* controller = GameController::Instance();
    PlayerEventHandler* player = controller ? controller->LocalPlayer() : nullptr;
    return player ? &player->GetTransform() : nullptr;
}

void AIGroup::Start()
{
    if (isGroup)
        if (engine::Transform* parent = GetTransform().Parent())
        {
            // The campfire and the boxes are looked up from the parent because they sit beside
            // this group in the camp, not under it.
            Campfire = parent->GetGameObject().GetComponentInChildren<SmeltingStation>(true);
            Redbox.clear();
            for (LootObject* box : parent->GetGameObject().GetComponentsInChildren<LootObject>(true))
                Redbox.emplace_back(box);
        }
    const engine::Vector3 centre = GetTransform().Position();
    engine::NavigationSystem* navigation = engine::NavigationSystem::Of(GetScene().GetEngine());
    engine::NavMeshSurface* surface = navigation ? navigation->SurfaceFor(centre) : nullptr;
    m_SpawnPoints.clear();
    for (int i = 0; i < m_MaxCount; ++i)
    {
        const engine::Vector2 a = engine::Random::InsideUnitCircle();
        const engine::Vector2 b = engine::Random::InsideUnitCircle();
        // The two axes come from separate draws, so a point can lie beyond the radius: with radius
        // 10, draws of 0.9 and 0.9 put it about 12.7 away.
        engine::Vector3 point = centre + engine::Vector3(a.x, 0.f, b.y) * m_GroupRadius;
        engine::NavMeshHit hit;
        // Without a surface or a hit the raw point is kept, so the list has m_MaxCount entries
        // either way.
        if (surface && surface->Mesh() && surface->Mesh()->SamplePosition(point, kSpawnPointSearch, hit))
            point = hit.position;
        m_SpawnPoints.push_back(point);
    }
    const engine::Transform* player = Player();
    // Notes that the player began next to the group; UpdateManual then leaves the creatures as
    // they are until the player has moved away.
    if (player && glm::length(player->Position() - centre) < kVisibleDistance)
        SpawnBool = true;
    else if (isGroup)
        RespawnBoxesLater();
    StartRoutine(C_UpdateManual());
}

engine::Routine AIGroup::C_UpdateManual()
{
    while (true)
    {
        UpdateManual();
        co_await engine::Wait(kUpdatePeriod);
    }
}

bool AIGroup::IsDead(const engine::GameObject* creature)
{
    // An empty reference or an object being destroyed counts as dead, while a creature without an
    // EntityEventHandler counts as alive.
    if (!creature || creature->IsDestroying())
        return true;
    const EntityEventHandler* hub = creature->GetComponent<EntityEventHandler>();
    return hub && hub->Health.Get() <= 0.f;
}

float AIGroup::DistanceTo(const engine::GameObject* child, const engine::Transform& player) const
{
    // With no live tracked child the group itself is measured, so an empty or cleared group never stalls.
    const engine::Vector3 at = child && !IsDead(child) ? child->GetTransform().Position() : GetTransform().Position();
    return glm::length(player.Position() - at);
}

void AIGroup::Track()
{
    const auto& children = GetTransform().Children();
    auto untracked = [&](engine::GameObject* except) -> engine::GameObject* {
        for (engine::Transform* child : children)
            if (&child->GetGameObject() != except && &child->GetGameObject() != Child1.Get() &&
                &child->GetGameObject() != Child2.Get() && !child->GetGameObject().IsDestroying())
                return &child->GetGameObject();
        return nullptr;
    };
    // m_Had1 tells a slot that was never filled from one whose creature was destroyed. Only the
    // first may take a child here; a lost one stays empty until TrySpawn clears the flag.
    if (!Child1 && !m_Had1)
        Child1 = untracked(nullptr);
    if (isGroup && !Child2 && !m_Had2)
        Child2 = untracked(Child1.Get());
    m_Had1 = m_Had1 || Child1;
    m_Had2 = m_Had2 || Child2;
    m_Tracked = m_Had1 || m_Had2;
}

void AIGroup::UpdateManual()
{
    ++m_Checks;
    const bool lostOne = (m_Had1 && !Child1) || (m_Had2 && !Child2);
    Track();
    const engine::Transform* player = Player();
    if (player)
    {
        dist = DistanceTo(Child1.Get(), *player);
        // A single group has no second creature, so its dist2 is left untouched.
        dist2 = isGroup ? DistanceTo(Child2.Get(), *player) : dist2;
    }
    // A tracked creature destroyed by something else (Remove All, a resetter) counts as dead.
    if (!EnableSpawn && lostOne)
        CheckGroup();
    if (player && !EnableSpawn)
    {
        engine::GameObject* tracked[2] = {Child1.Get(), isGroup ? Child2.Get() : nullptr};
        const float distances[2] = {dist, dist2};
        for (int i = 0; i < 2; ++i)
        {
            engine::GameObject* child = tracked[i];
            if (!child)
                continue;
            if (distances[i] < kVisibleDistance)
            {
                // Ends the whole check, the second creature included, while the player is still
                // beside the group since the start.
                if (SpawnBool)
                    return;
                child->SetActive(true);
            }
            else if (distances[i] > kVisibleDistance)
            {
                // Leaving clears SpawnBool for a single group too, or one the player started beside would never
                // switch its creature on.
                if (SpawnBool)
                {
                    if (isGroup)
                        RespawnBoxesLater();
                    SpawnBool = false;
                }
                child->SetActive(false);
            }
        }
    }
    // Coming closer pauses the countdown without resetting it, so no creature appears near the
    // player.
    if (dist > kCountdownDistance && EnableSpawn)
    {
        m_SpawnInterval -= static_cast<double>(engine::Time::Delta());
        if (m_SpawnInterval <= 0.0)
        {
            // The first call has already reset the interval and may have cleared EnableSpawn;
            // TrySpawn tests neither, so the second call still adds the group's other creature.
            TrySpawn();
            if (isGroup)
                TrySpawn();
        }
    }
}

bool AIGroup::TrySpawn()
{
    // Reset before anything can fail, so an attempt that spawns nothing waits a full interval
    // before the next one.
    m_SpawnInterval = kRespawnInterval;
    if (isGroup)
    {
        // Done ahead of the mode test, so the camp's marker and boxes come back in each mode,
        // although only AllDay goes on to spawn a creature here.
        ShowCampMarker(true);
        RespawnBoxesNow();
    }
    if (m_SpawnMode != SpawnMode::AllDay)
        return false;
    if (m_Prefabs.empty() || m_SpawnPoints.empty())
    {
        engine::Log::Error("AIGroup '" + GetGameObject().Path() + "' has no " +
                           (m_Prefabs.empty() ? "template" : "spawn point") + " to spawn from; nothing is spawned");
        return false;
    }
    // The corpses of the last creatures leave the group, so the new ones are its first children.
    for (engine::Transform* child : std::vector<engine::Transform*>(GetTransform().Children()))
        if (IsDead(&child->GetGameObject()))
        {
            child->SetParent(nullptr, true);
            if (Child1.Get() == &child->GetGameObject())
            {
                Child1.Reset();
                m_Had1 = false;
            }
            if (Child2.Get() == &child->GetGameObject())
            {
                Child2.Reset();
                m_Had2 = false;
            }
        }
    const engine::Vector3 point =
        m_SpawnPoints[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(m_SpawnPoints.size())))];
    const std::string& name =
        m_Prefabs[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(m_Prefabs.size())))];
    const float yaw = engine::Random::Range(-360.f, 360.f);
    engine::GameObject* creature = engine::ContentLoader::Instantiate(
        GetScene(), name, point, glm::angleAxis(glm::radians(yaw), engine::Vector3(0.f, 1.f, 0.f)));
    if (!creature)
        return false;
    // Track searches only this group's children, so a creature left outside is neither followed
    // nor shown and hidden by distance.
    if (m_MakeAgentsChildren)
        creature->GetTransform().SetParent(&GetTransform(), true);
    // Destroyed trackers are forgotten too, so the new creatures are tracked.
    if (!Child1)
        m_Had1 = false;
    if (!Child2)
        m_Had2 = false;
    EnableSpawn = false;
    return true;
}

void AIGroup::CheckGroup()
{
    if (isGroup)
    {
        // IsDead treats an empty slot as dead, so without this test a group that never had a
        // creature would count as wiped out.
        if (!m_Tracked)
            return;
        if (!IsDead(Child1.Get()) || !IsDead(Child2.Get()))
            return;
        ShowCampMarker(false);
        EnableSpawn = true;
        return;
    }
    // A single group is not checked for survivors: calling this is enough to start its countdown.
    EnableSpawn = true;
}

void AIGroup::RespawnBoxesLater()
{
    // At most two boxes are refilled. The delayed refill runs as a routine on the box itself,
    // whereas RespawnBoxesNow refills at once.
    for (std::size_t i = 0; i < Redbox.size() && i < 2; ++i)
        if (LootObject* box = Redbox[i].Get())
            box->StartRoutine(box->RespawnLoot());
}

void AIGroup::RespawnBoxesNow()
{
    for (std::size_t i = 0; i < Redbox.size() && i < 2; ++i)
        if (LootObject* box = Redbox[i].Get())
            box->LootRespawn();
}

void AIGroup::ShowCampMarker(bool shown)
{
    // Starting over destroys the campfires: a camp without one keeps working without its marker.
    SmeltingStation* campfire = Campfire.Get();
    platform::MinimapMarker* marker =
        campfire ? campfire->GetGameObject().GetComponentInChildren<platform::MinimapMarker>(true) : nullptr;
    if (!marker)
        return;
    if (shown)
        marker->Show();
    else
        marker->Hide();
}

} // namespace vh
