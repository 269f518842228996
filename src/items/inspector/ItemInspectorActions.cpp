/*
 * Carries out the presses of the inspector window's buttons and the quick use of the held item.
 * Each press counts itself and clears the last refusal before it looks at the item, then leaves
 * through Refuse at the first condition that fails. Both consume presses end in Consume, so they
 * share its conditions and its interval. Dismantling a loaded item first goes through the same
 * unloader as the unload button. What a sip leaves in a container is worked out by DrinkLeft in
 * whole numbers where the digits allow it, which keeps float errors from gathering sip after sip.
 */
#include "core/HealthEventData.h"
#include "core/PlayerEventHandler.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "items/ItemDatabase.h"
#include "items/ItemHolder.h"
#include "items/SavableItem.h"
#include "items/ammo/AmmoProperties.h"
#include "items/ammo/ItemGiver.h"
#include "items/ammo/ItemUnload.h"
#include "items/inspector/ItemInspector.h"
#include "items/inventory/InventoryController.h"
#include "items/ui/ItemContainer.h"
#include "items/ui/Slot.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>

namespace vh
{
namespace
{

std::string Formatted(const char* message, const std::string& name)
{
    const std::array<std::string, 1> arguments{name};
    return FormatTemplate(message, arguments);
}

// A float's shortest decimal form as digits × 10^-scale; none when it does not fit 18 digits.
struct ExactDecimal
{
    // 12.5 is held as digits 125 and scale 1, a whole number such as 3 as digits 3 and scale 0.
    std::int64_t digits = 0;
    int scale = 0;
};

std::optional<ExactDecimal> ShortestDecimal(float value)
{
    // Infinity and NaN are written as letters, which the loop would take for digits.
    if (!std::isfinite(value))
        return std::nullopt;
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (error != std::errc())
        return std::nullopt;
    ExactDecimal out;
    bool negative = false, fraction = false;
    int significant = 0;
    for (const char* p = buffer; p != end; ++p)
    {
        if (*p == '-')
            negative = true;
        else if (*p == '.')
            fraction = true;
        else
        {
            // Leading zeros count too. Eighteen digits stay below the 64-bit limit of about 9.2 ×
            // 10^18, so building up the digits cannot overflow.
            if (++significant > 18)
                return std::nullopt;
            out.digits = out.digits * 10 + (*p - '0');
            if (fraction)
                ++out.scale;
        }
    }
    if (negative)
        out.digits = -out.digits;
    return out;
}

// Gives 1 for an n of zero or less; DrinkLeft asks for 10^9 at most.
std::int64_t Power10(int n)
{
    std::int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

} // namespace

float ItemInspector::DrinkLeft(float amount, float consumed)
{
    const std::optional<ExactDecimal> a = ShortestDecimal(amount);
    const std::optional<ExactDecimal> b = ShortestDecimal(consumed);
    long long tenths = 0;
    // Amounts with too many digits or decimals for the integer path take the plain subtraction in
    // double instead.
    if (a && b && std::max(a->scale, b->scale) <= 9)
    {
        const int scale = std::max(a->scale, b->scale);
        const std::int64_t difference = a->digits * Power10(scale - a->scale) - b->digits * Power10(scale - b->scale);
        // Whole numbers are scaled up to tenths here, because the other branch would need a
        // divisor of 10^-1.
        if (scale == 0)
            tenths = difference * 10;
        else
        {
            const std::int64_t divisor = Power10(scale - 1);
            // Rounding works on the magnitude and the sign is put back afterwards: for a negative
            // q the test q % 2 == 1 would miss odd numbers, since -7 % 2 is -1.
            const std::int64_t magnitude = difference < 0 ? -difference : difference;
            std::int64_t q = magnitude / divisor;
            const std::int64_t r = magnitude % divisor;
            if (2 * r > divisor || (2 * r == divisor && q % 2 == 1))
                ++q;
            tenths = difference < 0 ? -q : q;
        }
    }
    else
        tenths = std::llrint((static_cast<double>(amount) - static_cast<double>(consumed)) * 10.0);
    if (tenths == 0)
        return 0.f;
    return static_cast<float>(static_cast<double>(tenths) / 10.0);
}

// Applies the item's effects to the player, then uses up one portion: a sip of a drink, one of a
// stack, or the last item itself. usedUp only decides how that last item is removed, from the
// inspected slot or from the player's hands.
bool ItemInspector::Consume(const std::shared_ptr<SavableItem>& item, UsedUp usedUp)
{
    if (!item)
        return Refuse("There is no item to consume.");
    ItemProperty::Value* amount = item->GetPropertyValue("Container Amount");
    const ItemProperty::Value* sip = item->GetPropertyValue("Consume Amount");
    const ItemProperty::Value* capacity = item->GetPropertyValue("Container Capacity");
    const bool canConsume = item->HasProperty("Can Consume");
    const bool drink = canConsume && amount && sip && capacity;
    // Tested before the interval, so an empty bottle is reported as empty even right after a sip.
    if (drink && amount->m_Float.Current() <= 0.f)
    {
        // The feed logs what it shows; a line it could not show is logged here.
        const std::string line = Formatted(EmptyMessage, ShownName(*item));
        return Refuse(line, !Push(line));
    }
    if (!canConsume)
        return Refuse("'" + item->Name() + "' cannot be eaten or drunk.");
    const double now = engine::Time::NowPrecise();
    // The flag lets the very first use through, when m_LastConsumeTime is still 0 and the clock
    // may be below one second.
    if (m_HasConsumed && now - m_LastConsumeTime < ConsumeInterval)
        return Refuse("'" + item->Name() + "' was not consumed: less than a second since the last time.");

    // A missing player only costs the effects and logs a warning; the item is still used up.
    PlayerEventHandler* player = Player();
    if (player)
    {
        if (const ItemProperty::Value* thirst = item->GetPropertyValue("Thirst Change"))
            player->Thirst.Set(player->Thirst.Get() + static_cast<float>(thirst->m_RandomInt.RandomValue()));
        if (const ItemProperty::Value* hunger = item->GetPropertyValue("Hunger Change"))
            player->Hunger.Set(player->Hunger.Get() + static_cast<float>(hunger->m_RandomInt.RandomValue()));
        // The outcome of the health change is not looked at, so a refused change does not stop the
        // item from being used up.
        if (const ItemProperty::Value* health = item->GetPropertyValue("Health Change"))
            player->ChangeHealth.Try(HealthEventData(static_cast<float>(health->m_RandomInt.RandomValue())));
    }
    else
        engine::Log::Warning("There is no player to feed with '" + item->Name() + "'.");
    if (const ItemProperty::Value* sound = item->GetPropertyValue("Consume Sound");
        sound && !sound->m_Sound.m_Name.empty())
        engine::Audio::PlayOneShot2D(sound->m_Sound.m_Name, m_ConsumeVolume);

    if (drink)
    {
        // Caps the rest at the capacity and at zero, so a last sip larger than the rest leaves 0.
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // requires.
        const float left = std::clamp(DrinkLeft(amount->m_Float.Current(), sip->m_Float.Current()), 0.f,
                                      std::max(capacity->m_Float.Current(), 0.f));
        // The inspected holder's update rebuilds the window (ShowInfo) when this is the inspected bottle.
        amount->SetValue(ItemProperty::Type::Float, ItemProperty::Float(left, amount->m_Float.Default()));
    }
    else if (item->CurrentInStack() > 1)
        item->SetCurrentInStack(item->CurrentInStack() - 1);
    else if (!item->HasProperty("Refill"))
    {
        ResetBuildMenu();
        if (usedUp == UsedUp::EmptyTheInspectedSlot)
        {
            // The slot is emptied only if it still holds this very item, so a different one put
            // there meanwhile is not lost.
            if (Slot* slot = InspectedSlot.Get())
                if (ItemHolder* holder = slot->ItemHolder(); holder && holder->CurrentItem() == item)
                    holder->SetItem(nullptr);
            if (engine::EventSystem* events = engine::EventSystem::Current())
                events->SetSelectedGameObject(nullptr);
        }
        else if (player)
            player->DestroyEquippedItem.Try();
    }
    // Reached only when something was consumed; a refused attempt does not restart the interval.
    m_LastConsumeTime = now;
    m_HasConsumed = true;
    m_LastRefusal.clear();
    return true;
}

bool ItemInspector::On_ConsumeClicked()
{
    ++m_PressCount;
    m_LastRefusal.clear();
    const std::shared_ptr<SavableItem> item = InspectedItem();
    if (!item)
        return Refuse("No item is inspected.");
    const bool done = Consume(item, UsedUp::EmptyTheInspectedSlot);
    KeepSlotSelected();
    return done;
}

// Works on the held item and leaves the inspected slot and the selection alone.
bool ItemInspector::On_ConsumeClickedEat()
{
    ++m_PressCount;
    m_LastRefusal.clear();
    const PlayerEventHandler* player = Player();
    const std::shared_ptr<SavableItem> held = player ? player->EquippedItem.Get() : nullptr;
    if (!held)
        return Refuse("Nothing is held to eat or drink.");
    return Consume(held, UsedUp::DestroyTheEquippedItem);
}

// Unloads the item if needed, empties its slot and then gives back a share of the recipe's parts.
// The order matters: the slot is freed first, so that it can take a part when it belongs to the
// inventory.
bool ItemInspector::On_DismantleClicked()
{
    ++m_PressCount;
    m_LastRefusal.clear();
    Slot* slot = InspectedSlot.Get();
    std::shared_ptr<SavableItem> item = InspectedItem();
    if (!slot || !item)
        return Refuse("No item is inspected.");
    const ItemData* data = item->ItemData();
    if (!item->HasProperty("Can Dismantle") || !data)
        return Refuse("'" + item->Name() + "' cannot be dismantled.");
    // Without this an item that has no recipe would vanish and give nothing back.
    if (data->m_Recipe.m_RequiredItems.empty())
    {
        KeepSlotSelected();
        return Refuse("'" + item->Name() + "' has no recipe and is not dismantled.");
    }
    // What is loaded comes out first: rounds or a magazine are not parts of the weapon.
    if (AmmoProperties::IsLoadable(*item) &&
        (AmmoProperties::Loaded(*item) > 0 || AmmoProperties::MagazineInserted(*item)))
    {
        ItemUnload* unload = Unloader();
        if (!unload || !unload->On_UnloadClicked(*slot))
        {
            KeepSlotSelected();
            return Refuse("'" + item->Name() + "' is not dismantled: what it holds could not be unloaded.");
        }
        item = slot->CurrentItem(); // an unloaded magazine is a new, empty one
        if (!item)
            return Refuse("The unloaded item is gone; nothing is dismantled.");
    }
    // Name and parts are copied before the slot is emptied, so the steps after it do not depend on
    // what the slot holds.
    const std::string name = ShownName(*item);
    const std::vector<RequiredItem> parts = data->m_Recipe.m_RequiredItems;
    if (ItemHolder* holder = slot->ItemHolder())
        holder->SetItem(nullptr);
    const InventoryController* inventory = InventoryController::Instance();
    const ItemDatabase* database = inventory ? inventory->Database() : nullptr;
    ItemContainer* container = InventoryContainer();
    for (const RequiredItem& part : parts)
    {
        const ItemData* partData = database ? database->FindItemByName(part.m_Name) : nullptr;
        if (!partData)
        {
            engine::Log::Warning("The recipe of '" + item->Name() + "' names '" + part.m_Name +
                                 "', which the item database does not know; it is not given back.");
            continue;
        }
        // Half the amount in integer division, plus one: 1 gives 1, 3 gives 2, 5 gives 3, 10 gives
        // 6.
        ItemGiver::GiveOrThrow(container, *partData, part.m_Amount / 2 + 1);
    }
    if (const std::string line = Formatted(DismantledMessage, name); !Push(line))
        engine::Log::Info(line);
    m_DismantleAudio.Play2D();
    m_LastRefusal.clear();
    return true;
}

// Moves half of the stack into the first empty inventory slot, whichever collection the inspected
// slot belongs to.
bool ItemInspector::On_SplitClicked()
{
    ++m_PressCount;
    m_LastRefusal.clear();
    const std::shared_ptr<SavableItem> item = InspectedItem();
    if (!item)
        return Refuse("No item is inspected.");
    KeepSlotSelected();
    const ItemData* data = item->ItemData();
    if (!item->HasProperty("Can Split") || !data)
        return Refuse("'" + item->Name() + "' cannot be split.");
    const int count = item->CurrentInStack();
    if (count < 2)
        return Refuse("A stack of " + engine::NumberText::Whole(count) + " '" + item->Name() + "' cannot be split.");
    ItemContainer* container = InventoryContainer();
    ItemHolder* empty = nullptr;
    if (container)
        for (const std::shared_ptr<ItemHolder>& holder : container->ItemHolders())
            if (holder && !holder->HasItem())
            {
                empty = holder.get();
                break;
            }
    // The empty slot is found before the stack is touched, so a full inventory leaves the count as
    // it was.
    if (!empty)
        return Refuse("The inventory has no empty slot to split '" + item->Name() + "' into.");
    // An odd stack keeps the larger half: 5 becomes 3 here and 2 in the new slot, and the sum
    // stays the same.
    const int half = count / 2;
    item->SetCurrentInStack(count - half);
    empty->SetItem(SavableItem::Create(*data, half));
    m_LastRefusal.clear();
    return true;
}

bool ItemInspector::On_DropClicked()
{
    ++m_PressCount;
    m_LastRefusal.clear();
    Slot* slot = InspectedSlot.Get();
    const std::shared_ptr<SavableItem> item = InspectedItem();
    if (!slot || !item)
        return Refuse("No item is inspected.");
    InventoryController* inventory = InventoryController::Instance();
    if (!inventory)
        return Refuse("There is no inventory to drop '" + item->Name() + "' from.");
    PlayerEventHandler* player = Player();
    // Compares the objects and not the names, so holding another item of the same kind does not
    // count.
    const bool held = player && player->EquippedItem.Get() == item;
    if (held)
        player->ChangeEquippedItem.Try(nullptr, true);
    // The item has already left the player's hands at this point, so a failed drop has to put it
    // back there.
    if (!inventory->Try_DropItem(item, slot))
    {
        if (held)
            player->ChangeEquippedItem.Try(item, false);
        KeepSlotSelected();
        return Refuse("'" + item->Name() + "' cannot be dropped into the world; it stays in its slot.");
    }
    m_ItemDropAudio.Play2D();
    if (engine::EventSystem* events = engine::EventSystem::Current())
        events->SetSelectedGameObject(nullptr);
    m_LastRefusal.clear();
    return true;
}

// Leaves the work to the unloader and selects the slot again whether or not it succeeded.
bool ItemInspector::On_UnloadClicked()
{
    ++m_PressCount;
    m_LastRefusal.clear();
    Slot* slot = InspectedSlot.Get();
    if (!slot || !slot->HasItem())
        return Refuse("No item is inspected.");
    ItemUnload* unload = Unloader();
    if (!unload)
        return Refuse("The inspector has no unloader.");
    const bool done = unload->On_UnloadClicked(*slot);
    KeepSlotSelected();
    if (!done)
        return Refuse("'" + slot->CurrentItem()->Name() + "' was not unloaded.");
    m_LastRefusal.clear();
    return true;
}

} // namespace vh
