/*
 * Ties one building part to its health hub, the player's inventory and the saved part count. While
 * enabled it listens to the build manager's placed, appearance and destroyed events; these can
 * concern any part, so each handler first compares the reported part with its own. Costs and
 * resistances come from AppearancesSettings, searched by appearance index rather than by position
 * in the list. Repair and upgrade check the items, apply the change and then charge. Placement is
 * split: HasRequiredPlacementItems is a separate question, and the placed handler charges without
 * asking it again.
 */
#include "building/CustomGenericPart.h"

#include "building/CustomBuildingMenu.h"
#include "core/EntityEventHandler.h"
#include "core/MessageFeed.h"
#include "crafting/Anvil.h"
#include "crafting/SmeltingStation.h"
#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Scene.h"
#include "items/ItemHolder.h"
#include "items/SavableItem.h"
#include "items/inventory/InventoryController.h"
#include "items/ui/ItemContainer.h"
#include "persistence/SaveStore.h"
#include "persistence/SettingsStore.h"
#include "persistence/SlotRecord.h"
#include "persistence/SlotRecordFamily.h"
#include "platform/buildkit/BuildManager.h"
#include "platform/buildkit/BuildPart.h"
#include "world/LootObject.h"

#include <nlohmann/json.hpp>

namespace vh
{
namespace
{
// Red marks refusals and items taken away, green a finished repair or upgrade.
const engine::Color kRed{1.f, 0.f, 0.f, 1.f};
const engine::Color kGreen{0.f, 1.f, 0.f, 1.f};
} // namespace

// Subscriptions and manager are deliberately left out of the copy: they keep their defaults of 0
// and empty, so a copy never unsubscribes the ids of the part it came from and makes its own in
// OnEnable.
CustomGenericPart::CustomGenericPart(const CustomGenericPart& other)
    : CustomGenericVitals(other), SceneObject(other.SceneObject), AppearancesSettings(other.AppearancesSettings)
{
}

void CustomGenericPart::Configure(const engine::Config& c)
{
    CustomGenericVitals::Configure(c);
    c.Read("SceneObject", SceneObject);
    if (const nlohmann::json* list = c.List("AppearancesSettings", "a list of appearance settings"))
    {
        // Cleared only when the config has the list, so a second Configure replaces the entries
        // instead of appending, and a config without the list keeps the present ones.
        AppearancesSettings.clear();
        for (std::size_t i = 0; i < list->size(); ++i)
        {
            const engine::Config e = c.Element((*list)[i], "field 'AppearancesSettings', entry " + std::to_string(i));
            if (!(*list)[i].is_object())
            {
                // A bad entry is reported and skipped before anything is added. Later entries then
                // sit at a lower position, which does no harm because lookups compare
                // AppearanceIndex.
                e.FailEntry("expected an object");
                continue;
            }
            AppearanceSettings::Read(e, AppearancesSettings.emplace_back());
        }
    }
}

void CustomGenericPart::Awake()
{
    // A part is an entity of its own: its health lives on a hub on its object.
    if (!GetGameObject().GetComponent<EntityEventHandler>())
        GetGameObject().AddComponent<EntityEventHandler>();
    // Runs last so that the hub already exists when the base class wakes.
    CustomGenericVitals::Awake();
}

void CustomGenericPart::OnEnable()
{
    platform::BuildManager* manager = platform::BuildManager::Instance(GetScene());
    if (!manager)
        return;
    // Remembered so that OnDisable takes the ids back from the same manager that issued them.
    // Without a manager nothing is subscribed, and the next try is the next OnEnable.
    m_Manager = engine::Ref<engine::Component>(manager);
    platform::BuildKitEvents& events = manager->Events();
    m_Subscriptions[0] = events.OnPlaced(
        [this](platform::BuildPart& part, platform::PartSocket* socket) { OnPlacedPart(part, socket); });
    m_Subscriptions[1] =
        events.OnChangedAppearance([this](platform::BuildPart& part, int index) { OnChangedApperance(part, index); });
    m_Subscriptions[2] = events.OnDestroyed([this](platform::BuildPart& part) { OnDestroyedPart(part); });
}

// Undoes OnEnable. The callbacks capture this, so they must not outlive the enabled state. If the
// manager is already gone, the ids are left alone and the next successful OnEnable overwrites
// them.
void CustomGenericPart::OnDisable()
{
    if (auto* manager = static_cast<platform::BuildManager*>(m_Manager.Get()))
        for (int& id : m_Subscriptions)
        {
            manager->Events().Unsubscribe(id);
            id = 0;
        }
    m_Manager = {};
}

void CustomGenericPart::Start()
{
    // Parts marked as scene objects keep the resistance they already have; the others take that of
    // their current appearance.
    if (SceneObject)
        return;
    if (const platform::BuildPart* part = Part())
        ResistanceFor(part->m_AppearanceIndex);
}

// Walks the whole list without stopping, unlike SettingsFor. With two entries for index 2,
// resistances 10 and 30, the part ends at 30 while its costs come from the first entry. An index
// with no entry leaves the resistance unchanged.
void CustomGenericPart::ResistanceFor(int index)
{
    // The last entry of the index wins.
    for (const AppearanceSettings& s : AppearancesSettings)
        if (s.AppearanceIndex == index)
            SetResistance(s.AppearanceResistance);
}

// Null when the object carries no build part. The event handlers rely on this: a null never equals
// the address of a reported part, so they ignore the event.
platform::BuildPart* CustomGenericPart::Part() const { return GetGameObject().GetComponent<platform::BuildPart>(); }

float CustomGenericPart::Health() const
{
    const EntityEventHandler* entity = Entity();
    return entity ? entity->Health.Get() : 0.f;
}

// The pointer leads into AppearancesSettings, so use it at once; reconfiguring the part
// invalidates it.
const AppearanceSettings* CustomGenericPart::SettingsFor(int index) const
{
    for (const AppearanceSettings& s : AppearancesSettings)
        if (s.AppearanceIndex == index)
            return &s;
    engine::Log::Error("CustomGenericPart on '" + GetGameObject().Name() + "': no appearance settings for index " +
                       engine::NumberText::Whole(index));
    return nullptr;
}

// Looks the collection up on first need and caches it. As long as nothing was found, each call
// tries again, so a part that wakes before the inventory exists still finds it later. Callers must
// handle null.
ItemContainer* CustomGenericPart::Inventory()
{
    if (!Container)
        if (InventoryController* inventory = InventoryController::Instance())
            if (ItemContainer* container = inventory->GetCollection("Inventory"))
                Container = engine::Ref<ItemContainer>(container);
    return Container.Get();
}

CustomBuildingMenu* CustomGenericPart::Menu() const
{
    // The scene's one menu, cached; it is the one on "Circular Menu".
    CustomBuildingMenu* menu = GetScene().Singleton<CustomBuildingMenu>();
    return menu && menu->GetGameObject().Name() == kMenuObject ? menu : nullptr;
}

void CustomGenericPart::Push(std::string_view text, bool green) const
{
    if (MessageFeed* feed = MessageFeed::Instance())
        feed->PushMessage(text, green ? kGreen : kRed, kMessageSize);
}

// Answers whether the current appearance can be paid for, without taking anything. An appearance
// with no settings is refused with only the log entry, whereas a shortage also tells the player
// and calls KapatLan on the menu.
bool CustomGenericPart::HasRequiredPlacementItems()
{
    const platform::BuildPart* part = Part();
    const AppearanceSettings* settings = part ? SettingsFor(part->m_AppearanceIndex) : nullptr;
    if (!settings)
        return false;
    ItemContainer* inventory = Inventory();
    bool enough = true;
    // Without an inventory only a part that costs nothing can pass.
    if (!inventory && !settings->RequiredItemsAtPlacement.empty())
    {
        engine::Log::Warning("CustomGenericPart: no \"Inventory\" collection to pay for '" + part->m_Name + "'");
        enough = false;
    }
    if (inventory)
        for (const RequiredItem& item : settings->RequiredItemsAtPlacement)
            if (inventory->GetItemCount(item.m_Name) < item.m_Amount)
            {
                enough = false;
                break;
            }
    if (enough)
        return true;
    Push(SettingsStore::IsTurkish() ? "Yeterli malzemeye sahip değilsin."
                                    : "You don't have the resources to build the part.",
         false);
    if (CustomBuildingMenu* menu = Menu())
        menu->KapatLan();
    return false;
}

// Stops at the first shortage, so the player gets one message from here however many items are
// short. Needing 10 of an item, 10 held passes and 9 fails. An empty list passes even without an
// inventory.
bool CustomGenericPart::HasRequiredItems(const std::vector<RequiredItem>& items)
{
    ItemContainer* inventory = Inventory();
    for (const RequiredItem& item : items)
        if (!inventory || inventory->GetItemCount(item.m_Name) < item.m_Amount)
        {
            Push(SettingsStore::IsTurkish() ? "Yeterli malzemeye sahip değilsin."
                                            : "You don't have the resources to build the part.",
                 false);
            if (CustomBuildingMenu* menu = Menu())
                menu->KapatLan();
            return false;
        }
    return true;
}

// Takes the items without checking the amounts, so repair and upgrade call HasRequiredItems first.
// Each entry gets its own feed line: amount 5 of "Wood" reads "-5 Wood".
void CustomGenericPart::Charge(const std::vector<RequiredItem>& items)
{
    ItemContainer* inventory = Inventory();
    for (const RequiredItem& item : items)
    {
        Push("-" + engine::NumberText::Whole(item.m_Amount) + " " + item.m_Name, false);
        if (inventory)
            inventory->RemoveItems(item.m_Name, item.m_Amount);
    }
}

void CustomGenericPart::OnPlacedPart(platform::BuildPart& part, platform::PartSocket* socket)
{
    (void)socket;
    if (&part != Part())
        return;
    // The storage's re-placements were paid for when the player first placed them.
    if (auto* manager = static_cast<platform::BuildManager*>(m_Manager.Get()); manager && manager->Restoring())
        return;
    // Called for its side effect, filling the Container cache before the charge below needs it.
    Inventory();
    if (CustomBuildingMenu* menu = Menu())
        menu->DestroyItem();
    SaveStore& store = SaveStore::Get();
    // Counts this placement. A missing key must read as 0 for the first part to give 1; restored
    // parts have returned above and are not counted twice.
    store.SetInt(kStorageCountKey, store.GetInt(kStorageCountKey) + 1);
    if (const AppearanceSettings* settings = SettingsFor(part.m_AppearanceIndex))
        Charge(settings->RequiredItemsAtPlacement);
}

void CustomGenericPart::OnChangedApperance(platform::BuildPart& part, int appearanceIndex)
{
    if (&part == Part())
        ResistanceFor(appearanceIndex);
}

void CustomGenericPart::OnDestroyedPart(platform::BuildPart& part)
{
    if (&part != Part())
        return;
    // A box or station taken down throws out what it held; its records go in the next save's commit.
    engine::GameObject& object = GetGameObject();
    // Shared pointers from all three kinds of container are gathered first, so one loop at the end
    // can empty them alike. A station with two loot slots adds four holders: fuel, input and the
    // two loot slots.
    std::vector<std::shared_ptr<ItemHolder>> holders;
    if (LootObject* loot = object.GetComponent<LootObject>())
    {
        holders = loot->ItemHolders;
        // The record key is the object's name plus the slot position, so the index must follow the
        // order of ItemHolders.
        for (std::size_t i = 0; i < holders.size(); ++i)
            SlotRecord(SlotRecordFamilies::StorageBox, object.Name(), static_cast<int>(i)).Delete(SaveStore::Get());
    }
    if (SmeltingStation* station = object.GetComponent<SmeltingStation>())
    {
        holders.push_back(station->FuelSlot);
        holders.push_back(station->InputSlot);
        holders.insert(holders.end(), station->LootSlots.begin(), station->LootSlots.end());
        station->DeleteRecords();
    }
    if (Anvil* anvil = object.GetComponent<Anvil>())
    {
        holders.push_back(anvil->InputHolder);
        holders.push_back(anvil->ResultHolder);
        anvil->DeleteRecords();
    }
    InventoryController* inventory = InventoryController::Instance();
    for (const std::shared_ptr<ItemHolder>& holder : holders)
    {
        if (!holder || !holder->HasItem())
            continue;
        // The holder is emptied only after the drop succeeded, so the item isn't left both in the
        // world and in the box. With no inventory controller each remaining item takes the warning
        // branch.
        if (inventory && inventory->Try_DropItem(holder->CurrentItem(), nullptr))
            holder->SetItem(nullptr);
        else
            engine::Log::Warning("'" + object.Name() + "' was taken down with '" + holder->CurrentItem()->Name() +
                                 "' that could not be thrown out; it is lost");
    }
}

// Restores health to 100 whatever it was before. The index selects which appearance's repair cost
// is paid; the part's own appearance isn't consulted.
void CustomGenericPart::RepairPartByAppearanceIndex(int index)
{
    const AppearanceSettings* settings = SettingsFor(index);
    if (!settings)
        return;
    if (!HasRequiredItems(settings->RequiredItemsToRepair))
    {
        Push(SettingsStore::IsTurkish() ? "Yeterli malzemeye sahip değilsin."
                                        : "You don't have the resources to repair the part.",
             false);
        return;
    }
    if (EntityEventHandler* entity = Entity())
        entity->Health.Set(100.f);
    Charge(settings->RequiredItemsToRepair);
    Push(SettingsStore::IsTurkish() ? "Tamir Edildi." : "Repaired.", true);
}

// The index is the appearance to change to, and the cost is read from that target's entry, not
// from the current one.
void CustomGenericPart::UpgradePartByAppearanceIndex(int index)
{
    const AppearanceSettings* settings = SettingsFor(index);
    platform::BuildPart* part = Part();
    if (!settings || !part)
        return;
    if (!HasRequiredItems(settings->RequiredItemsToUpgrade))
    {
        Push(SettingsStore::IsTurkish() ? "Bu parçayı yükseltmek için yeterli malzemen yok."
                                        : "You don't have the resources to upgrade the part.",
             false);
        return;
    }
    // Resistance isn't touched here; it follows in OnChangedApperance when the manager reports the
    // new appearance.
    part->ChangeAppearance(index);
    Charge(settings->RequiredItemsToUpgrade);
    const std::string name = part->AppearanceName(index);
    Push(SettingsStore::IsTurkish() ? "Parçayı " + name + " Yükselttin."
                                    : "The part has been upgraded to " + name + ".",
         true);
}

} // namespace vh
