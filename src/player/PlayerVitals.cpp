/*
 * Adds the player's own rules to EntityVitals. Each frame thirst and hunger run down and may hurt
 * through the ChangeHealth attempt, while Try_ChangeHealth scales a change by the defence summed
 * from the worn equipment. Awake hooks the running gate and the heal on waking to the player,
 * Start hooks the equipment, and OnDestroy removes all three.
 */
#include "player/PlayerVitals.h"

#include "core/HealthEventData.h"
#include "core/PlayerEventHandler.h"
#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "items/ItemHolder.h"
#include "items/SavableItem.h"
#include "items/inventory/InventoryController.h"
#include "player/CCDrivenController.h"

namespace vh
{
namespace
{
// A missing block keeps the depleter's defaults, and so does a field missing inside it.
void ReadDepleter(const engine::Config& c, std::string_view field, StatDepleter& depleter)
{
    if (!c.Has(field))
        return;
    const engine::Config d = c.Child(field);
    d.Read("m_DepletionRate", depleter.m_DepletionRate);
    d.Read("m_Damage", depleter.m_Damage);
    d.Read("m_DamagePeriod", depleter.m_DamagePeriod);
    // Must follow the reads: whatever has not been read by now is reported as an unknown field.
    for (const std::string& unread : d.UnreadFields())
        d.Fail(unread, "no such field");
    if (!(depleter.m_DepletionRate >= 0.f))
        d.Fail("m_DepletionRate", "must be 0 or more");
}
} // namespace

// Copies the settings only. The inventory reference and the listener handles stay empty, because
// they stand for the original's registrations; the copy makes its own in Awake and Start. A new
// setting has to be added to this list.
PlayerVitals::PlayerVitals(const PlayerVitals& other)
    : EntityVitals(other), m_ThirstDepletion(other.m_ThirstDepletion), m_HungerDepletion(other.m_HungerDepletion),
      m_SleepRestoresHealth(other.m_SleepRestoresHealth)
{
}

void PlayerVitals::Configure(const engine::Config& c)
{
    EntityVitals::Configure(c);
    ReadDepleter(c, "m_ThirstDepletion", m_ThirstDepletion);
    ReadDepleter(c, "m_HungerDepletion", m_HungerDepletion);
    c.Read("m_SleepRestoresHealth", m_SleepRestoresHealth);
}

// Null when the entity is not a player, which is why the callers check it.
PlayerEventHandler* PlayerVitals::Player() const { return dynamic_cast<PlayerEventHandler*>(Entity()); }

void PlayerVitals::Awake()
{
    EntityVitals::Awake();
    PlayerEventHandler* player = Player();
    if (!player)
        return;
    m_RunTryer = player->Run.AddStartTryer([this] {
        const PlayerEventHandler* p = Player();
        return p && p->Stamina.Get() > 0.f;
    });
    m_SleepStopped = player->Sleep.AddStopListener([this] {
        // The setting is read when the sleep stops, so changing it during play takes effect.
        if (PlayerEventHandler* p = Player(); p && m_SleepRestoresHealth)
            p->ChangeHealth.Try(HealthEventData(100.f));
    });
}

void PlayerVitals::Start()
{
    // Found once: looking for a missing singleton every frame would search the scene.
    m_Inventory = InventoryController::Instance();
    if (InventoryController* inventory = m_Inventory.Get())
        m_EquipmentChanged = inventory->EquipmentChanged.AddListener([this](ItemHolder&) { RecomputeDefense(); });
    // The equipment may have been restored before this started.
    RecomputeDefense();
}

void PlayerVitals::OnDestroy()
{
    if (PlayerEventHandler* player = Player())
    {
        player->Run.RemoveStartTryer(m_RunTryer);
        player->Sleep.RemoveStopListener(m_SleepStopped);
    }
    if (InventoryController* inventory = m_Inventory.Get())
        inventory->EquipmentChanged.RemoveListener(m_EquipmentChanged);
    EntityVitals::OnDestroy();
}

void PlayerVitals::Update()
{
    EntityVitals::Update();
    PlayerEventHandler* player = Player();
    if (!player)
        return;
    const float dt = engine::Time::Delta();
    const float now = engine::Time::Now();
    // Thirst and hunger are independent: both can hurt in the same frame, as two separate
    // attempts.
    if (m_ThirstDepletion.Deplete(player->Thirst, dt, now))
        HurtBy(m_ThirstDepletion.m_Damage);
    if (m_HungerDepletion.Deplete(player->Hunger, dt, now))
        HurtBy(m_HungerDepletion.m_Damage);
}

void PlayerVitals::HurtBy(float damage)
{
    // The damage is given as a positive amount; a negative Delta is what lowers health.
    if (PlayerEventHandler* player = Player())
        player->ChangeHealth.Try(HealthEventData(-damage));
}

bool PlayerVitals::Try_ChangeHealth(const HealthEventData& data)
{
    PlayerEventHandler* player = Player();
    if (!player || player->Respawning.Get())
        return false;
    // A share of 100 in floating point: the integer quotient would be 0 for every defence below 100.
    data.Delta *= 1.f - static_cast<float>(player->Defense.Get()) / 100.f;
    // With a defence of 25, a Delta of -40 arrives here as -30. It was changed in place, so the
    // caller's data holds the reduced value as well.
    return ApplyHealthChange(data);
}

void PlayerVitals::RecomputeDefense()
{
    PlayerEventHandler* player = Player();
    const InventoryController* inventory = m_Inventory.Get();
    // Without an inventory Defense keeps the value it has, such as a restored one.
    if (!player || !inventory)
        return;
    // Summed afresh each time instead of adjusted by the changed piece, so it cannot drift. Empty
    // holders and items without the property add nothing: pieces of 10 and 15 give 25.
    int defense = 0;
    for (const std::shared_ptr<ItemHolder>& holder : inventory->GetEquipmentHolders())
        if (const std::shared_ptr<SavableItem> item = holder->CurrentItem())
            if (const ItemProperty::Value* value = item->GetPropertyValue(kDefenseProperty))
                defense += value->m_Int.Current();
    // Set once after the loop, so listeners never see a partial sum.
    player->Defense.Set(defense);
}

bool PlayerVitals::CanTakeFallDamage() const
{
    const PlayerEventHandler* player = Player();
    // With no player the base rule decides alone.
    return EntityVitals::CanTakeFallDamage() && !(player && player->Swim.Active());
}

void PlayerVitals::MoveTo(const engine::Vector3& position)
{
    if (CCDrivenController* controller = GetGameObject().GetComponent<CCDrivenController>())
        controller->Teleport(position);
    else
        EntityVitals::MoveTo(position);
}

} // namespace vh
