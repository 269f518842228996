/*
 * Chooses the item for one entry and creates the instance. TryGenerate clears the output, sends
 * fixed entries to TryGenerate2, and for random ones lets m_RandomSize1 select the loot table, the
 * airdrop or a random id. The two table rolls narrow a percentile down to a list, PickFrom draws a
 * name from it, and Make looks that name up in the database and creates the item. GenerateItemData
 * performs just the lookup for fixed and random-id entries. The default lists are the starting
 * contents of each object's own lists, which can then be changed separately.
 */
#include "items/ItemToGenerate.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "items/ItemDatabase.h"

namespace vh
{

// Built once, on the first call, and then shared; the member initialiser of Drop89 copies it. The
// names are lookup keys and must match the database's. A pick is uniform, so each of these 36
// names has 89 / 36, about 2.5 %, of a loot roll.
const std::vector<std::string>& ItemToGenerate::DefaultDrop89()
{
    static const std::vector<std::string> list = {"Log",
                                                  "Coal",
                                                  "Stone",
                                                  "Metal Ore",
                                                  "Metal Fragment",
                                                  "Cloth",
                                                  "Leather",
                                                  "Bone",
                                                  "Gun Powder",
                                                  "Sulfur",
                                                  "Sulfur Ore",
                                                  "Building Plan",
                                                  "Building Hammer",
                                                  "Bandage",
                                                  "Medkit",
                                                  "Apple",
                                                  "Big Food Can",
                                                  "Small Food Can",
                                                  "Snack",
                                                  "Soda Bottle",
                                                  "Water Bottle",
                                                  "Wooden Arrow",
                                                  "Iron Bolt",
                                                  "Pistol Bullet",
                                                  "Shotgun Shell",
                                                  "5.56 Bullet",
                                                  "7.62 Bullet",
                                                  "Torch",
                                                  "Stone Hatchet",
                                                  "Stone Pickaxe",
                                                  "Wooden Spear",
                                                  "Wood Helmet",
                                                  "Wood Leggings",
                                                  "Wood Chestplate",
                                                  "Wood Footwear",
                                                  "Wooden Club"};
    return list;
}

// Reached by r from 90 to 99 and handed out singly: 28 names share 10 %, so each comes up in about
// 0.36 % of loot rolls.
const std::vector<std::string>& ItemToGenerate::DefaultDrop10()
{
    static const std::vector<std::string> list = {"Large Medkit",
                                                  "Cloth Boots",
                                                  "Leather Boots",
                                                  "Bone Boots",
                                                  "Cloth Leggings",
                                                  "Leather Leggings",
                                                  "Bone Leggings",
                                                  "Cloth Chestplate",
                                                  "Leather Chestplate",
                                                  "Bone Chestplate",
                                                  "Cloth Helmet",
                                                  "Leather Helmet",
                                                  "Bone Helmet",
                                                  "Stone Spear",
                                                  "Hunting Bow",
                                                  "Spiked Wooden Club",
                                                  "Campfire",
                                                  "Furnace",
                                                  "Anvil",
                                                  "Sleeping Bag",
                                                  "Spike Wall",
                                                  "Bed",
                                                  "Tent",
                                                  "Ceiling Light",
                                                  "Storage Box",
                                                  "Metal Storage Box",
                                                  "Wooden Table",
                                                  "Workbench"};
    return list;
}

// Reached when r is 100 and s is 1 to 6. Eleven names share 0.6 %, about 0.055 % each.
const std::vector<std::string>& ItemToGenerate::DefaultDrop1()
{
    static const std::vector<std::string> list = {"Metal Hatchet",    "Metal Pickaxe",  "Bone Knife", "Bone Club",
                                                  "Machete",          "Mace",           "Iron Spear", "Metal Helmet",
                                                  "Metal Chestplate", "Metal Leggings", "Metal Boots"};
    return list;
}

const std::vector<std::string>& ItemToGenerate::DefaultDrop05()
{
    static const std::vector<std::string> list = {
        "Revolver",      "Pistol",        "SMG",           "Pump Shotgun",      "Double-Barrel Shotgun",
        "Assault Rifle", "Hunting Rifle", "Kevlar Helmet", "Kevlar Chestplate", "Kevlar Leggins",
        "Kevlar Boots"};
    return list;
}

// Needs r 100 and then s 10, a chance of 1 in 1000; with five names, a given one comes up once in
// 5000 rolls on average.
const std::vector<std::string>& ItemToGenerate::DefaultDrop01()
{
    static const std::vector<std::string> list = {"AK-74", "Legendary Kevlar Helmet", "Legendary Kevlar Chestplate",
                                                  "Legendary Kevlar Leggins", "Legendary Kevlar Boots"};
    return list;
}

// TryGenerate compares the picked name with "Big Food Can" and "Water Bottle" to give smaller
// counts, so renaming either here means renaming it there too; otherwise it would come in fives to
// nines.
const std::vector<std::string>& ItemToGenerate::DefaultAirdropSupply()
{
    static const std::vector<std::string> list = {"Metal Fragment", "Gun Powder",   "Sulfur",        "Big Food Can",
                                                  "Water Bottle",   "Wooden Arrow", "Pistol Bullet", "Shotgun Shell",
                                                  "5.56 Bullet",    "7.62 Bullet"};
    return list;
}

// The same eleven names as DefaultDrop1 plus Revolver, but kept as a separate list, so a change to
// one does not reach the other.
const std::vector<std::string>& ItemToGenerate::DefaultAirdropWeapon()
{
    static const std::vector<std::string> list = {"Metal Hatchet",    "Metal Pickaxe",  "Bone Knife",  "Bone Club",
                                                  "Machete",          "Mace",           "Iron Spear",  "Metal Helmet",
                                                  "Metal Chestplate", "Metal Leggings", "Metal Boots", "Revolver"};
    return list;
}

// Needs r 100 in the airdrop roll. Each of the five names gets 0.2 %; all five are also in
// DefaultDrop05.
const std::vector<std::string>& ItemToGenerate::DefaultAirdropRareWeapon()
{
    static const std::vector<std::string> list = {"SMG", "Pump Shotgun", "Double-Barrel Shotgun", "Hunting Rifle",
                                                  "Kevlar Chestplate"};
    return list;
}

// Draws uniformly by index, so a name listed twice is twice as likely. pickedName is written only
// on success.
bool ItemToGenerate::PickFrom(const std::vector<std::string>& list, const char* listName, std::string& pickedName)
{
    if (list.empty())
    {
        // Range(0, 0) would give index 0 of nothing.
        engine::Log::Warning(std::string("[ItemToGenerate] - The loot list ") + listName +
                             " is empty; no item was generated.");
        return false;
    }
    pickedName = list[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
    return true;
}

// Leaves item untouched when the name is unknown; the result is then null because TryGenerate has
// already reset it.
bool ItemToGenerate::Make(const ItemDatabase& database, std::string_view name, int count,
                          std::shared_ptr<SavableItem>& item)
{
    const ItemData* data = database.FindItemByName(name);
    if (!data)
        return false;
    // The instance keeps a pointer to this definition, so the definition must outlive it. The
    // count is clamped there: 5 of an item that stacks to 1 becomes 1.
    item = SavableItem::Create(*data, count);
    return true;
}

bool ItemToGenerate::MakeFrom(const ItemDatabase& database, const std::vector<std::string>& list, const char* listName,
                              std::shared_ptr<SavableItem>& item)
{
    std::string name;
    // The && keeps Make from running with an empty name when the list had nothing to pick.
    return PickFrom(list, listName, name) && Make(database, name, 1, item);
}

bool ItemToGenerate::TryGenerate(const ItemDatabase& database, std::shared_ptr<SavableItem>& item)
{
    // Done first, so that any false return below leaves null and not the item of an earlier call.
    item.reset();
    if (!m_Random)
        return TryGenerate2(database, m_CustomName, item);

    if (m_RandomSize1 == LootTableRoll)
    {
        const int r = engine::Random::Range(1, 101);
        RandomVariable = r;
        if (r <= 89)
        {
            std::string name;
            if (!PickFrom(Drop89, "Drop89", name))
                return false;
            // Rolled apart from r and stored over it, so RandomVariable ends as the count roll: r
            // 40 then c 95 asks for three items and leaves 95.
            const int c = engine::Random::Range(1, 101);
            RandomVariable = c;
            // The chances are 45, 45, 6, 3 and 1 %, which averages 1.7 items before the stack
            // clamp.
            const int count = c <= 45 ? 1 : c <= 90 ? 2 : c <= 96 ? 3 : c <= 99 ? 4 : 5;
            return Make(database, name, count, item);
        }
        if (r <= 99)
            return MakeFrom(database, Drop10, "Drop10", item);
        // Only r 100 gets here, so each step of s is worth 0.1 % of all loot rolls.
        const int s = engine::Random::Range(1, 11);
        RandomVariable = s;
        // Tested before the s >= 7 case, which 10 would also satisfy.
        if (s == 10)
            return MakeFrom(database, Drop01, "Drop01", item);
        if (s >= 7)
            return MakeFrom(database, Drop05, "Drop05", item);
        return MakeFrom(database, Drop1, "Drop1", item);
    }

    if (m_RandomSize1 == AirdropRoll)
    {
        const int r = engine::Random::Range(1, 101);
        RandomVariable = r;
        if (r <= 89)
        {
            std::string name;
            if (!PickFrom(AirdropSupply, "AirdropSupply", name))
                return false;
            const bool bulky = name == "Big Food Can" || name == "Water Bottle";
            return Make(database, name, bulky ? engine::Random::Range(2, 4) : engine::Random::Range(5, 10), item);
        }
        if (r <= 99)
            return MakeFrom(database, AirdropWeapon, "AirdropWeapon", item);
        return MakeFrom(database, AirdropRareWeapon, "AirdropRareWeapon", item);
    }

    // With 20 and 30 the ids are 20 to 29. An id with no item behind it ends the call without a
    // second draw. RandomVariable keeps its earlier value here.
    const ItemData* data = database.FindItemById(engine::Random::Range(m_RandomSize1, m_RandomSize2));
    if (!data)
        return false;
    item = SavableItem::Create(*data, engine::Random::Range(1, 8));
    return true;
}

// Works without TryGenerate and ignores m_Random, so it clears item itself on failure. An
// m_StackSize of 0 still gives one item, since the constructor clamps it.
bool ItemToGenerate::TryGenerate2(const ItemDatabase& database, std::string_view name,
                                  std::shared_ptr<SavableItem>& item) const
{
    const ItemData* data = database.FindItemByName(name);
    if (!data)
    {
        item.reset();
        return false;
    }
    item = SavableItem::Create(*data, m_StackSize);
    return true;
}

const ItemData* ItemToGenerate::GenerateItemData(const ItemDatabase& database) const
{
    if (!m_Random)
        return database.FindItemByName(m_CustomName);
    if (m_RandomSize1 == LootTableRoll || m_RandomSize1 == AirdropRoll)
        return nullptr;
    // This is a draw of its own; TryGenerate rolls again and may land on another id.
    return database.FindItemById(engine::Random::Range(m_RandomSize1, m_RandomSize2));
}

} // namespace vh
