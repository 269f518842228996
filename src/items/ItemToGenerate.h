#pragma once

#include "items/ItemData.h"
#include "items/SavableItem.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vh
{

class ItemDatabase;

// One entry of a loot container's list: makes the item of one slot, either a named item or a random one.
//
// Random rolls (m_Random set; every count is then clamped to [1, stack size] by instance creation):
//   m_RandomSize1 == 99, the loot table: r in 1..100. r <= 89: Drop89, count by a second roll c in 1..100
//     (c <= 45: 1, <= 90: 2, <= 96: 3, <= 99: 4, 100: 5). 90..99: Drop10. 100: s in 1..10; s == 10 Drop01,
//     7..9 Drop05, 1..6 Drop1. So 89 % common, 10 % uncommon, 0.6 % rare, 0.3 % very rare, 0.1 % legendary.
//   m_RandomSize1 == 10, the airdrop: r in 1..100. r <= 89: AirdropSupply ("Big Food Can" and "Water Bottle"
//     2 or 3, any other 5..9). 90..99: AirdropWeapon. 100: AirdropRareWeapon.
//   any other m_RandomSize1: an id uniform in [m_RandomSize1, m_RandomSize2), count 1..7.
// A picked name the database does not hold makes the roll produce nothing.
class ItemToGenerate
{
public:
    static constexpr int LootTableRoll = 99;
    static constexpr int AirdropRoll = 10;

    bool m_Random = false;
    int m_RandomSize1 = 0;
    int m_RandomSize2 = 0; // excluded upper bound of the random id
    std::string m_CustomName;
    int m_StackSize = 1;
    int RandomVariable = 0; // the last percentile rolled, kept for inspection

    std::vector<std::string> Drop89 = DefaultDrop89();
    std::vector<std::string> Drop10 = DefaultDrop10();
    std::vector<std::string> Drop1 = DefaultDrop1();
    std::vector<std::string> Drop05 = DefaultDrop05();
    std::vector<std::string> Drop01 = DefaultDrop01();
    std::vector<std::string> AirdropSupply = DefaultAirdropSupply();
    std::vector<std::string> AirdropWeapon = DefaultAirdropWeapon();
    std::vector<std::string> AirdropRareWeapon = DefaultAirdropRareWeapon();

    // True exactly when an instance was made.
    bool TryGenerate(const ItemDatabase& database, std::shared_ptr<SavableItem>& item);
    // An instance of the named item with count m_StackSize.
    bool TryGenerate2(const ItemDatabase& database, std::string_view name, std::shared_ptr<SavableItem>& item) const;
    // The definition a fixed entry (by m_CustomName) or a random-id entry would use, without making an
    // instance; null for the loot-table and airdrop rolls and for names or ids the database lacks.
    const ItemData* GenerateItemData(const ItemDatabase& database) const;

    static const std::vector<std::string>& DefaultDrop89();
    static const std::vector<std::string>& DefaultDrop10();
    static const std::vector<std::string>& DefaultDrop1();
    static const std::vector<std::string>& DefaultDrop05();
    static const std::vector<std::string>& DefaultDrop01();
    static const std::vector<std::string>& DefaultAirdropSupply();
    static const std::vector<std::string>& DefaultAirdropWeapon();
    static const std::vector<std::string>& DefaultAirdropRareWeapon();

private:
    static bool PickFrom(const std::vector<std::string>& list, const char* listName, std::string& pickedName);
    static bool Make(const ItemDatabase& database, std::string_view name, int count,
                     std::shared_ptr<SavableItem>& item);
    static bool MakeFrom(const ItemDatabase& database, const std::vector<std::string>& list, const char* listName,
                         std::shared_ptr<SavableItem>& item);
};

} // namespace vh
