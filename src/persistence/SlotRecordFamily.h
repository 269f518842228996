/*
 * Builds, at compile time, the table of strings from which the save keys of item slots are made.
 * Each constant fills the same seven fields by position, and a SlotRecord is constructed from one
 * of them plus an owner name and an index, which gives its keys. Nothing here touches a store.
 * Stems and flags together decide the key text, so changing either one makes records already saved
 * under the old key unreachable.
 */
#pragma once

#include <string_view>

namespace vh
{

// The key stems of one family of persisted item slots. A key is the owner's object name (families that carry
// one), the stem and, for multi-slot families, the slot index in decimal, joined without separators. An empty
// stem means the family keeps no such key (equipment keeps only a name and a durability).
struct SlotRecordFamily
{
    // The constants below are filled by position, so this order has to match theirs. Swapping two
    // stems would still compile, since all five have the same type, but amounts would then be
    // looked up under another value's key.
    std::string_view m_NameStem;
    std::string_view m_AmountStem;
    std::string_view m_DurabilityStem;
    std::string_view m_AmmoStem;
    std::string_view m_ContainerAmountStem;
    // Keeps the records of different owners apart: owner "Box", stem "Storage_" and index 2 give
    // "BoxStorage_2". Owners with the same object name share the same keys.
    bool m_OwnerNamed = false;
    // When false, the index is left out of the key, so the family has room for one slot per owner.
    bool m_Indexed = false;
};

namespace SlotRecordFamilies
{
// No owner name goes into these keys, so a store holds one such set. Slot 3 uses
// "EnvanterEsyalar_3" for the name and "EnvanterEsyalarAmount_3" for the amount.
inline constexpr SlotRecordFamily Inventory{"EnvanterEsyalar_",
                                            "EnvanterEsyalarAmount_",
                                            "EnvanterEsyalarDura_",
                                            "EnvanterEsyalarAmmo_",
                                            "EnvanterEsyalarContainerAmount_",
                                            false,
                                            true};
// Same layout as the inventory, and only the stems keep the two apart: slot 0 is "HotbarEsyalar_0"
// here and "EnvanterEsyalar_0" there.
inline constexpr SlotRecordFamily Hotbar{"HotbarEsyalar_",
                                         "HotbarEsyalarAmount_",
                                         "HotbarEsyalarDura_",
                                         "HotbarEsyalarAmmo_",
                                         "HotbarEsyalarContainerAmount_",
                                         false,
                                         true};
// Worn pieces come back with a count of 1.
inline constexpr SlotRecordFamily Equipment{"EquipmentEsyalar_", "", "EquipmentEsyalarDura_", "", "", false, true};
// The stems are not uniform: name and amount start with "Storage", the other three with
// "StorageEsyalar". They can't be derived from one common prefix.
inline constexpr SlotRecordFamily StorageBox{
    "Storage_", "StorageAmount_", "StorageEsyalarDura_", "StorageEsyalarAmmo_", "StorageEsyalarContainerAmount_", true,
    true};
// One slot per owner, so the stem ends the key and has no trailing underscore: owner "Oven" gives
// "OvenFurnaceFuelSlot".
inline constexpr SlotRecordFamily FurnaceFuel{"FurnaceFuelSlot",
                                              "FurnaceFuelAmount",
                                              "FurnaceFuelDura",
                                              "FurnaceFuelAmmo",
                                              "FurnaceFuelContainerAmount",
                                              true,
                                              false};
// Fuel and input of one furnace share the owner name, so the stem alone separates their keys.
inline constexpr SlotRecordFamily FurnaceInput{"FurnaceInputSlot",
                                               "FurnaceInputAmount",
                                               "FurnaceInputDura",
                                               "FurnaceInputAmmo",
                                               "FurnaceInputContainerAmount",
                                               true,
                                               false};
// Several slots per owner, so the index follows the underscore: owner "Oven", slot 1 gives
// "OvenFurnaceLootSlot_1".
inline constexpr SlotRecordFamily FurnaceOutput{"FurnaceLootSlot_",
                                                "FurnaceLootAmount_",
                                                "FurnaceLootDura_",
                                                "FurnaceLootAmmo_",
                                                "FurnaceLootContainerAmount_",
                                                true,
                                                true};
inline constexpr SlotRecordFamily CampfireFuel{"CampfireFuelSlot",
                                               "CampfireFuelAmount",
                                               "CampfireFuelDura",
                                               "CampfireFuelAmmo",
                                               "CampfireFuelContainerAmount",
                                               true,
                                               false};
inline constexpr SlotRecordFamily CampfireInput{"CampfireInputSlot",
                                                "CampfireInputAmount",
                                                "CampfireInputDura",
                                                "CampfireInputAmmo",
                                                "CampfireInputContainerAmount",
                                                true,
                                                false};
inline constexpr SlotRecordFamily CampfireOutput{"CampfireLootSlot_",
                                                 "CampfireLootAmount_",
                                                 "CampfireLootDura_",
                                                 "CampfireLootAmmo_",
                                                 "CampfireLootContainerAmount_",
                                                 true,
                                                 true};
inline constexpr SlotRecordFamily AnvilInput{
    "AnvilInputSlot", "AnvilInputAmount", "AnvilInputDura", "AnvilInputAmmo", "AnvilInputContainerAmount", true, false};
// A single slot, unlike the furnace and campfire outputs, so an index passed with this family has
// no effect on the key.
inline constexpr SlotRecordFamily AnvilResult{"AnvilResultSlot",
                                              "AnvilResultAmount",
                                              "AnvilResultDura",
                                              "AnvilResultAmmo",
                                              "AnvilResultContainerAmount",
                                              true,
                                              false};
} // namespace SlotRecordFamilies

} // namespace vh
