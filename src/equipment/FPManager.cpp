/*
 * Runs what the player holds: it swaps objects in and out and decides when they may attack, aim or
 * reload. Awake installs handlers on the player's events and OnDestroy takes them off again. A
 * change of item only stores the item and sets due times; Update later hides the old object and
 * draws the new one. Attacks pass AttackAllowed before reaching the weapon, with the world camera
 * as the source of the view. Aiming slows the player and, for hitscan weapons, moves the held
 * camera's field of view over several frames.
 */
#include "equipment/FPManager.h"

#include "core/PlayerEventHandler.h"
#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "equipment/FPHitscan.h"
#include "equipment/FPObject.h"
#include "equipment/FPWeaponBase.h"
#include "items/SavableItem.h"
#include "items/inventory/InventoryController.h"

#include <algorithm>
#include <cmath>

namespace vh
{
namespace
{
// Null covers both an unset or destroyed object and one without a camera, so callers need a single
// test.
engine::Camera* CameraOf(const engine::Ref<engine::GameObject>& object)
{
    engine::GameObject* go = object.Get();
    return go ? go->GetComponent<engine::Camera>() : nullptr;
}

// A scene without an inventory counts as closed, so attacking and aiming work there.
bool InventoryIsClosed()
{
    const InventoryController* inventory = InventoryController::Instance();
    return !inventory || inventory->IsClosed();
}
} // namespace

void FPManager::Configure(const engine::Config& config)
{
    config.ReadRef("m_WorldCamera", m_WorldCamera);
    config.ReadRef("m_FPCamera", m_FPCamera);
    config.Read("m_NormalFOV", m_NormalFOV);
    config.Read("m_AimFOV", m_AimFOV);
    config.Read("m_FOVSetSpeed", m_FOVSetSpeed);
    config.Read("m_AimSpeedMultiplier", m_AimSpeedMultiplier);
    config.Read("m_DrawTime", m_DrawTime);
    config.Read("m_HolsterTime", m_HolsterTime);
}

void FPManager::Awake()
{
    // Remembers the world camera's starting value, which DrawPending restores when the hands
    // become empty.
    if (engine::Camera* world = CameraOf(m_WorldCamera))
        m_WorldNormalFOV = world->m_FieldOfView;
    if (engine::Camera* held = CameraOf(m_FPCamera))
        held->m_FieldOfView = m_NormalFOV;

    m_Objects.clear();
    for (FPObject* object : GetGameObject().GetComponentsInChildren<FPObject>(true))
        m_Objects.emplace_back(object);

    // Without a player nothing is hooked: m_Hooked stays empty and the objects keep their active
    // state.
    PlayerEventHandler* player = Player();
    if (!player)
        return;
    m_Hooked = player;
    player->ChangeEquippedItem.SetTryer(
        [this](std::shared_ptr<SavableItem> item, bool immediate) { return Try_ChangeEquippedItem(item, immediate); });
    player->AttackOnce.SetTryer([this] { return Try_AttackOnce(); });
    player->AttackContinuously.SetTryer([this] { return Try_AttackContinuously(); });
    m_AimStartTryer = player->Aim.AddStartTryer([this] { return TryStart_Aim(); });
    m_AimStop = player->Aim.AddStopListener([this] { OnStop_Aim(); });
    // On waking, the shown object goes through On_Draw again with the current item. One that is
    // being put away is left alone.
    m_SleepStop = player->Sleep.AddStopListener([this] {
        PlayerEventHandler* p = m_Hooked.Get();
        if (FPObject* shown = m_EquippedObject.Get(); shown && p && !m_WaitingToDisable)
            shown->On_Draw(p->EquippedItem.Get());
    });
    // Coming close to an object breaks off aiming unless the weapon may be used there.
    // TryStart_Aim applies the same rule, so aiming cannot simply start again.
    m_CloseChange = player->IsCloseToAnObject.AddChangeListener([this](bool close) {
        PlayerEventHandler* p = m_Hooked.Get();
        const FPWeaponBase* weapon = m_EquippedWeapon.Get();
        if (close && p && p->Aim.Active() && weapon && !weapon->m_UseWhileNearObjects)
            p->Aim.ForceStop();
    });
    player->Reload.SetTryer([this](int, bool) { return Try_Reload(); });

    // Everything starts hidden; DrawPending activates the one object that is needed.
    for (const engine::Ref<FPObject>& object : m_Objects)
        if (FPObject* o = object.Get())
            o->GetGameObject().SetActive(false);
}

// The handlers capture this manager, so they must come off before it goes, or the player would
// call into a dead object. If the player went first, there is nothing to undo.
void FPManager::OnDestroy()
{
    PlayerEventHandler* player = m_Hooked.Get();
    if (!player)
        return;
    player->ChangeEquippedItem.SetTryer(nullptr);
    player->AttackOnce.SetTryer(nullptr);
    player->AttackContinuously.SetTryer(nullptr);
    player->Reload.SetTryer(nullptr);
    player->Aim.RemoveStartTryer(m_AimStartTryer);
    player->Aim.RemoveStopListener(m_AimStop);
    player->Sleep.RemoveStopListener(m_SleepStop);
    player->IsCloseToAnObject.RemoveChangeListener(m_CloseChange);
}

// Asking for the item already equipped succeeds without touching the timers. Another change during
// the wait replaces the stored item and restarts the wait, so only the last choice is drawn.
bool FPManager::Try_ChangeEquippedItem(std::shared_ptr<SavableItem> item, bool immediate)
{
    PlayerEventHandler* player = m_Hooked.Get();
    if (!player || item == player->EquippedItem.Get())
        return true;
    const double now = engine::Time::NowPrecise();
    const double holster = immediate ? 0.0 : m_HolsterTime;
    m_WaitingToEquip = true;
    // With an object out, the draw waits for its holstering: at 10.0 with a holster time of 0.5,
    // both due times are 10.5. With empty hands the next Update may draw at once.
    m_NextTimeCanEquip = now + (m_EquippedObject ? holster : 0.0);
    if (FPObject* shown = m_EquippedObject.Get())
    {
        // An object already disabled, for example by an earlier change still waiting, is not
        // holstered again.
        if (shown->IsEnabled)
            shown->On_Holster();
        m_WaitingToDisable = true;
        m_NextTimeCanDisable = now + holster;
    }
    player->EquippedItem.Set(std::move(item));
    return true;
}

void FPManager::Update()
{
    const double now = engine::Time::NowPrecise();
    // Hiding comes first and clears its flag, so when both times fall due together the swap
    // happens within one Update.
    if (m_WaitingToDisable && FPObject::Reached(now, m_NextTimeCanDisable))
        HidePrevious();
    if (m_WaitingToEquip && !m_WaitingToDisable && FPObject::Reached(now, m_NextTimeCanEquip))
        DrawPending();
}

void FPManager::HidePrevious()
{
    m_WaitingToDisable = false;
    if (FPObject* shown = m_EquippedObject.Get())
        shown->GetGameObject().SetActive(false);
    // Both references are cleared together; an empty weapon reference makes AttackAllowed refuse
    // until the next draw.
    m_EquippedObject = nullptr;
    m_EquippedWeapon = nullptr;
}

void FPManager::DrawPending()
{
    m_WaitingToEquip = false;
    PlayerEventHandler* player = m_Hooked.Get();
    // Read from the player now, not saved at the request, so the newest choice counts. No item, or
    // a name no object carries, gives a null `next` and empty hands.
    const std::shared_ptr<SavableItem> item = player ? player->EquippedItem.Get() : nullptr;
    FPObject* next = item ? FindObject(item->Name()) : nullptr;
    // Whatever else is still out goes first: one object in the hands at a time.
    for (const engine::Ref<FPObject>& object : m_Objects)
        if (FPObject* o = object.Get(); o && o != next && o->GetGameObject().ActiveSelf())
        {
            if (o->IsEnabled)
                o->On_Holster();
            o->GetGameObject().SetActive(false);
        }
    if (!next)
    {
        SetWorldFOV(m_WorldNormalFOV);
        return;
    }
    // Activated before On_Draw, so the object is already active when its draw logic runs.
    next->GetGameObject().SetActive(true);
    next->On_Draw(item);
    m_EquippedObject = next;
    // Null for a held object that is no weapon: it can be shown but never attacks.
    m_EquippedWeapon = dynamic_cast<FPWeaponBase*>(next);
    SetWorldFOV(static_cast<float>(next->m_TargetFOV));
}

// Compares names exactly, and the first match in the order collected by Awake wins if two objects
// share a name.
FPObject* FPManager::FindObject(const std::string& itemName) const
{
    for (const engine::Ref<FPObject>& object : m_Objects)
        if (FPObject* o = object.Get(); o && o->m_ObjectName == itemName)
            return o;
    return nullptr;
}

void FPManager::SetWorldFOV(float fov)
{
    // The normal value stands for the player's own field of view.
    if (std::abs(fov - m_WorldNormalFOV) < 1e-3f)
        fov = m_WorldNormalFOV;
    if (engine::Camera* world = CameraOf(m_WorldCamera))
        world->m_FieldOfView = fov;
}

float FPManager::WorldFOV() const
{
    const engine::Camera* world = CameraOf(m_WorldCamera);
    return world ? world->m_FieldOfView : 0.f;
}

float FPManager::HeldFOV() const
{
    const engine::Camera* held = CameraOf(m_FPCamera);
    return held ? held->m_FieldOfView : 0.f;
}

// Every condition must hold at the moment of the attempt. The last one makes a fresh weapon wait:
// drawn at 10.5 with a draw time of 0.4, it may attack from 10.9.
bool FPManager::AttackAllowed() const
{
    const PlayerEventHandler* player = m_Hooked.Get();
    const FPWeaponBase* weapon = m_EquippedWeapon.Get();
    if (!player || !weapon || m_WaitingToDisable || !weapon->IsEnabled)
        return false;
    if (player->IsCloseToAnObject.Get() && !weapon->m_UseWhileNearObjects)
        return false;
    if (!player->NearLadders.empty() || player->Run.Active() || !InventoryIsClosed())
        return false;
    return FPObject::Reached(engine::Time::NowPrecise(), weapon->LastDrawTime + m_DrawTime);
}

bool FPManager::Try_AttackOnce()
{
    FPWeaponBase* weapon = m_EquippedWeapon.Get();
    // AttackAllowed returns false for a null weapon, so the call after && is reached only with a
    // valid one. Swapping the operands would lose that guard.
    return AttackAllowed() && weapon->TryAttackOnce(m_WorldCamera.Get());
}

bool FPManager::Try_AttackContinuously()
{
    FPWeaponBase* weapon = m_EquippedWeapon.Get();
    return AttackAllowed() && weapon->TryAttackContinuously(m_WorldCamera.Get());
}

// Needs only a shown object, not a weapon, though near an obstacle a non-weapon is refused. All
// refusals come before the first change, so a failed start leaves the view and speed untouched.
bool FPManager::TryStart_Aim()
{
    PlayerEventHandler* player = m_Hooked.Get();
    const FPObject* shown = m_EquippedObject.Get();
    const FPWeaponBase* weapon = m_EquippedWeapon.Get();
    if (!player || !player->NearLadders.empty())
        return false;
    if (player->IsCloseToAnObject.Get() && !(weapon && weapon->m_UseWhileNearObjects))
        return false;
    if (!shown || m_WaitingToDisable ||
        !FPObject::Reached(engine::Time::NowPrecise(), shown->LastDrawTime + m_DrawTime))
        return false;
    if (!InventoryIsClosed() || player->Run.Active())
        return false;
    if (dynamic_cast<const FPHitscan*>(shown))
        MoveHeldFOV(m_AimFOV);
    player->MovementSpeedFactor.Set(m_AimSpeedMultiplier);
    return true;
}

// Undoes both effects of TryStart_Aim. For an object that never moved the view, the routine finds
// the target already reached and ends at once.
void FPManager::OnStop_Aim()
{
    MoveHeldFOV(m_NormalFOV);
    if (PlayerEventHandler* player = m_Hooked.Get())
        player->MovementSpeedFactor.Set(1.f);
}

// Asks less than an attack does: running, ladders, an open inventory and the draw time do not
// block a reload.
bool FPManager::Try_Reload()
{
    FPWeaponBase* weapon = m_EquippedWeapon.Get();
    return weapon && weapon->IsEnabled && weapon->TryReload();
}

void FPManager::MoveHeldFOV(float target)
{
    // A routine still running towards the old target would pull against the new one.
    StopRoutine(m_FOVRoutine);
    m_FOVRoutine = StartRoutine(C_SetHeldFOV(target));
}

engine::Routine FPManager::C_SetHeldFOV(float target)
{
    engine::Camera* held = CameraOf(m_FPCamera);
    while (held && std::abs(held->m_FieldOfView - target) > 1e-3f)
    {
        const float step = m_FOVSetSpeed * engine::Time::Delta();
        const float difference = target - held->m_FieldOfView;
        // The clamp keeps the last step from overshooting: with a step of 0.6 and 0.3 left to go,
        // it moves 0.3 and lands on the target.
        held->m_FieldOfView += std::clamp(difference, -step, step);
        co_await engine::NextFrame();
        // Fetched again after the frame, since the camera may have been destroyed meanwhile; the
        // loop then ends.
        held = CameraOf(m_FPCamera);
    }
}

void FPManager::RecordDamage(DamageRecord record)
{
    // Drops the oldest record once the list is full. The newest stays at the back, the order
    // PrintHits relies on.
    if (m_DamageRecords.size() == kDamageRecords)
        m_DamageRecords.pop_front();
    m_DamageRecords.push_back(std::move(record));
}

} // namespace vh
