/*
 * Turns a drop of rounds or of a magazine into a load, and refills the held weapon when the reload
 * button is released. Both paths meet in LoadAmmo, which decides which kind of load applies and
 * hands the amounts to loadAmmoItem, the place where round counts and slots change. Start gives
 * the drag handler a callback that captures this component, so OnDestroy has to take it back. The
 * numbers of the latest load stay in member fields that the next load overwrites.
 */
#include "items/ammo/AmmoDragHandler.h"

#include "core/GameController.h"
#include "core/PlayerEventHandler.h"
#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "items/ItemHolder.h"
#include "items/ItemNames.h"
#include "items/SavableItem.h"
#include "items/ammo/AmmoProperties.h"
#include "items/inventory/InventoryController.h"
#include "items/ui/GUIController.h"
#include "items/ui/ItemContainer.h"
#include "items/ui/ItemDragHandler.h"
#include "items/ui/Slot.h"

namespace vh
{

using namespace AmmoProperties;

void AmmoDragHandler::Configure(const engine::Config& c)
{
    c.ReadRef("m_Inventory", m_Inventory);
    c.Read("m_ReloadAudio", m_ReloadAudio.m_Clips);
    c.Read("m_ReloadVolume", m_ReloadVolume);
}

AmmoDragHandler* AmmoDragHandler::Instance()
{
    engine::Engine* engine = engine::Engine::CurrentOrNull();
    return engine ? engine->ActiveScene().Singleton<AmmoDragHandler>() : nullptr;
}

void AmmoDragHandler::Start()
{
    if (!Install())
        engine::Log::Warning("The ammunition loader on '" + GetGameObject().Name() +
                             "' found no item drag handler; rounds dropped on weapons are stacked or swapped.");
}

bool AmmoDragHandler::Install()
{
    // A drag handler found through the parent lookup wins over the shared instance, so a handler
    // close to this object is preferred when there are several.
    ItemDragHandler* handler = GetGameObject().GetComponentInParent<ItemDragHandler>();
    if (!handler)
        handler = ItemDragHandler::Instance();
    if (!handler)
        return false;
    m_DragHandler = handler;
    // The callback holds a bare pointer to this component and is valid only as long as the
    // component lives.
    handler->SetAmmoLoader([this](Slot& initialSlot, SavableItem& target, const std::shared_ptr<SavableItem>& dragged) {
        return LoadAmmo(initialSlot, target, dragged);
    });
    m_Installed = true;
    return true;
}

void AmmoDragHandler::OnDestroy()
{
    // An empty callback replaces the one that captured this component; otherwise a later drop
    // would call into a destroyed object. The handler may have gone first, so the reference is
    // tested before use.
    if (ItemDragHandler* handler = m_DragHandler.Get(); handler && m_Installed)
        handler->SetAmmoLoader({});
    m_Installed = false;
}

void AmmoDragHandler::Update()
{
    if (!engine::Input::GetButtonUp(ReloadButton))
        return;
    // With empty hands the pointer passed on is null, which ReloadVoid answers with false.
    if (PlayerEventHandler* player = Player())
        reloadKey(player->EquippedItem.Get());
}

PlayerEventHandler* AmmoDragHandler::Player() const
{
    GameController* game = GameController::Instance();
    return game ? game->LocalPlayer() : nullptr;
}

ItemContainer* AmmoDragHandler::InventoryContainer() const
{
    // The fallback below serves two cases: no window is set, or the window has no slot container
    // among its children.
    if (const engine::GameObject* window = m_Inventory.Get())
        if (ItemContainer* container = window->GetComponentInChildren<ItemContainer>(true))
            return container;
    const GUIController* gui = GUIController::Instance();
    return gui ? gui->GetContainer("Inventory") : nullptr;
}

bool AmmoDragHandler::IsDragged(const SavableItem& item) const
{
    const ItemDragHandler* handler = m_DragHandler.Get();
    // Compares addresses, not names, so another stack of the same ammunition does not count as the
    // dragged one.
    return handler && handler->IsDragging() && handler->DraggedItem().get() == &item;
}

// Tries the cases in a fixed order: loose rounds into a magazine, an empty stack, rounds into an
// item that needs no magazine, and last a magazine into a weapon. The order matters because each
// later case relies on the earlier ones having returned.
bool AmmoDragHandler::LoadAmmo(Slot& initialSlot, SavableItem& target, const std::shared_ptr<SavableItem>& dragged)
{
    engine::Log::Info(TryingLog);
    if (!dragged || dragged.get() == &target)
        return false;
    SavableItem& ammo = *dragged;
    const std::string* targetType = AmmoType(target);
    const std::string* ammoType = AmmoType(ammo);
    // The calibre texts must match exactly, and the dragged item must be marked as ammunition; a
    // weapon of the same calibre lacks that mark and is left to the normal drop rules.
    if (!targetType || !ammoType || *targetType != *ammoType || !ammo.HasProperty(IsAmmo))
        return false;

    const bool draggedIsMagazine = IsMagazine(ammo);
    // A magazine dropped on a magazine skips this branch and, if its stack count is positive, ends
    // in the refusal further down, so rounds are not moved between magazines.
    if (IsMagazine(target) && !draggedIsMagazine)
    {
        const int rounds = ammo.CurrentInStack();
        return rounds > 0 && loadAmmoItem(target, ammo, rounds, initialSlot, true, true);
    }
    if (!IsLoadable(target))
        return false;
    if (ammo.CurrentInStack() <= 0)
    {
        // An empty stack counts as handled: it goes back to its slot and the result is true,
        // although no round was moved.
        if (IsDragged(ammo))
            m_DragHandler->PutBack();
        initialSlot.Refresh();
        return true;
    }
    ItemProperty::Value* hasMagazine = target.GetPropertyValue(HasAmmoMag);
    // A weapon that requires a magazine but has no "Has Ammo Mag" value also lands here and takes
    // loose rounds, because there is no flag to record a magazine in.
    if (!IsMagazineFed(target) || !hasMagazine)
    {
        if (draggedIsMagazine)
            return false;
        return loadAmmoItem(target, ammo, ammo.CurrentInStack(), initialSlot, true, false);
    }

    if (!draggedIsMagazine)
        return false;
    if (hasMagazine->m_Bool)
    {
        engine::Log::Info("'" + target.Name() + "' already holds a magazine; the magazine is not inserted.");
        return false;
    }
    const ItemProperty::Value* magazineRounds = ammo.GetPropertyValue(Ammo);
    // For a magazine the rounds inside count, not its stack count, which is the number of
    // magazines.
    const int rounds = magazineRounds ? magazineRounds->m_Int.Current() : 0;
    if (rounds < 1)
    {
        engine::Log::Info("The magazine dropped on '" + target.Name() + "' is empty; it is not inserted.");
        return false;
    }
    // With capacity 30 and 5 rounds loaded, 25 are needed: a magazine of 25 goes in, one of 26 is
    // refused.
    const int need = Capacity(target) - Loaded(target);
    if (rounds > need)
    {
        // A magazine is one item: its surplus rounds have nowhere to go but the magazine itself.
        engine::Log::Info("The magazine holds " + engine::NumberText::Whole(rounds) + " rounds and '" + target.Name() +
                          "' takes " + engine::NumberText::Whole(std::max(need, 0)) + "; it is not inserted.");
        return false;
    }
    if (!loadAmmoItem(target, ammo, rounds, initialSlot, true, true))
        return false;
    // Set only after the load succeeded, so a refused load cannot leave the weapon marked as
    // holding a magazine.
    hasMagazine->SetValue(ItemProperty::Type::Bool, true);
    return true;
}

// Fills the target from ammoStack and ends in one of two ways: rounds are left over and stay in
// ammoItem, or the whole item is used up. For a magazine, ammoStack is the number of rounds inside
// it.
bool AmmoDragHandler::loadAmmoItem(SavableItem& target, SavableItem& ammoItem, int ammoStack, Slot& initialSlot,
                                   bool animateLoad, bool singleLoad)
{
    (void)animateLoad; // the slot's own refresh is the only animation a load has
    ItemProperty::Value* loaded = target.GetPropertyValue(Ammo);
    if (!loaded || !target.HasProperty(AmmoCapacity))
    {
        engine::Log::Warning("'" + target.Name() + "' has no \"Ammo\" or \"Ammo Capacity\" and cannot be loaded.");
        return false;
    }
    m_TargetName = target.Name();
    m_CurrentAmmo = Loaded(target);
    m_AmmoCapacity = Capacity(target);
    m_SingleLoad = singleLoad;
    m_AmmoStack = ammoStack;
    // A full target is refused before anything changes; ReloadVoid relies on this to leave the
    // remaining stacks alone.
    if (m_CurrentAmmo >= m_AmmoCapacity || ammoStack <= 0)
    {
        m_NeedAmmo = 0;
        return false;
    }
    m_NeedAmmo = m_AmmoCapacity - m_CurrentAmmo;
    const bool dragged = IsDragged(ammoItem);
    // With capacity 30, 22 loaded and a stack of 20, 8 are needed: the target ends at 30 and the
    // stack at 12. A stack of exactly 8 takes the path below and is used up.
    if (m_NeedAmmo < ammoStack)
    {
        SetLoaded(target, m_AmmoCapacity);
        ammoItem.SetCurrentInStack(ammoStack - m_NeedAmmo);
        m_AmmoStack = m_NeedAmmo;
        PlayAudio();
        if (dragged)
            m_DragHandler->PutBack();
        initialSlot.Refresh();
        return true;
    }
    SetLoaded(target, m_CurrentAmmo + ammoStack);
    PlayAudio();
    // Only an item still lying in the slot is removed here. The address test keeps a different
    // item in that slot from being deleted.
    if (!dragged)
        if (ItemHolder* holder = initialSlot.ItemHolder(); holder && holder->CurrentItem().get() == &ammoItem)
            holder->SetItem(nullptr);
    initialSlot.Refresh();
    return true;
}

bool AmmoDragHandler::ReloadVoid(const std::shared_ptr<SavableItem>& weapon)
{
    if (!weapon)
        return false;
    const std::string* type = AmmoType(*weapon);
    if (!type)
        return false;
    ItemContainer* container = InventoryContainer();
    if (!container)
    {
        engine::Log::Warning("There is no \"Inventory\" collection to reload '" + weapon->Name() + "' from.");
        return false;
    }
    // Copied: a load empties slots, never adds or removes them.
    const std::string weaponType = *type;
    bool loaded = false;
    // There is no early exit when the weapon is full, since further loads are then refused. With
    // capacity 30, 10 loaded and stacks of 15 and 12, the first brings it to 25 and the second
    // gives 5 and keeps 7.
    for (Slot* slot : container->Slots())
    {
        if (!slot->HasItem() || !slot->GetGameObject().ActiveSelf())
            continue;
        // Holding a shared pointer keeps the item alive while the load clears the slot that owned
        // it.
        const std::shared_ptr<SavableItem> rounds = slot->CurrentItem();
        const std::string* roundsType = AmmoType(*rounds);
        if (rounds == weapon || !roundsType || *roundsType != weaponType || !rounds->HasProperty(IsAmmo))
            continue;
        if (LoadAmmo(*slot, *weapon, rounds))
            loaded = true;
    }
    return loaded;
}

bool AmmoDragHandler::PlayAudio()
{
    const PlayerEventHandler* player = Player();
    const InventoryController* inventory = InventoryController::Instance();
    const GUIController* gui = GUIController::Instance();
    // Without an inventory controller the GUI decides, and without either the inventory counts as
    // closed.
    const bool closed = inventory ? inventory->IsClosed() : (!gui || gui->IsInventoryClosed());
    const std::shared_ptr<SavableItem> held = player ? player->EquippedItem.Get() : nullptr;
    if (closed && held && held->Name() == ItemNames::HuntingBow)
        return false;
    m_ReloadAudio.Play2D(m_ReloadVolume);
    return true;
}

} // namespace vh
