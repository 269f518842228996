#pragma once

#include "core/ListenerHandle.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <memory>
#include <string>

namespace vh::engine
{
class GameObject;
class Image;
class Text;
} // namespace vh::engine

namespace vh::platform
{
class Builder;
enum class BuildMode;
} // namespace vh::platform

namespace vh
{

class Hotbar;
class KR_Swim;
class PlayerEventHandler;
class SavableItem;
class UICircularMenu;

// Build mode as the held item decides it: a plan or a hammer opens the way to the circular menu, a placeable
// item ("Build2") goes straight into placing its part, anything else lays out the combat or consume panels.
// Owns the build window, cancels building when the inventory opens or the player swims, and uses up a held
// placeable item once its part is placed.
class CustomBuildingMenu : public engine::Component
{
public:
    static constexpr float kOpenDelay = 0.2f;
    static constexpr const char* kNoHotbarError = "The Hotbar has been not found !";

    // The window and the circular menu, built under this object when it wakes (content/ui/…).
    std::string m_Layout;
    bool BuildKontrol2 = false;
    bool BuildFurnace = false;
    engine::Ref<UICircularMenu> menu;
    engine::Ref<engine::GameObject> Sag;
    engine::Ref<engine::GameObject> AimWeapon;
    engine::Ref<engine::GameObject> NoAimWeapon;
    engine::Ref<engine::GameObject> Eat;
    engine::Ref<engine::GameObject> EatDrink;
    engine::Ref<engine::Image> EatDrinkImage;
    engine::Ref<engine::GameObject> House;
    engine::Ref<engine::GameObject> Build;
    engine::Ref<engine::GameObject> Text;
    engine::Ref<engine::Text> m_ItemName;
    engine::Ref<engine::Text> m_MainDescription;
    engine::Ref<engine::Text> m_SecondaryDescription;
    engine::Ref<engine::Image> m_Icon;
    engine::Ref<engine::GameObject> m_NotMessage;
    engine::Ref<engine::GameObject> m_RefillMessage;
    engine::Ref<engine::GameObject> Window;
    engine::Ref<Hotbar> m_Hotbar;
    engine::Ref<KR_Swim> Swim;
    engine::Ref<PlayerEventHandler> m_Player;
    // The jump controls that the circular menu's category swaps (the hammer's normal jump, the plan's big one).
    engine::Ref<engine::GameObject> NormalJump;
    engine::Ref<engine::GameObject> BigJump;

    CustomBuildingMenu() = default;
    CustomBuildingMenu(const CustomBuildingMenu&) = delete;

    void Configure(const engine::Config& config) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

    void BuildOn();
    void WindowKapat();
    void BuildOff();
    void BuildObjectAc();
    void TickNo();
    void TickNo2();
    void KapatLan();
    void KapatHouse();
    void WaterKapat();
    void DestroyItem();
    void BuildS_f_rla();
    void PS_f_rla();
    void PAttack();
    void PAim();
    void PHammer();
    void PConsume(const SavableItem& item);
    // The held-item rule table.
    void OnChangeEquippedItem(const std::shared_ptr<SavableItem>& item);

    bool WindowOpen() const;
    bool Active() const { return m_Active; }

private:
    engine::Routine C_OpenWindow();
    void SetMode(platform::BuildMode mode) const;
    platform::Builder* KitBuilder() const;
    void HideMessages();
    void Hook(PlayerEventHandler& player);
    void Unhook();

    bool m_Active = false;
    engine::Ref<PlayerEventHandler> m_Hooked;
    ListenerHandle m_EquipListener;
    ListenerHandle m_StartTryer;
    ListenerHandle m_StopTryer;
    ListenerHandle m_InventoryListener;
    engine::RoutineHandle m_Opening;
};

} // namespace vh
