/*
 * Lets an object in the world carry one item instance and hand it to the inventory. The instance
 * comes from outside through ItemToAdd or is made by TakeDefaultItem from a configured name, tried
 * in Awake and again in Start. OnInteract offers it to the collection, announces what was taken,
 * and then either lowers the carried count or destroys the object.
 */
#include "items/inventory/ItemPickup.h"

#include "core/GameController.h"
#include "core/MessageFeed.h"
#include "engine/audio/Audio.h"
#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "items/ItemData.h"
#include "items/ItemDatabase.h"
#include "items/SavableItem.h"
#include "items/inventory/Decimal.h"
#include "items/inventory/InventoryController.h"
#include "items/ui/ItemContainer.h"
#include "persistence/SettingsStore.h"

#include <array>

namespace vh
{
namespace
{

// The display name is used only when the language is Turkish and the item has one; otherwise the
// plain name is shown.
std::string ShownName(const ItemData& data)
{
    return SettingsStore::IsTurkish() && !data.m_DisplayName.empty() ? data.m_DisplayName : data.m_Name;
}

} // namespace

// ItemToAdd and m_DefaultChecked are left at their defaults, so the copy looks up its default item
// for itself.
ItemPickup::ItemPickup(const ItemPickup& other)
    : InteractableObject(other), m_PickupMethod(other.m_PickupMethod), m_DefaultItem(other.m_DefaultItem),
      m_DefaultAmount(other.m_DefaultAmount), m_OnDestroySound(other.m_OnDestroySound),
      m_OnDestroyVolume(other.m_OnDestroyVolume), m_MessageColor(other.m_MessageColor)
{
}

void ItemPickup::Configure(const engine::Config& c)
{
    c.Read("m_PickupMethod", m_PickupMethod);
    c.Read("m_DefaultItem", m_DefaultItem);
    c.Read("m_DefaultAmount", m_DefaultAmount);
    c.Read("m_OnDestroySound", m_OnDestroySound);
    c.Read("m_OnDestroyVolume", m_OnDestroyVolume);
    c.Read("m_MessageColor", m_MessageColor);
    if (m_PickupMethod != PickupMethod::WalkOver && m_PickupMethod != PickupMethod::OnInteract)
        c.Fail("m_PickupMethod", "must be 0 (walk over) or 1 (on interact)");
}

void ItemPickup::Awake() { TakeDefaultItem(); }

// A pickup loaded with its scene may wake before the inventory and the game controller have their database.
void ItemPickup::Start() { TakeDefaultItem(); }

void ItemPickup::TakeDefaultItem()
{
    // An item already handed over is not replaced by the default one.
    if (ItemToAdd || m_DefaultItem.empty() || m_DefaultChecked)
        return;
    const InventoryController* inventory = InventoryController::Instance();
    const ItemDatabase* database = inventory ? inventory->Database() : nullptr;
    if (!database)
        if (const GameController* game = GameController::Instance())
            database = game->GetItemDatabase();
    if (!database)
        return;
    // Set only once a database was found, so a try without one can be repeated, while an unknown
    // name is warned about just once.
    m_DefaultChecked = true;
    if (const ItemData* data = database->FindItemByName(m_DefaultItem))
        ItemToAdd = SavableItem::Create(*data, m_DefaultAmount);
    else
        engine::Log::Warning("The pickup '" + GetGameObject().Name() + "' names the item '" + m_DefaultItem +
                             "', which the database does not hold; it carries nothing.");
}

void ItemPickup::OnInteract(PlayerEventHandler&) { OnInteract(); }

bool ItemPickup::OnInteract()
{
    // A WalkOver pickup is refused here, as is one that carries nothing.
    if (m_PickupMethod != PickupMethod::OnInteract || !ItemToAdd || !ItemToAdd->ItemData())
        return false;
    InventoryController* inventory = InventoryController::Instance();
    ItemContainer* collection = inventory ? inventory->GetCollection("Inventory") : nullptr;
    if (!collection)
    {
        engine::Log::Warning("There is no \"Inventory\" collection to pick '" + ItemToAdd->Name() + "' up into.");
        return false;
    }
    int added = 0;
    // A partial fit goes on below; only when nothing was taken does the pickup stay as it is,
    // without sound or message.
    if (!collection->TryAddItem(ItemToAdd, added) || added <= 0)
        return false;

    if (!m_OnDestroySound.empty())
        engine::Audio::PlayOneShot2D(m_OnDestroySound, m_OnDestroyVolume);
    if (MessageFeed* feed = MessageFeed::Instance())
    {
        // Name first, count second, matching {0} and {1}. This has to run before ItemToAdd is
        // reset, as it reads the item's data.
        const std::array<std::string, 2> arguments{ShownName(*ItemToAdd->ItemData()), inventory::Decimal(added)};
        feed->PushMessage(FormatTemplate(MessageTemplate, arguments), m_MessageColor, MessageLineHeight);
    }

    // Offering 10 with 6 added leaves 4 in the world. This relies on TryAddItem not lowering the
    // offered stack's own count.
    const int left = ItemToAdd->CurrentInStack() - added;
    if (left > 0)
    {
        // What did not fit stays in the world, with its own property values.
        ItemToAdd->SetCurrentInStack(left);
        return true;
    }
    // Once empty, the pickup refuses any further use at the first check of OnInteract.
    ItemToAdd.reset();
    GetScene().GetEngine().Destroy(&GetGameObject());
    return true;
}

} // namespace vh
