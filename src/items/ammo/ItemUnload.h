#pragma once

#include "core/SoundSet.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <string>
#include <string_view>

namespace vh
{

class ItemContainer;
class ItemDatabase;
class SavableItem;
class Slot;

// Takes the rounds or the magazine out of a weapon or a magazine: loose rounds and magazines go into the
// inventory (what does not fit is thrown in front of the player), and the feed says what happened. The item
// inspector's unload button calls it with the inspected slot.
class ItemUnload : public engine::Component
{
public:
    // {0} is the item's name in the current language.
    static constexpr const char* UnloadedMessage = "<color=yellow>{0}</color> has been unloaded";
    static constexpr const char* NothingToUnloadMessage = "<color=yellow>{0}</color> has nothing to unload";
    static constexpr float MessageLineHeight = 16.f;

    SoundSet m_UnloadAudio{{"unload"}};
    float m_UnloadVolume = 1.f;
    // Where unloaded rounds and magazines go; none: the "Inventory" collection.
    engine::Ref<ItemContainer> m_InventoryContainer;

    ItemUnload() = default;
    ItemUnload(const ItemUnload&) = delete;

    void Configure(const engine::Config& config) override;

    // Unloads the item of `slot`. True when anything came out; false (with the feed's "nothing to unload", or
    // a log line when the content cannot make the rounds or the magazine) when nothing changed.
    bool On_UnloadClicked(Slot& slot);

    // A new magazine `magName` of stack 1 holding `ammoStack` rounds of `ammoType` out of `ammoCapacity`; false
    // (no item) when the database lacks it or it lacks "Ammo", "Ammo Type" or "Ammo Capacity".
    bool unloadMag(std::string_view magName, const std::string& ammoType, int ammoStack, int ammoCapacity,
                   std::shared_ptr<SavableItem>& item) const;
    // Sets the current "Ammo" / "Ammo Capacity".
    static void emptyAmmo(SavableItem& item, int rounds);
    static void setCapacity(SavableItem& item, int capacity);

    ItemContainer* InventoryContainer() const;

private:
    const ItemDatabase* Database() const;
    void Report(const SavableItem& item, bool unloaded);
};

} // namespace vh
