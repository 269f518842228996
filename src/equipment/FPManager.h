#pragma once

#include "core/ListenerHandle.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "player/PlayerComponent.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace vh::engine
{
class GameObject;
}

namespace vh
{

class FPObject;
class FPWeaponBase;
class SavableItem;

// One damage request that a held weapon made, for the console's `print hits`.
struct DamageRecord
{
    std::string target;
    float delta = 0.f;
    engine::Vector3 point{0.f};
    float distance = 0.f;
};

// The item in the player's hands: approves the change of the held item and draws and holsters the held
// objects in turn (one shown at a time), approves attacks, aiming and reloading, and sets the cameras' fields
// of view.
class FPManager : public PlayerComponent
{
public:
    static constexpr std::size_t kDamageRecords = 64;

    engine::Ref<engine::GameObject> m_WorldCamera;
    engine::Ref<engine::GameObject> m_FPCamera;
    float m_NormalFOV = 75.f;
    float m_AimFOV = 45.f;
    float m_FOVSetSpeed = 30.f;
    float m_AimSpeedMultiplier = 0.6f;
    float m_DrawTime = 0.7f;
    float m_HolsterTime = 0.5f;
    std::vector<engine::Ref<FPObject>> m_Objects;
    engine::Ref<FPObject> m_EquippedObject;
    engine::Ref<FPWeaponBase> m_EquippedWeapon;
    bool m_WaitingToEquip = false;
    double m_NextTimeCanEquip = 0.0;
    bool m_WaitingToDisable = false;
    double m_NextTimeCanDisable = 0.0;

    FPManager() = default;
    FPManager(const FPManager&) = delete;

    void Configure(const engine::Config& config) override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    bool Try_ChangeEquippedItem(std::shared_ptr<SavableItem> item, bool immediate);
    bool Try_AttackOnce();
    bool Try_AttackContinuously();
    bool TryStart_Aim();
    void OnStop_Aim();
    bool Try_Reload();

    // The held object for an item name, shown or not.
    FPObject* FindObject(const std::string& itemName) const;
    // The world camera's field of view when nothing changes it (the camera's own at start).
    float WorldNormalFOV() const { return m_WorldNormalFOV; }
    float WorldFOV() const;
    float HeldFOV() const;

    void RecordDamage(DamageRecord record);
    const std::deque<DamageRecord>& DamageRecords() const { return m_DamageRecords; }

private:
    bool AttackAllowed() const;
    void DrawPending();
    void HidePrevious();
    void SetWorldFOV(float fov);
    void MoveHeldFOV(float target);
    engine::Routine C_SetHeldFOV(float target);

    engine::Ref<PlayerEventHandler> m_Hooked;
    float m_WorldNormalFOV = 60.f;
    engine::RoutineHandle m_FOVRoutine;
    std::deque<DamageRecord> m_DamageRecords;
    ListenerHandle m_AimStop;
    ListenerHandle m_SleepStop;
    ListenerHandle m_CloseChange;
    ListenerHandle m_AimStartTryer;
};

} // namespace vh
