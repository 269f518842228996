#pragma once

#include "core/SoundSet.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <string>

namespace vh::engine
{
class GameObject;
}

namespace vh
{

class ItemContainer;
class ItemDragHandler;
class PlayerEventHandler;
class SavableItem;
class Slot;

// Loads weapons and magazines: a drop of rounds (or of a magazine) onto an item that takes them is a load
// instead of a stack or a swap, and a reload feeds the held weapon from every matching stack of the
// inventory. Everything is read from the items' properties ("Ammo Type", "Is Ammo", "Ammo", "Ammo Capacity",
// "Is Ammo Mag", "Requires Ammo Mag", "Has Ammo Mag"). Installs itself as the drag handler's ammo loader; the
// release of the "Reload" button reloads the held item.
class AmmoDragHandler : public engine::Component
{
public:
    static constexpr const char* TryingLog = "Mermi Deneniyor";
    static constexpr const char* ReloadButton = "Reload";

    // The inventory window: its slot container is what a reload draws rounds from. None: the "Inventory"
    // collection.
    engine::Ref<engine::GameObject> m_Inventory;
    SoundSet m_ReloadAudio{{"reload"}};
    float m_ReloadVolume = 1.f;

    // The load in progress (kept after it for the console and tests).
    int m_CurrentAmmo = 0;
    int m_AmmoCapacity = 0;
    int m_NeedAmmo = 0;
    int m_AmmoStack = 0;
    bool m_SingleLoad = false;
    std::string m_TargetName;

    AmmoDragHandler() = default;
    AmmoDragHandler(const AmmoDragHandler&) = delete;

    void Configure(const engine::Config& config) override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The current scene's instance, or null.
    static AmmoDragHandler* Instance();

    // A drop of `dragged` (taken from `initialSlot`) onto `itemUnderPointer`: true when it was taken as a load;
    // what remains of the dragged rounds has then been put back (or used up). False: the normal drop rules
    // apply and nothing was changed.
    bool LoadAmmo(Slot& initialSlot, SavableItem& itemUnderPointer, const std::shared_ptr<SavableItem>& dragged);
    // Moves up to `ammoStack` rounds of `ammoItem` (the item of `initialSlot`, or the one being dragged from
    // it) into `target`. False when the target is full or cannot be loaded.
    bool loadAmmoItem(SavableItem& target, SavableItem& ammoItem, int ammoStack, Slot& initialSlot, bool animateLoad,
                      bool singleLoad);

    // Loads `weapon` from every shown inventory slot holding its ammunition, in slot order, until it is full.
    // Nothing held (null) does nothing. True when anything was loaded.
    bool ReloadVoid(const std::shared_ptr<SavableItem>& weapon);
    bool reloadKey(const std::shared_ptr<SavableItem>& weapon) { return ReloadVoid(weapon); }

    // The reload sound, unless the bow is reloading itself during play (the inventory closed): false then.
    bool PlayAudio();

    // The container a reload draws from.
    ItemContainer* InventoryContainer() const;

private:
    bool Install();
    PlayerEventHandler* Player() const;
    // The drag handler is dragging exactly this item.
    bool IsDragged(const SavableItem& item) const;

    engine::Ref<ItemDragHandler> m_DragHandler;
    bool m_Installed = false;
};

} // namespace vh
