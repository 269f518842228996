/*
 * Tests how an ItemToGenerate entry turns its settings into an item. A fixed entry looks up its
 * custom name, while a random entry uses m_RandomSize1 either as a special value that selects the
 * loot table or the airdrop table, or as the lower bound of an id range. The database is built
 * from the entry's own default lists, so a default name can always be found. The distribution
 * tests seed the shared random generator, draw many items and sort them back to their lists by
 * name.
 */
#include "items/ItemToGenerate.h"

#include "ItemTestDatabase.h"
#include "engine/core/Random.h"
#include "items/ItemDatabase.h"
#include "support/LogCapture.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace vh
{
namespace
{

// Every name of the default lists, once, with a stack size large enough that no roll is clamped.
ItemDatabase MakeLootDatabase()
{
    // The airdrop lists share names with other lists, and each name should enter the category
    // once. The insert result tells whether the name is new.
    std::set<std::string> seen;
    ItemCategory category;
    category.m_Name = "Loot";
    const ItemToGenerate defaults;
    for (const auto* list : {&defaults.Drop89, &defaults.Drop10, &defaults.Drop1, &defaults.Drop05, &defaults.Drop01,
                             &defaults.AirdropSupply, &defaults.AirdropWeapon, &defaults.AirdropRareWeapon})
    {
        for (const std::string& name : *list)
        {
            if (seen.insert(name).second)
                category.m_Items.push_back(test::Item(name, 100));
        }
    }
    return test::MakeDatabase(std::move(category));
}

bool Contains(const std::vector<std::string>& list, const std::string& name)
{
    return std::find(list.begin(), list.end(), name) != list.end();
}

// A binomial share over n draws is accepted within five standard deviations; with a fixed seed the run is
// reproducible, the bound only says how far off a correct roll may plausibly land.
void ExpectShare(const char* what, int hits, int draws, double expected)
{
    const double share = static_cast<double>(hits) / draws;
    // The allowance shrinks with the number of draws. For a share of 0.89 over 100000 draws it is
    // about 0.005, and for 0.001 about 0.0005, which is half of that share.
    const double tolerance = 5.0 * std::sqrt(expected * (1.0 - expected) / draws);
    EXPECT_NEAR(share, expected, tolerance) << what << ": " << hits << " of " << draws;
}

TEST(ItemToGenerate, DefaultListsAreTheDocumentedOnes)
{
    const ItemToGenerate entry;
    // The sizes and a few fixed positions act as a fingerprint of the default lists. Editing a
    // list means updating these numbers too.
    EXPECT_EQ(entry.Drop89.size(), 36u);
    EXPECT_EQ(entry.Drop10.size(), 28u);
    EXPECT_EQ(entry.Drop1.size(), 11u);
    EXPECT_EQ(entry.Drop05.size(), 11u);
    EXPECT_EQ(entry.Drop01.size(), 5u);
    EXPECT_EQ(entry.AirdropSupply.size(), 10u);
    EXPECT_EQ(entry.AirdropWeapon.size(), 12u);
    EXPECT_EQ(entry.AirdropRareWeapon.size(), 5u);
    EXPECT_EQ(entry.Drop89.front(), "Log");
    EXPECT_EQ(entry.Drop89.back(), "Wooden Club");
    EXPECT_EQ(entry.Drop10.back(), "Workbench");
    EXPECT_EQ(entry.Drop05[9], "Kevlar Leggins");
    EXPECT_EQ(entry.Drop01.front(), "AK-74");
    EXPECT_EQ(entry.AirdropWeapon.back(), "Revolver");
    EXPECT_EQ(entry.AirdropRareWeapon.back(), "Kevlar Chestplate");
    // The loot-table lists are disjoint, so a generated name tells which list it came from.
    std::set<std::string> all;
    std::size_t total = 0;
    for (const auto* list : {&entry.Drop89, &entry.Drop10, &entry.Drop1, &entry.Drop05, &entry.Drop01})
    {
        all.insert(list->begin(), list->end());
        total += list->size();
    }
    // The set drops repeats, so equal sizes mean that no name occurs twice, neither across the
    // five lists nor within one. The share test depends on this.
    EXPECT_EQ(all.size(), total);
}

TEST(ItemToGenerate, FixedEntryMakesTheNamedItemWithItsCount)
{
    const ItemDatabase db = MakeLootDatabase();
    struct Case
    {
        const char* name;
        int stackSize;
        bool generated;
        int count;
    };
    // A requested count is brought into the range from 1 to the item's stack size: 0 becomes 1,
    // and 500 becomes 100. Unknown and empty names produce nothing.
    const Case cases[] = {{"Log", 12, true, 12},
                          {"Log", 0, true, 1},
                          {"Log", 500, true, 100},
                          {"Golden Spoon", 1, false, 0},
                          {"", 1, false, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ItemToGenerate entry;
        entry.m_CustomName = c.name;
        entry.m_StackSize = c.stackSize;
        // The pointer starts with a Stone, so the failing rows prove that TryGenerate clears it
        // instead of leaving the old item.
        std::shared_ptr<SavableItem> item = SavableItem::Create(*db.FindItemByName("Stone"));
        EXPECT_EQ(entry.TryGenerate(db, item), c.generated);
        EXPECT_EQ(static_cast<bool>(item), c.generated);
        if (item)
        {
            EXPECT_EQ(item->Name(), c.name);
            EXPECT_EQ(item->CurrentInStack(), c.count);
        }
        EXPECT_EQ(entry.GenerateItemData(db), db.FindItemByName(c.name));
    }
}

TEST(ItemToGenerate, RollOf100Then8YieldsFromDrop05)
{
    const ItemDatabase db = MakeLootDatabase();
    // Find a seed whose first two draws are the percentile 100 and the tenth 8, as TryGenerate draws them.
    std::uint64_t seed = 0;
    // A seed matches about once in 1000 tries, 1 in 100 for the first draw and 1 in 10 for the
    // second. The limit of 200000 only keeps the search from running forever if the generator
    // changes.
    for (;; ++seed)
    {
        engine::Random::Seed(seed);
        const int r = engine::Random::Range(1, 101);
        const int s = engine::Random::Range(1, 11);
        if (r == 100 && s == 8)
            break;
        ASSERT_LT(seed, 200000u);
    }
    ItemToGenerate entry;
    entry.m_Random = true;
    entry.m_RandomSize1 = ItemToGenerate::LootTableRoll;
    // The search has used up the draws, so the generator is seeded again. Nothing may draw between
    // this line and TryGenerate, or it would no longer see 100 and 8.
    engine::Random::Seed(seed);
    std::shared_ptr<SavableItem> item;
    ASSERT_TRUE(entry.TryGenerate(db, item));
    EXPECT_TRUE(Contains(entry.Drop05, item->Name())) << item->Name();
    EXPECT_EQ(item->CurrentInStack(), 1);
    // RandomVariable holds the second draw here, not the percentile.
    EXPECT_EQ(entry.RandomVariable, 8);
}

TEST(ItemToGenerate, LootTableRollsMatchTheDocumentedPercentages)
{
    const ItemDatabase db = MakeLootDatabase();
    engine::Random::Seed(20240611);
    ItemToGenerate entry;
    entry.m_Random = true;
    entry.m_RandomSize1 = ItemToGenerate::LootTableRoll;
    constexpr int Draws = 100000;
    std::map<std::string, int> byList;
    std::map<int, int> commonCounts;
    int commonDraws = 0;
    for (int k = 0; k < Draws; ++k)
    {
        std::shared_ptr<SavableItem> item;
        ASSERT_TRUE(entry.TryGenerate(db, item));
        const std::string& name = item->Name();
        if (Contains(entry.Drop89, name))
        {
            ++byList["Drop89"];
            ++commonCounts[item->CurrentInStack()];
            ++commonDraws;
            continue;
        }
        // Only items from Drop89 come in larger counts; the four rarer lists always give one.
        ASSERT_EQ(item->CurrentInStack(), 1) << name;
        for (const auto& [listName, list] : {std::pair{"Drop10", &entry.Drop10}, std::pair{"Drop1", &entry.Drop1},
                                             std::pair{"Drop05", &entry.Drop05}, std::pair{"Drop01", &entry.Drop01}})
        {
            if (Contains(*list, name))
                ++byList[listName];
        }
    }
    // The last percent is split by a second draw in tenths: 0.01 times 0.6, 0.3 and 0.1 gives
    // 0.006, 0.003 and 0.001.
    const std::pair<const char*, double> lists[] = {
        {"Drop89", 0.89}, {"Drop10", 0.10}, {"Drop1", 0.006}, {"Drop05", 0.003}, {"Drop01", 0.001}};
    for (const auto& [name, share] : lists)
        ExpectShare(name, byList[name], Draws, share);
    // These shares are relative to the Drop89 items, about 89000 of the draws, so commonDraws is
    // the divisor and not Draws.
    const std::pair<int, double> counts[] = {{1, 0.45}, {2, 0.45}, {3, 0.06}, {4, 0.03}, {5, 0.01}};
    for (const auto& [count, share] : counts)
        ExpectShare(("count " + std::to_string(count)).c_str(), commonCounts[count], commonDraws, share);
    // The loop above looked up the counts 1 to 5 and so created any missing entry. A size of 5
    // therefore means that no count outside that range was drawn.
    EXPECT_EQ(commonCounts.size(), 5u);
}

TEST(ItemToGenerate, AirdropRollsMatchTheDocumentedPercentagesAndCounts)
{
    const ItemDatabase db = MakeLootDatabase();
    engine::Random::Seed(77);
    ItemToGenerate entry;
    entry.m_Random = true;
    entry.m_RandomSize1 = ItemToGenerate::AirdropRoll;
    constexpr int Draws = 100000;
    int supply = 0, weapon = 0, rare = 0;
    std::map<int, int> bulkyCounts, otherCounts;
    for (int k = 0; k < Draws; ++k)
    {
        std::shared_ptr<SavableItem> item;
        ASSERT_TRUE(entry.TryGenerate(db, item));
        const std::string& name = item->Name();
        // Some names are in both weapon lists; the count of 1 and the roll tell them apart.
        if (Contains(entry.AirdropSupply, name))
        {
            ++supply;
            // These two supplies come in counts of 2 or 3, while the other supplies come in 5 to
            // 9, so they are collected separately.
            const bool bulky = name == "Big Food Can" || name == "Water Bottle";
            ++(bulky ? bulkyCounts : otherCounts)[item->CurrentInStack()];
        }
        else if (entry.RandomVariable == 100)
        {
            ASSERT_TRUE(Contains(entry.AirdropRareWeapon, name)) << name;
            ++rare;
        }
        else
        {
            ASSERT_TRUE(Contains(entry.AirdropWeapon, name)) << name;
            ASSERT_EQ(item->CurrentInStack(), 1);
            ++weapon;
        }
    }
    ExpectShare("AirdropSupply", supply, Draws, 0.89);
    ExpectShare("AirdropWeapon", weapon, Draws, 0.10);
    ExpectShare("AirdropRareWeapon", rare, Draws, 0.01);
    EXPECT_EQ(bulkyCounts.size(), 2u);
    EXPECT_TRUE(bulkyCounts.count(2) && bulkyCounts.count(3));
    // Five different counts with 5 as the smallest and 9 as the largest can only be 5, 6, 7, 8 and
    // 9.
    EXPECT_EQ(otherCounts.size(), 5u);
    EXPECT_EQ(otherCounts.begin()->first, 5);
    EXPECT_EQ(otherCounts.rbegin()->first, 9);
}

TEST(ItemToGenerate, RandomIdEntryStaysInItsBoundsWithCountsOneToSeven)
{
    const ItemDatabase db = MakeLootDatabase();
    engine::Random::Seed(5);
    ItemToGenerate entry;
    entry.m_Random = true;
    // Outside the special table values the two sizes form a half-open id range, so 3 and 6 allow
    // the ids 3, 4 and 5.
    entry.m_RandomSize1 = 3;
    entry.m_RandomSize2 = 6;
    std::set<int> ids, counts;
    for (int k = 0; k < 2000; ++k)
    {
        std::shared_ptr<SavableItem> item;
        ASSERT_TRUE(entry.TryGenerate(db, item));
        ids.insert(item->Id());
        counts.insert(item->CurrentInStack());
        // Checked against the bounds only and not against the item generated just before, so the
        // two calls need not agree on an id.
        const ItemData* data = entry.GenerateItemData(db);
        ASSERT_NE(data, nullptr);
        ASSERT_GE(data->m_Id, 3);
        ASSERT_LT(data->m_Id, 6);
    }
    EXPECT_EQ(ids, (std::set<int>{3, 4, 5}));
    EXPECT_EQ(counts, (std::set<int>{1, 2, 3, 4, 5, 6, 7}));

    // The range holds the single id 1000, which this database does not have, so the lookup fails
    // on every draw.
    entry.m_RandomSize1 = 1000;
    entry.m_RandomSize2 = 1001;
    std::shared_ptr<SavableItem> item;
    EXPECT_FALSE(entry.TryGenerate(db, item));
    EXPECT_EQ(entry.GenerateItemData(db), nullptr);
    // A table roll has no single item to name in advance, so GenerateItemData returns null for it.
    entry.m_RandomSize1 = ItemToGenerate::LootTableRoll;
    EXPECT_EQ(entry.GenerateItemData(db), nullptr);
}

TEST(ItemToGenerate, NameMissingFromTheDatabaseOrEmptyListMakesNothing)
{
    const ItemDatabase db = MakeLootDatabase();
    ItemToGenerate entry;
    entry.m_Random = true;
    entry.m_RandomSize1 = ItemToGenerate::AirdropRoll;
    // All three lists get a name that the database lacks, so the attempt fails whichever list the
    // roll picks.
    entry.AirdropSupply = {"Golden Spoon"};
    entry.AirdropWeapon = {"Golden Spoon"};
    entry.AirdropRareWeapon = {"Golden Spoon"};
    engine::Random::Seed(1);
    for (int k = 0; k < 50; ++k)
    {
        std::shared_ptr<SavableItem> item;
        EXPECT_FALSE(entry.TryGenerate(db, item));
        EXPECT_FALSE(item);
    }

    // Capturing starts after the loop, so the count of one line covers only the attempt with empty
    // lists.
    test::LogCapture log;
    entry.AirdropSupply.clear();
    entry.AirdropWeapon.clear();
    entry.AirdropRareWeapon.clear();
    std::shared_ptr<SavableItem> item;
    EXPECT_FALSE(entry.TryGenerate(db, item));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Warning);
    // A search limited to position 0 is a prefix test. The text stops at "Airdrop" because the
    // rest of the list name depends on the roll.
    EXPECT_EQ(log.Lines()[0].text.rfind("[ItemToGenerate] - The loot list Airdrop", 0), 0u);
}

TEST(ItemToGenerate, TryGenerate2MakesTheNamedItem)
{
    const ItemDatabase db = MakeLootDatabase();
    ItemToGenerate entry;
    entry.m_StackSize = 4;
    std::shared_ptr<SavableItem> item;
    // The name comes from the argument, so m_CustomName can stay unset, while the count is still
    // taken from m_StackSize.
    ASSERT_TRUE(entry.TryGenerate2(db, "Coal", item));
    EXPECT_EQ(item->Name(), "Coal");
    EXPECT_EQ(item->CurrentInStack(), 4);
    // Names are matched with their case. The pointer still holds the Coal from the first call, so
    // the next check shows that a failed attempt clears it.
    EXPECT_FALSE(entry.TryGenerate2(db, "coal", item));
    EXPECT_FALSE(item);
}

} // namespace
} // namespace vh
