#pragma once

#include "core/ListenerHandle.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "persistence/IQuitSaveable.h"
#include "player/PlayerComponent.h"

#include <deque>

namespace vh
{

class InventoryController;
class PlayerInputHandler;

// Turns the look axes into the camera's pitch and slight roll (on the look root) and the body's yaw (on the
// player root), with the sensitivities of the settings read every frame. Keeps the desktop pointer as the
// player left it (the lock button, "Lock Pointer", Escape) and frees it while the inventory is open. Writes
// the body's and the look root's rotation at quit and restores them when it starts.
class MouseLook : public PlayerComponent, public IQuitSaveable
{
public:
    static constexpr const char* NoLookRootError = "Assign the look root in the inspector!";
    static constexpr const char* LockButtonText = "Lock Cursor (Hit 'Esc' to unlock)";

    engine::Ref<engine::Transform> m_LookRoot;
    // Unset: the player's own object.
    engine::Ref<engine::Transform> m_PlayerRoot;
    bool m_Invert = false;
    bool m_ShowLockButton = true;
    bool m_CanUnlock = true;
    float m_Sensitivity = 2.5f;
    float m_AIMSensitivity = 2.f;
    int m_SmoothSteps = 10;
    float m_SmoothWeight = 0.4f;
    float m_RollAngle = 10.f;
    float m_RollSpeed = 3.f;
    engine::Vector2 m_DefaultLookLimits{-60.f, 90.f};
    // Pitch (x) and yaw (y) in degrees.
    engine::Vector2 m_LookAngles{0.f};
    float m_CurrentRollAngle = 0.f;
    std::deque<engine::Vector2> m_SmoothBuffer;
    // The comfort settings, read every frame like the sensitivities: the stick's own sensitivity, and
    // whether the player turned the vertical look over (on top of the authored m_Invert).
    float m_GamepadSensitivity = 1.f;
    bool m_InvertY = false;
    bool m_InventoryIsOpen = false;
    bool ButtonBas = false;
    bool CamLock = false;
    // Shown while the inventory is closed; unset: the input handler's touch controls.
    engine::Ref<engine::GameObject> m_TouchCanvas;
    // The desktop's lock button (its text is LockButtonText), shown while the pointer is free and the
    // inventory closed; its click calls LockCursor.
    engine::Ref<engine::GameObject> m_LockButton;

    void Configure(const engine::Config& config) override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;
    void OnApplicationQuit() override;
    void SaveAtQuit() override;

    void ButtonBasTrue() { ButtonBas = true; }
    void ButtonBasFalse() { ButtonBas = false; }
    void CamBasTrue() { CamLock = true; }
    void CamBasFalse() { CamLock = false; }
    // The lock button: locks the pointer for mouse look, where the device can.
    void LockCursor();

    // Turns the view to this yaw and pitch (positive looks down; clamped to the limits) at once.
    void SetLook(float yaw, float pitch);
    // Takes the look angles from the transforms (after anything else turned them): pitch from the look root's
    // local x in -180..180, yaw from the body.
    void SyncFromTransforms();
    float Yaw() const { return m_LookAngles.y; }
    float Pitch() const { return m_LookAngles.x; }
    // The averaging of the raw look samples; a frame time of 0 adds no sample and turns nothing.
    engine::Vector2 SmoothLook(const engine::Vector2& sample, float frameTime);
    // The same averaging of the gamepad's share of the look axes, kept apart.
    engine::Vector2 SmoothPad(const engine::Vector2& sample, float frameTime);

private:
    engine::Transform* PlayerRoot() const;
    engine::Vector2 Smooth(std::deque<engine::Vector2>& buffer, const engine::Vector2& sample, float frameTime);
    engine::Vector2 GamepadLook() const;
    void Apply();
    void OnChanged_InventoryState(bool open);
    void ApplyPointer();
    void HandlePointerKeys();
    void ShowLockButton();
    PlayerInputHandler* Handler() const;
    bool AimOn() const;

    std::deque<engine::Vector2> m_PadSmoothBuffer;
    engine::Ref<InventoryController> m_Inventory;
    ListenerHandle m_InventoryChanged;
    mutable engine::Ref<PlayerInputHandler> m_Handler;
    // How the player left the desktop pointer: locked for mouse look, or free.
    bool m_PointerWanted = true;
    bool m_Started = false;
};

} // namespace vh
