#pragma once

#include "core/MessageFeed.h"
#include "items/ItemDatabaseCache.h"
#include "items/ammo/AmmoComponents.h"
#include "items/ammo/AmmoDragHandler.h"
#include "items/ammo/ItemUnload.h"
#include "items/inventory/InventoryWorld.h"
#include "items/inventory/ItemPickup.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace vh::test
{

// Every line pushed to the feed, as written.
class FeedLines : public MessageFeed
{
public:
    bool PushMessage(std::string_view message, const engine::Color&, float lineHeight) override
    {
        lines.emplace_back(message);
        heights.push_back(lineHeight);
        return true;
    }
    std::vector<std::string> lines;
    std::vector<float> heights;
};

// The inventory world on the game's own item database, with the player, the ammunition loader installed on
// the drag handler, the unloader, a feed, and the inventory open.
class AmmoWorld : public InventoryWorld
{
public:
    explicit AmmoWorld(const platform::MemoryKeyValueStore* committedSave = nullptr)
        : InventoryWorld(ItemDatabaseCache::Get("items.json"), committedSave)
    {
        RegisterAmmoComponents();
        AddPlayer();
        feed = Create("Feed")->AddComponent<FeedLines>();
        ammo = canvasObject->AddComponent<AmmoDragHandler>();
        unload = canvasObject->AddComponent<ItemUnload>();
        Step();
        gui->OnChanged_InventoryState(false);
        inventory->State.Set(ET::InventoryState::Normal);
    }

    // Puts a new item into inventory slot `i` and returns it.
    std::shared_ptr<SavableItem> Put(std::size_t i, const std::string& name, int count = 1)
    {
        std::shared_ptr<SavableItem> item = Make(name, count);
        InventorySlot(i).SetItem(item);
        return item;
    }
    void DragInventory(std::size_t from, std::size_t to)
    {
        eventSystem->SimulateDrag(Centre(*inventoryContainer, from), Centre(*inventoryContainer, to));
    }
    static int Rounds(const std::shared_ptr<SavableItem>& item)
    {
        const ItemProperty::Value* v = item ? item->GetPropertyValue("Ammo") : nullptr;
        return v ? v->m_Int.Current() : -1;
    }
    static void SetRounds(const std::shared_ptr<SavableItem>& item, int rounds)
    {
        ItemProperty::Value* v = item->GetPropertyValue("Ammo");
        v->SetValue(ItemProperty::Type::Int, ItemProperty::Int(rounds, v->m_Int.Default()));
    }
    static bool MagazineIn(const std::shared_ptr<SavableItem>& item)
    {
        const ItemProperty::Value* v = item ? item->GetPropertyValue("Has Ammo Mag") : nullptr;
        return v && v->m_Bool;
    }
    static void SetMagazineIn(const std::shared_ptr<SavableItem>& item, bool in)
    {
        item->GetPropertyValue("Has Ammo Mag")->SetValue(ItemProperty::Type::Bool, in);
    }
    // The first eight inventory slots as "Name count".
    std::vector<std::string> Row(std::size_t count = 8) const
    {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < count; ++i)
            out.push_back(Shown(InventorySlot(i)));
        return out;
    }
    // Pickups lying in the world carrying `name`, as their total count.
    int Thrown(const std::string& name)
    {
        int count = 0;
        for (ItemPickup* pickup : GetScene().FindObjectsOfType<ItemPickup>())
            if (pickup->ItemToAdd && pickup->ItemToAdd->Name() == name)
                count += pickup->ItemToAdd->CurrentInStack();
        return count;
    }

    FeedLines* feed = nullptr;
    AmmoDragHandler* ammo = nullptr;
    ItemUnload* unload = nullptr;
};

} // namespace vh::test
