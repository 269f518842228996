#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "world/AIGroup.h"

#include <string>
#include <vector>

namespace vh
{
namespace engine
{
class Text;
}

// Spawns cannibals at the scene's "Spawn Point" objects, one every m_SpawnInterval seconds while fewer than
// m_MaxCount live and the mode allows it (night by the sky, day, or always). With m_ShowGUI it shows its
// debug panel.
class CannibalSpawner : public engine::Component
{
public:
    static constexpr const char* kSpawnPointTag = "Spawn Point";

    bool m_ShowGUI = true;
    bool m_EnableSpawning = true;
    int m_MaxCount = 20;
    AIGroup::SpawnMode m_SpawnMode = AIGroup::SpawnMode::AtNight;
    float m_SpawnInterval = 30.f;
    std::vector<std::string> m_Prefabs;
    float m_LastUpdateTime = 0.f;
    std::vector<engine::Ref<engine::Transform>> m_SpawnPoints;
    std::vector<engine::Ref<engine::GameObject>> m_AliveCannibals;

    CannibalSpawner() = default;
    CannibalSpawner(const CannibalSpawner& other);

    void Configure(const engine::Config& config) override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Whether the mode allows a spawn now.
    bool ModeAllows() const;
    // One cannibal now at a random spawn point; nullptr (and an error naming the spawner) without a template
    // or a spawn point.
    engine::GameObject* SpawnOne();
    // Destroys every creature whose name holds "Cannibal" and empties the list.
    void RemoveAll();
    int AliveCount();
    engine::GameObject* Panel() const { return m_Panel.Get(); }

private:
    void BuildPanel();
    void RefreshPanel();

    engine::Ref<engine::GameObject> m_Panel;
    engine::Ref<engine::Text> m_ToggleText;
    engine::Ref<engine::Text> m_IntervalText;
    engine::Ref<engine::Text> m_CountText;
    bool m_ToldMissing = false;
};

// Puts one m_CannibalPrefab at each of its spawn points, under m_Container, when it starts and whenever the key
// O goes down (after destroying what the container held).
class CannibalResetter : public engine::Component
{
public:
    std::string m_CannibalPrefab;
    std::vector<engine::Ref<engine::Transform>> m_SpawnPoints;
    engine::Ref<engine::Transform> m_Container;

    CannibalResetter() = default;
    CannibalResetter(const CannibalResetter& other);

    void Configure(const engine::Config& config) override;
    void Start() override;
    void Update() override;

    void ResetCannibals();
};

} // namespace vh
