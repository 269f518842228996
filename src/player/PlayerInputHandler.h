#pragma once

#include "core/ListenerHandle.h"
#include "engine/core/Object.h"
#include "player/PlayerComponent.h"

namespace vh
{

class InventoryController;
class MouseLook;

// Turns the input kit's named axes and buttons into the player's movement and look input, attempts and
// activities, once per frame; and carries the operations the on-screen buttons call (sprint, jump, crouch,
// aim, attack, use, the inventory, the shop, the pause menu and the rating panel). References that are not
// set (panels not built yet) make their steps do nothing.
class PlayerInputHandler : public PlayerComponent
{
public:
    static constexpr float kBackpackInterval = 0.5f;
    static constexpr float kJumpInterval = 1.f;

    // Blocks jump, sprint and crouch input while set; set by the scene.
    bool IsRiding = false;
    bool AimON = false;
    float BackpackTime = 0.f;
    float JumpTime = 0.f;

    engine::Ref<engine::GameObject> m_TouchControls;
    engine::Ref<engine::GameObject> m_Hud;
    engine::Ref<engine::GameObject> m_ShopPanel;
    engine::Ref<engine::GameObject> m_ShopItemsPanel;
    engine::Ref<engine::GameObject> m_MiniMap;
    engine::Ref<engine::GameObject> m_DayDisplay;
    engine::Ref<engine::GameObject> m_BackpackButton;
    engine::Ref<engine::GameObject> m_SecondBackpackButton;
    engine::Ref<engine::GameObject> m_MarketButton;
    engine::Ref<MouseLook> m_MouseLook;
    // The in-game menu; its "PauseMenuAc" operation opens the pause menu.
    engine::Ref<engine::GameObject> m_ExtraMenu;

    void Configure(const engine::Config& config) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

    void Sprint();
    void SprintBitti();
    void Jump();
    void Crouch();
    void Aim();
    void AimKapat();
    void Attack();
    void AttackContinuously();
    void Interact();
    void Use();
    void Interract();
    void InventoryOpen();
    void InventoryClose();
    void ShopOpen();
    void BacktoShop();
    void ShopClose();
    void PauseMenuOpen();
    void PauseMenuClose();
    void RateOpen();
    void OnChanged_InventoryState();

    // Registers the operations above by name.
    static void RegisterOperations();

private:
    InventoryController* Inventory() const;
    bool InventoryIsClosed() const;
    void ShowInventoryLayout();
    void HideInventoryLayout();
    void ToggleCrouch();
    void SetLookEnabled(bool enabled);
    static void Show(const engine::Ref<engine::GameObject>& object, bool shown);

    engine::Ref<PlayerEventHandler> m_Hooked;
    engine::Ref<InventoryController> m_Inventory;
    ListenerHandle m_Placed;
    ListenerHandle m_InventoryChanged;
};

} // namespace vh
