#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"

#include <string>
#include <vector>

namespace vh
{

class LootObject;
class SmeltingStation;

// One spawn area of creatures, which become its children. It keeps them switched off while the player is
// more than 100 away and on within it; once they are dead it counts down while the player is more than 50
// away, then spawns again (a camp twice, with its campfire's marker shown and its two boxes refilled).
// Nothing of a group is saved: a restart starts from the scene.
class AIGroup : public engine::Component
{
public:
    enum class SpawnMode
    {
        AtNight = 0,
        AtDaytime = 1,
        AllDay = 2,
    };

    static constexpr float kUpdatePeriod = 0.5f;
    static constexpr float kVisibleDistance = 100.f;
    static constexpr float kCountdownDistance = 50.f;
    static constexpr double kRespawnInterval = 150.0;
    static constexpr float kSpawnPointSearch = 10.f;

    // The player's transform; unset: the scene's player.
    engine::Ref<engine::Transform> maleplayer;
    bool m_MakeAgentsChildren = true;
    std::vector<std::string> m_Prefabs;
    float m_GroupRadius = 10.f;
    int m_MaxCount = 3;
    SpawnMode m_SpawnMode = SpawnMode::AtNight;
    // Counted in double: one frame's time is taken off per check, and in float the 1800 steps of a 30 s
    // countdown at 60 frames a second end a step late.
    double m_SpawnInterval = 30.0;
    bool EnableSpawn = true;
    std::vector<engine::Vector3> m_SpawnPoints;
    bool isGroup = false;
    engine::Ref<SmeltingStation> Campfire;
    std::vector<engine::Ref<LootObject>> Redbox;
    bool SpawnBool = false;
    engine::Ref<engine::GameObject> Child1;
    engine::Ref<engine::GameObject> Child2;
    float dist = 0.f;
    float dist2 = 0.f;

    AIGroup() = default;
    AIGroup(const AIGroup& other);

    void Configure(const engine::Config& config) override;
    void Start() override;

    void UpdateManual();
    // Spawns one creature (in AllDay mode) and restarts the countdown; false when nothing was created.
    bool TrySpawn();
    void CheckGroup();

    static const char* ModeName(SpawnMode mode);
    static bool IsDead(const engine::GameObject* creature);
    int Checks() const { return m_Checks; }

private:
    engine::Routine C_UpdateManual();
    engine::Transform* Player() const;
    void RespawnBoxesLater();
    void RespawnBoxesNow();
    void ShowCampMarker(bool shown);
    void Track();
    float DistanceTo(const engine::GameObject* child, const engine::Transform& player) const;

    int m_Checks = 0;
    bool m_Tracked = false;
    // Whether Child1 / Child2 were set since the last spawn, so that one destroyed meanwhile is seen as gone.
    bool m_Had1 = false;
    bool m_Had2 = false;
};

} // namespace vh
