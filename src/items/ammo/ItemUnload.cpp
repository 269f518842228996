/*
 * Empties a weapon or magazine from an inventory slot and hands the contents back to the player.
 * On_UnloadClicked either takes out an inserted magazine, rebuilt by unloadMag with the weapon's
 * rounds, or turns the rounds into loose items. In both cases whatever can fail is prepared before
 * the item is changed, so a failure leaves it as it was. ItemGiver then places or throws the
 * result, and Report tells the player.
 */
#include "items/ammo/ItemUnload.h"

#include "core/GameController.h"
#include "core/MessageFeed.h"
#include "engine/core/Config.h"
#include "engine/core/Log.h"
#include "items/ItemDatabase.h"
#include "items/ItemHolder.h"
#include "items/ItemNames.h"
#include "items/SavableItem.h"
#include "items/ammo/AmmoProperties.h"
#include "items/ammo/ItemGiver.h"
#include "items/inventory/InventoryController.h"
#include "items/ui/GUIController.h"
#include "items/ui/ItemContainer.h"
#include "items/ui/Slot.h"
#include "persistence/SettingsStore.h"

#include <array>

namespace vh
{

using namespace AmmoProperties;

void ItemUnload::Configure(const engine::Config& c)
{
    c.Read("m_UnloadAudio", m_UnloadAudio.m_Clips);
    c.Read("m_UnloadVolume", m_UnloadVolume);
    c.ReadRef("m_InventoryContainer", m_InventoryContainer);
}

ItemContainer* ItemUnload::InventoryContainer() const
{
    if (ItemContainer* container = m_InventoryContainer.Get())
        return container;
    const GUIController* gui = GUIController::Instance();
    return gui ? gui->GetContainer("Inventory") : nullptr;
}

const ItemDatabase* ItemUnload::Database() const
{
    // The game controller's database is used when there is no inventory controller or it has no
    // database.
    if (const InventoryController* inventory = InventoryController::Instance(); inventory && inventory->Database())
        return inventory->Database();
    const GameController* game = GameController::Instance();
    return game ? game->GetItemDatabase() : nullptr;
}

bool ItemUnload::unloadMag(std::string_view magName, const std::string& ammoType, int ammoStack, int ammoCapacity,
                           std::shared_ptr<SavableItem>& item) const
{
    // Cleared first, so each return with false leaves the caller without an item.
    item.reset();
    const ItemDatabase* database = Database();
    const ItemData* data = database ? database->FindItemByName(magName) : nullptr;
    if (!data)
    {
        engine::Log::Warning("The item database has no magazine '" + std::string(magName) + "'.");
        return false;
    }
    // The new instance has its own copies of the property values, so the writes below do not touch
    // the definition.
    std::shared_ptr<SavableItem> magazine = SavableItem::Create(*data, 1);
    ItemProperty::Value* type = magazine->GetPropertyValue(AmmoTypeName);
    // Checked up front because emptyAmmo and setCapacity do nothing, without notice, when their
    // property is missing.
    if (!type || !magazine->HasProperty(Ammo) || !magazine->HasProperty(AmmoCapacity))
    {
        engine::Log::Warning("'" + std::string(magName) +
                             "' lacks \"Ammo\", \"Ammo Type\" or \"Ammo Capacity\" and cannot hold rounds.");
        return false;
    }
    emptyAmmo(*magazine, ammoStack);
    type->SetValue(ItemProperty::Type::String, ammoType);
    setCapacity(*magazine, ammoCapacity);
    item = std::move(magazine);
    return true;
}

// Despite its name it stores the given number; only a call with 0 empties the item.
void ItemUnload::emptyAmmo(SavableItem& item, int rounds) { SetInt(item, Ammo, rounds); }

void ItemUnload::setCapacity(SavableItem& item, int capacity) { SetInt(item, AmmoCapacity, capacity); }

bool ItemUnload::On_UnloadClicked(Slot& slot)
{
    // This shared pointer keeps the item alive after its slot has been given the empty magazine,
    // and Report still reads its name.
    const std::shared_ptr<SavableItem> item = slot.CurrentItem();
    if (!item)
    {
        engine::Log::Info("There is no item to unload.");
        return false;
    }
    const std::string* type = AmmoType(*item);
    if (!type || !IsLoadable(*item))
    {
        Report(*item, false);
        return false;
    }
    // Type, rounds and capacity are read before anything changes, since the rounds are set to 0
    // further down.
    const std::string ammoType = *type;
    const int rounds = Loaded(*item);
    const int capacity = Capacity(*item);
    ItemContainer* inventory = InventoryContainer();

    if (item->HasProperty(RequiresAmmoMag))
    {
        ItemProperty::Value* inserted = item->GetPropertyValue(HasAmmoMag);
        // Without an inserted magazine nothing comes out, even if the weapon has a round count
        // above 0.
        if (!inserted || !inserted->m_Bool)
        {
            Report(*item, false);
            return false;
        }
        std::shared_ptr<SavableItem> magazine;
        // The magazine is made while the weapon is still loaded. A weapon with 12 of 30 rounds
        // yields a magazine with 12 of 30, and one with 0 rounds still gives back an empty
        // magazine.
        if (!unloadMag(ItemNames::AmmoMagazine, ammoType, rounds, capacity, magazine))
        {
            engine::Log::Warning("'" + item->Name() + "' keeps its magazine: no magazine could be made for it.");
            return false;
        }
        inserted->SetValue(ItemProperty::Type::Bool, false);
        emptyAmmo(*item, 0);
        ItemGiver::GiveOrThrow(inventory, magazine);
        Report(*item, true);
        return true;
    }

    if (rounds <= 0)
    {
        Report(*item, false);
        return false;
    }
    const ItemDatabase* database = Database();
    // The calibre text doubles as the item name of the loose rounds, so a calibre without an item
    // of that name cannot be unloaded.
    const ItemData* loose = database ? database->FindItemByName(ammoType) : nullptr;
    if (!loose)
    {
        engine::Log::Warning("'" + item->Name() + "' is loaded with \"" + ammoType +
                             "\", which the item database does not know; it is not unloaded.");
        return false;
    }
    std::shared_ptr<SavableItem> emptied;
    // Only a magazine needs this replacement; a weapon without a magazine stays in its slot and
    // just loses its rounds.
    if (IsMagazine(*item) && !unloadMag(ItemNames::AmmoMagazine, ammoType, 0, capacity, emptied))
    {
        engine::Log::Warning("'" + item->Name() + "' is not unloaded: no empty magazine could be made for it.");
        return false;
    }
    emptyAmmo(*item, 0);
    if (emptied)
        // In the magazine's own place, so the rounds cannot take it and a full inventory loses nothing.
        if (ItemHolder* holder = slot.ItemHolder(); holder && holder->CurrentItem() == item)
            holder->SetItem(emptied);
    ItemGiver::GiveOrThrow(inventory, *loose, rounds);
    Report(*item, true);
    return true;
}

void ItemUnload::Report(const SavableItem& item, bool unloaded)
{
    const ItemData* data = item.ItemData();
    // The display name is used only for Turkish and only when the definition has one; otherwise
    // the item's plain name appears.
    const std::string& name =
        SettingsStore::IsTurkish() && data && !data->m_DisplayName.empty() ? data->m_DisplayName : item.Name();
    const std::array<std::string, 1> arguments{name};
    const std::string line = FormatTemplate(unloaded ? UnloadedMessage : NothingToUnloadMessage, arguments);
    // Only the "nothing to unload" result is logged; both results go to the message feed if there
    // is one.
    if (!unloaded)
        engine::Log::Info(line);
    if (MessageFeed* feed = MessageFeed::Instance())
        feed->PushMessage(line, engine::Color(0.f, 0.f, 0.f, 0.f), MessageLineHeight);
    if (unloaded)
        m_UnloadAudio.Play2D(m_UnloadVolume);
}

} // namespace vh
