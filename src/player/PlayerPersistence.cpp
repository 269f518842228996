/*
 * Carries the player's position and vitals between SaveStore and the running player. SaveGame
 * writes them as floats and flushes once; RestoreGame reads them back through helpers that check
 * type and range, so one bad value leaves only its own stat, or the position as a whole,
 * unrestored. Position is restored first and health last. Pause and quit save through
 * SaveWithoutCycle, which steps aside when the scene holds a Save.
 */
#include "player/PlayerPersistence.h"

#include "core/PlayerEventHandler.h"
#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Scene.h"
#include "persistence/Save.h"
#include "persistence/SaveStore.h"
#include "player/CCDrivenController.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace vh
{
namespace
{
// SaveGame writes this key with all the others, so finding it means a save was made. The two
// places must keep the same name, or RestoreGame finds nothing to restore.
constexpr const char* kPresenceKey = "ThirstData";

// The float under `key`, or nothing (logged) when the key holds another kind of value.
std::optional<float> StoredFloat(const SaveStore& store, const char* key)
{
    if (store.TypeOf(key) != platform::ValueType::Float)
    {
        // A missing key is left out silently; only one that is there with another type is logged.
        if (store.HasKey(key))
            engine::Log::Warning(std::string("PlayerPersistence: \"") + key +
                                 "\" holds no number; the player keeps its own value");
        return std::nullopt;
    }
    const float value = store.GetFloat(key);
    // NaN and infinity stop here, so the comparisons and the conversion to int in RestoreGame get
    // finite numbers only.
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

// StoredFloat plus the range of a vital, both ends included: 0 and 100 pass, 100.5 is logged and
// dropped rather than clamped.
std::optional<float> StoredVital(const SaveStore& store, const char* key)
{
    std::optional<float> value = StoredFloat(store, key);
    if (value && !(*value >= 0.f && *value <= 100.f))
    {
        engine::Log::Warning(std::string("PlayerPersistence: \"") + key + "\" holds " +
                             engine::NumberText::Shortest(*value) +
                             ", outside 0 to 100; the player keeps its own value");
        return std::nullopt;
    }
    return value;
}
} // namespace

void PlayerPersistence::Configure(const engine::Config& c)
{
    c.Read("m_MapMin", m_MapMin);
    c.Read("m_MapMax", m_MapMax);
    // Written as a negated "all in order" so that a NaN on any axis fails too. Equal corners are
    // allowed.
    if (!(m_MapMin.x <= m_MapMax.x && m_MapMin.y <= m_MapMax.y && m_MapMin.z <= m_MapMax.z))
        c.Fail("m_MapMax", "must not lie below m_MapMin on any axis");
}

void PlayerPersistence::Start() { RestoreGame(); }

void PlayerPersistence::SaveGame()
{
    PlayerEventHandler* player = Player();
    // Leaving before the first write keeps the previous save whole.
    if (!player || player->Respawning.Get())
        return;
    SaveStore& store = SaveStore::Get();
    const engine::Vector3 position = GetTransform().Position();
    store.SetFloat("PlayerX", position.x);
    store.SetFloat("PlayerY", position.y);
    store.SetFloat("PlayerZ", position.z);
    store.SetFloat("ThirstData", player->Thirst.Get());
    store.SetFloat("HungerData", player->Hunger.Get());
    store.SetFloat("HealthData", player->Health.Get());
    // Defense is a whole number, stored as a float because StoredFloat accepts no other type when
    // it is read back.
    store.SetFloat("DefenseData", static_cast<float>(player->Defense.Get()));
    store.Flush();
}

bool PlayerPersistence::RestoreGame()
{
    PlayerEventHandler* player = Player();
    SaveStore& store = SaveStore::Get();
    if (!player || !store.HasKey(kPresenceKey))
        return false;

    const std::optional<float> x = StoredFloat(store, "PlayerX");
    const std::optional<float> y = StoredFloat(store, "PlayerY");
    const std::optional<float> z = StoredFloat(store, "PlayerZ");
    // All three axes or none: a stored x with the spawn point's y could put the player in a place
    // it never stood.
    if (x && y && z)
    {
        const engine::Vector3 position(*x, *y, *z);
        // The borders count as on the map: with the default box an x of 100000 is accepted and
        // 100001 is not.
        if (position.x >= m_MapMin.x && position.y >= m_MapMin.y && position.z >= m_MapMin.z &&
            position.x <= m_MapMax.x && position.y <= m_MapMax.y && position.z <= m_MapMax.z)
        {
            if (CCDrivenController* controller = GetGameObject().GetComponent<CCDrivenController>())
                controller->Teleport(position);
            else
                GetTransform().SetPosition(position);
        }
        else
            engine::Log::Warning("PlayerPersistence: the stored position " + engine::NumberText::Shortest(*x) + " " +
                                 engine::NumberText::Shortest(*y) + " " + engine::NumberText::Shortest(*z) +
                                 " is off the map; the player starts at the spawn point");
    }
    else
        engine::Log::Warning(
            "PlayerPersistence: the stored position is incomplete; the player starts at the spawn point");

    // Thirst and hunger first: a health of 0 starts the death handling at once, which sees them as restored.
    if (const std::optional<float> thirst = StoredVital(store, "ThirstData"))
        player->Thirst.Set(*thirst == 0.f ? 0.1f : *thirst);
    // A stored 0 comes back as 0.1, as for thirst, so neither stat starts out empty; any other
    // value in range is kept as it is.
    if (const std::optional<float> hunger = StoredVital(store, "HungerData"))
        player->Hunger.Set(*hunger == 0.f ? 0.1f : *hunger);
    // Unlike the vitals, defence is clamped instead of refused, then cut to a whole number: 140
    // becomes 100 and 37.9 becomes 37. PlayerVitals::RecomputeDefense replaces it with the sum of
    // the worn pieces when it runs with an inventory.
    if (const std::optional<float> defense = StoredFloat(store, "DefenseData"))
        player->Defense.Set(static_cast<int>(std::clamp(*defense, 0.f, 100.f)));
    if (const std::optional<float> health = StoredVital(store, "HealthData"))
        player->Health.Set(*health);
    // True means that a save was found, even if some of its values were left out.
    return true;
}

void PlayerPersistence::SaveWithoutCycle()
{
    // With a save cycle in the scene, its own save of the same moment writes these keys in its one commit.
    if (GetScene().FindObjectOfType<Save>())
        return;
    SaveGame();
}

void PlayerPersistence::OnApplicationPause(bool paused)
{
    if (paused)
        SaveWithoutCycle();
}

void PlayerPersistence::OnApplicationQuit() { SaveWithoutCycle(); }

} // namespace vh
