/*
 * Two components that put creatures into the scene. The spawner gathers its points once in Start;
 * its Update then checks the switch, the time, the number alive and the mode before SpawnOne
 * creates a creature and adds it to the list that AliveCount thins out. The debug panel's buttons
 * write straight into the fields Update reads, and RefreshPanel brings the labels back in line.
 * The resetter keeps no list: it empties its container and fills it again from its points.
 */
#include "world/CannibalSpawner.h"

#include "core/EntityEventHandler.h"
#include "engine/core/Config.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "platform/sky/Sky.h"

#include <algorithm>
#include <cmath>

namespace vh
{
namespace
{
// An absent field leaves `mode` at its default and counts as success. Only an unknown word gives
// false, after the error is recorded, and `mode` is untouched then too.
bool ReadMode(const engine::Config& c, AIGroup::SpawnMode& mode)
{
    std::string text;
    if (!c.Read("m_SpawnMode", text))
        return true;
    for (AIGroup::SpawnMode m :
         {AIGroup::SpawnMode::AtNight, AIGroup::SpawnMode::AtDaytime, AIGroup::SpawnMode::AllDay})
        if (text == AIGroup::ModeName(m))
        {
            mode = m;
            return true;
        }
    c.Fail("m_SpawnMode", "expected AtNight, AtDaytime or AllDay");
    return false;
}

// The turn is about the y axis, so the creature stays upright. The range covers the circle twice:
// -90 and 270 are the same heading.
engine::Quaternion RandomYaw()
{
    return glm::angleAxis(glm::radians(engine::Random::Range(-360.f, 360.f)), engine::Vector3(0.f, 1.f, 0.f));
}
} // namespace

// Copies only what Configure reads. The timer, spawn points, list of living creatures and panel
// start afresh, so a copy neither counts another spawner's creatures nor destroys its panel.
CannibalSpawner::CannibalSpawner(const CannibalSpawner& other)
    : engine::Component(other), m_ShowGUI(other.m_ShowGUI), m_EnableSpawning(other.m_EnableSpawning),
      m_MaxCount(other.m_MaxCount), m_SpawnMode(other.m_SpawnMode), m_SpawnInterval(other.m_SpawnInterval),
      m_Prefabs(other.m_Prefabs)
{
}

void CannibalSpawner::Configure(const engine::Config& c)
{
    c.Read("m_ShowGUI", m_ShowGUI);
    c.Read("m_EnableSpawning", m_EnableSpawning);
    c.Read("m_MaxCount", m_MaxCount);
    ReadMode(c, m_SpawnMode);
    c.Read("m_SpawnInterval", m_SpawnInterval);
    c.Read("m_Prefabs", m_Prefabs);
    for (const std::string& name : m_Prefabs)
        if (!engine::ContentLoader::TemplateExists(name))
            c.Fail("m_Prefabs", "no template named '" + name + "'");
}

void CannibalSpawner::Start()
{
    // Points are collected only here, so an object tagged later is not used.
    m_SpawnPoints.clear();
    for (engine::GameObject* point : GetScene().FindGameObjectsWithTag(kSpawnPointTag))
        m_SpawnPoints.emplace_back(&point->GetTransform());
    if (m_ShowGUI)
        BuildPanel();
}

// The panel's buttons hold a raw pointer to this spawner, so the panel must go with it; a later
// click would otherwise call into a destroyed object.
void CannibalSpawner::OnDestroy()
{
    if (engine::GameObject* panel = m_Panel.Get())
        GetScene().GetEngine().Destroy(panel);
}

bool CannibalSpawner::ModeAllows() const
{
    if (m_SpawnMode == AIGroup::SpawnMode::AllDay)
        return true;
    // A scene without a Sky counts as day: AtNight then never allows a spawn and AtDaytime does.
    const platform::Sky* sky = GetScene().FindObjectOfType<platform::Sky>();
    const bool night = sky && sky->IsNight();
    return m_SpawnMode == AIGroup::SpawnMode::AtNight ? night : !night;
}

// Counting also removes the dead from the list, which is why this is not const; a dead creature
// thereby frees its place under m_MaxCount.
int CannibalSpawner::AliveCount()
{
    std::erase_if(m_AliveCannibals, [](const engine::Ref<engine::GameObject>& c) { return AIGroup::IsDead(c.Get()); });
    return static_cast<int>(m_AliveCannibals.size());
}

void CannibalSpawner::Update()
{
    const float now = engine::Time::Now();
    // The cheap tests come first, so the list is walked only once the time is up and the scene is
    // searched for a Sky only while there is room.
    if (!m_EnableSpawning || now <= m_LastUpdateTime || AliveCount() >= m_MaxCount || !ModeAllows())
        return;
    // Despite its name the field holds the time after which the next spawn may come: a spawn at 40
    // with an interval of 30 stores 70. A changed interval therefore counts only from the next
    // spawn on.
    m_LastUpdateTime = now + m_SpawnInterval;
    SpawnOne();
}

// Looks at neither the limit, the mode nor the timer, which Update has checked before; a direct
// call can go beyond m_MaxCount.
engine::GameObject* CannibalSpawner::SpawnOne()
{
    // Points destroyed since Start are dropped first, so the emptiness test and the random pick
    // see only live ones.
    std::erase_if(m_SpawnPoints, [](const engine::Ref<engine::Transform>& t) { return !t; });
    if (m_Prefabs.empty() || m_SpawnPoints.empty())
    {
        if (!m_ToldMissing)
            engine::Log::Error("CannibalSpawner '" + GetGameObject().Path() + "' has no " +
                               (m_Prefabs.empty() ? "template" : "object tagged \"Spawn Point\"") +
                               " to spawn from; nothing is spawned");
        // Never cleared again, so each spawner logs this error once and not at every interval.
        m_ToldMissing = true;
        return nullptr;
    }
    // Both picks pass the list size as the upper bound and rely on the integer Range leaving it
    // out: 3 points give index 0, 1 or 2. The return above rules out an empty list.
    const engine::Transform* point =
        m_SpawnPoints[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(m_SpawnPoints.size())))].Get();
    const std::string& name =
        m_Prefabs[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(m_Prefabs.size())))];
    engine::GameObject* cannibal = engine::ContentLoader::Instantiate(GetScene(), name, point->Position(), RandomYaw());
    if (cannibal)
        m_AliveCannibals.emplace_back(cannibal);
    RefreshPanel();
    return cannibal;
}

// Goes through the scene and not the list, so matching creatures that this spawner did not make
// are destroyed too. The EntityEventHandler test spares other objects with the word in their name,
// such as the "Cannibal Spawner Panel".
void CannibalSpawner::RemoveAll()
{
    engine::Engine& engine = GetScene().GetEngine();
    for (const auto& object : GetScene().Objects())
        if (object && !object->IsDestroying() && object->Name().find("Cannibal") != std::string::npos &&
            object->GetComponent<EntityEventHandler>())
            engine.Destroy(object.get());
    m_AliveCannibals.clear();
}

void CannibalSpawner::BuildPanel()
{
    using engine::Vector2;
    engine::GameObject* overlay = engine::UiBuilder::Overlay(GetScene(), "Cannibal Spawner Panel", 40);
    m_Panel = overlay;
    const engine::Color back(0.f, 0.f, 0.f, 0.6f), button(0.25f, 0.25f, 0.25f, 0.9f);
    engine::GameObject* box =
        engine::UiBuilder::Box(*overlay, "Panel", Vector2(260.f, 210.f), Vector2(-500.f, 0.f), back);
    engine::UiBuilder::Label(*box, "Title", "# CANNIBAL SPAWNER", 16, Vector2(240.f, 24.f), Vector2(0.f, -86.f));
    engine::Button* toggle = engine::UiBuilder::PushButton(*box, "Enable Spawning", "", Vector2(240.f, 26.f),
                                                           Vector2(0.f, -56.f), button, [this] {
                                                               m_EnableSpawning = !m_EnableSpawning;
                                                               RefreshPanel();
                                                           });
    m_ToggleText = toggle->GetGameObject().GetComponentInChildren<engine::Text>();
    m_IntervalText =
        engine::UiBuilder::Label(*box, "Spawn Interval", "", 14, Vector2(150.f, 24.f), Vector2(-35.f, -24.f));
    m_CountText = engine::UiBuilder::Label(*box, "Max Count", "", 14, Vector2(150.f, 24.f), Vector2(-35.f, 26.f));
    // Rounds before clamping, so a configured 30.4 steps up to 31, and 3 stepped down stays 3. A
    // configured value outside the limits is pulled in at the first click. The buttons capture
    // this lambda by copy because the local one is gone when BuildPanel returns.
    auto step = [this](float& value, float by, float min, float max) {
        value = std::clamp(std::round(value + by), min, max);
        RefreshPanel();
    };
    engine::UiBuilder::PushButton(*box, "Interval -", "-", Vector2(30.f, 24.f), Vector2(65.f, -24.f), button,
                                  [this, step] { step(m_SpawnInterval, -1.f, 3.f, 120.f); });
    engine::UiBuilder::PushButton(*box, "Interval +", "+", Vector2(30.f, 24.f), Vector2(100.f, -24.f), button,
                                  [this, step] { step(m_SpawnInterval, 1.f, 3.f, 120.f); });
    // A count of 0 stops spawning altogether, since AliveCount is then never below the limit.
    engine::UiBuilder::PushButton(*box, "Count -", "-", Vector2(30.f, 24.f), Vector2(65.f, 26.f), button,
                                  [this] { m_MaxCount = std::clamp(m_MaxCount - 1, 0, 99), RefreshPanel(); });
    engine::UiBuilder::PushButton(*box, "Count +", "+", Vector2(30.f, 24.f), Vector2(100.f, 26.f), button,
                                  [this] { m_MaxCount = std::clamp(m_MaxCount + 1, 0, 99), RefreshPanel(); });
    engine::UiBuilder::PushButton(*box, "Remove All", "Remove All", Vector2(240.f, 28.f), Vector2(0.f, 80.f), button,
                                  [this] { RemoveAll(); });
    // The toggle and both value labels were built with empty text; this fills them in.
    RefreshPanel();
}

// SpawnOne calls this with or without a panel; when none was built the references are empty and
// nothing happens.
void CannibalSpawner::RefreshPanel()
{
    if (engine::Text* t = m_ToggleText.Get())
        t->SetText(std::string(m_EnableSpawning ? "[x] " : "[ ] ") + "Enable Spawning");
    if (engine::Text* t = m_IntervalText.Get())
        t->SetText("Spawn Interval: " + engine::NumberText::Whole(static_cast<int>(std::lround(m_SpawnInterval))));
    if (engine::Text* t = m_CountText.Get())
        t->SetText("Max Count: " + engine::NumberText::Whole(m_MaxCount));
}

CannibalResetter::CannibalResetter(const CannibalResetter& other)
    : engine::Component(other), m_CannibalPrefab(other.m_CannibalPrefab), m_SpawnPoints(other.m_SpawnPoints),
      m_Container(other.m_Container)
{
}

void CannibalResetter::Configure(const engine::Config& c)
{
    c.ReadRequired("m_CannibalPrefab", m_CannibalPrefab);
    c.ReadRefs("m_SpawnPoints", m_SpawnPoints);
    c.ReadRef("m_Container", m_Container);
    if (!m_CannibalPrefab.empty() && !engine::ContentLoader::TemplateExists(m_CannibalPrefab))
        c.Fail("m_CannibalPrefab", "no template named '" + m_CannibalPrefab + "'");
}

void CannibalResetter::Start() { ResetCannibals(); }

void CannibalResetter::Update()
{
    if (engine::Input::GetKeyDown(engine::KeyCode::O))
        ResetCannibals();
}

void CannibalResetter::ResetCannibals()
{
    // Checked before anything is destroyed or created, so a missing container leaves the scene as
    // it was.
    engine::Transform* container = m_Container.Get();
    if (!container)
    {
        engine::Log::Error("CannibalResetter '" + GetGameObject().Path() + "' has no container; nothing is reset");
        return;
    }
    // Everything under the container goes, whatever it is, so the spawn points themselves must not
    // be kept there.
    for (engine::Transform* child : container->Children())
        GetScene().GetEngine().Destroy(&child->GetGameObject());
    for (const auto& point : m_SpawnPoints)
        if (const engine::Transform* p = point.Get())
            engine::ContentLoader::Instantiate(GetScene(), m_CannibalPrefab, p->Position(), p->Rotation(), container);
}

} // namespace vh
