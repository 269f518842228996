#pragma once

#include "core/EntityVitals.h"
#include "core/ListenerHandle.h"
#include "engine/core/Object.h"
#include "player/StatDepleter.h"

namespace vh
{

class InventoryController;
class ItemHolder;
class PlayerEventHandler;

// The player's vitals, on the player: its own health rule (defence first, as a share of 100 written back into
// the change, then the generic rule; nothing while respawning), thirst and hunger falling and hurting once
// empty, defence as the sum of the worn pieces' "Defense", the running gate on Stamina and the full heal on
// waking. The landing damage, hurt reactions and out-of-world fix are EntityVitals'.
class PlayerVitals : public EntityVitals
{
public:
    static constexpr const char* kDefenseProperty = "Defense";

    StatDepleter m_ThirstDepletion;
    StatDepleter m_HungerDepletion;
    bool m_SleepRestoresHealth = true;

    PlayerVitals() = default;
    PlayerVitals(const PlayerVitals& other);

    void Configure(const engine::Config& config) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

    bool Try_ChangeHealth(const HealthEventData& data) override;
    // Defense ← the sum of the "Defense" of every worn piece.
    void RecomputeDefense();

protected:
    void MoveTo(const engine::Vector3& position) override;
    // Not while swimming: the water breaks the fall onto its floor.
    bool CanTakeFallDamage() const override;

private:
    PlayerEventHandler* Player() const;
    void HurtBy(float damage);

    engine::Ref<InventoryController> m_Inventory;
    ListenerHandle m_RunTryer, m_SleepStopped, m_EquipmentChanged;
};

} // namespace vh
