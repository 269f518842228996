/*
 * Pins down how items are added to, counted in and removed from a row of item holders: the order
 * in which slots are used, the number each call returns and which slots it passes over. The
 * fixture supplies a database with two items that stack to 10; Make turns a list of counts into
 * holders, and Counts reads a row back so it can be compared in one go. The rows are passed as
 * unique, shared and raw pointers, so the functions have to stay usable with each of those element
 * types.
 */
#include "items/CollectionUtils.h"

#include "ItemTestDatabase.h"

#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace vh
{
namespace
{

struct CollectionUtilsTest : ::testing::Test
{
    // The two references below point into db, so db has to stay declared before them: members are
    // initialised in declaration order.
    ItemDatabase db = test::MakeDatabase(test::Category("All", test::Item("Log", 10), test::Item("Stone", 10)));
    const ItemData& log = *db.FindItemByName("Log");
    const ItemData& stone = *db.FindItemByName("Stone");

    // Each entry: nullopt = empty slot, else a count of `item`.
    std::vector<std::unique_ptr<ItemHolder>> Make(std::initializer_list<std::optional<int>> counts,
                                                  const ItemData* item = nullptr)
    {
        std::vector<std::unique_ptr<ItemHolder>> holders;
        for (const auto& count : counts)
        {
            auto holder = std::make_unique<ItemHolder>();
            if (count)
            {
                // With no `item` given the slot gets Log.
                holder->SetItem(SavableItem::Create(item ? *item : log, 1));
                holder->CurrentItem()->SetCurrentInStack(*count);
            }
            holders.push_back(std::move(holder));
        }
        return holders;
    }

    static std::vector<int> Counts(const std::vector<std::unique_ptr<ItemHolder>>& holders)
    {
        std::vector<int> counts;
        // An empty slot reads as 0, so Counts alone can't tell it from a stack that holds 0.
        for (const auto& h : holders)
            counts.push_back(h->HasItem() ? h->CurrentItem()->CurrentInStack() : 0);
        return counts;
    }
};

TEST_F(CollectionUtilsTest, AddItemFillsInSlotOrderAndReportsWhatWasPlaced)
{
    struct Case
    {
        const char* name;
        int amount;
        int added;
        std::vector<int> counts;
    };
    // Each case starts from an empty slot and a stack of 7. Offering 15 puts 10 in the empty slot
    // and 3 on top of the 7, so 13 are placed and 2 are left over. Offering 5 never reaches the
    // partial stack, because slot order counts for more than topping up.
    const Case cases[] = {
        {"first empty slot before the partial stack", 5, 5, {5, 7}},
        {"a stack's worth then the partial stack", 15, 13, {10, 10}},
        {"exactly one stack", 10, 10, {10, 7}},
        {"one item", 1, 1, {1, 7}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto holders = Make({std::nullopt, 7});
        EXPECT_EQ(CollectionUtils::AddItem(log, c.amount, holders), c.added);
        EXPECT_EQ(Counts(holders), c.counts);
    }
}

TEST_F(CollectionUtilsTest, AddItemSkipsOtherItemsAndUnboundSlots)
{
    auto stones = Make({4}, &stone);
    ItemHolder empty;
    ItemHolder partial;
    partial.SetItem(SavableItem::Create(log, 8));
    // The stone slot and the null entry are passed over. The partial stack takes 2 logs (8 to 10)
    // and the other 4 start a new stack in the empty slot.
    const std::array<ItemHolder*, 4> slots = {stones[0].get(), nullptr, &partial, &empty};
    EXPECT_EQ(CollectionUtils::AddItem(log, 6, slots), 6);
    EXPECT_EQ(stones[0]->CurrentItem()->CurrentInStack(), 4);
    EXPECT_EQ(partial.CurrentItem()->CurrentInStack(), 10);
    EXPECT_EQ(empty.CurrentItem()->CurrentInStack(), 4);
}

TEST_F(CollectionUtilsTest, AddItemIntoFullOrNoSlotsPlacesNothing)
{
    auto full = Make({10, 10});
    EXPECT_EQ(CollectionUtils::AddItem(log, 3, full), 0);
    EXPECT_EQ(Counts(full), (std::vector<int>{10, 10}));
    std::vector<std::shared_ptr<ItemHolder>> none;
    EXPECT_EQ(CollectionUtils::AddItem(log, 3, none), 0);
    auto empties = Make({std::nullopt, std::nullopt});
    // An amount of 0 must not leave a stack of 0 behind in the first free slot.
    EXPECT_EQ(CollectionUtils::AddItem(log, 0, empties), 0);
    EXPECT_FALSE(empties[0]->HasItem());
}

TEST_F(CollectionUtilsTest, AddItemGivesEveryNewStackItsOwnCopyOfTheOfferedValues)
{
    const ItemDatabase tools = test::MakeDatabase(
        test::Category("Tools", test::With(test::Item("Arrow", 2), test::FloatValue("Durability", 100.f, 100.f))));
    const ItemData& arrow = *tools.FindItemByName("Arrow");
    // The offered 40 differs from the definition's 100, so reading 40 back proves that the values
    // came from the offer. Four arrows at two to a stack need both slots.
    std::vector<ItemProperty::Value> offered;
    offered.push_back(test::FloatValue("Durability", 40.f, 100.f));
    auto holders = Make({std::nullopt, std::nullopt});
    ASSERT_EQ(CollectionUtils::AddItem(arrow, 4, holders, &offered), 4);
    ItemProperty::Value* first = holders[0]->CurrentItem()->GetPropertyValue("Durability");
    ItemProperty::Value* second = holders[1]->CurrentItem()->GetPropertyValue("Durability");
    // Different addresses mean that a change to one stack's durability can't show up in the other.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->m_Float.Current(), 40.f);
    EXPECT_EQ(second->m_Float.Current(), 40.f);
}

TEST_F(CollectionUtilsTest, RemoveItemsEmptiesFrontToBack)
{
    struct Case
    {
        const char* name;
        int amount;
        int removed;
        std::vector<int> counts;
    };
    // From stacks of 3 and 4, removing 5 takes the 3 and then 2 of the 4, leaving {0, 2}. Asking
    // for 9 gives back 7, the number really removed.
    const Case cases[] = {
        {"five from three and four", 5, 5, {0, 2}}, {"all of it", 7, 7, {0, 0}}, {"more than there is", 9, 7, {0, 0}},
        {"part of the first", 2, 2, {1, 4}},        {"nothing", 0, 0, {3, 4}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto holders = Make({3, 4});
        EXPECT_EQ(CollectionUtils::RemoveItems("Log", c.amount, holders), c.removed);
        EXPECT_EQ(Counts(holders), c.counts);
    }
}

TEST_F(CollectionUtilsTest, RemoveItemsAndCountsLookOnlyAtTheNamedItem)
{
    auto logs = Make({3, std::nullopt});
    auto stones = Make({5}, &stone);
    std::vector<ItemHolder*> mixed = {stones[0].get(), logs[0].get(), logs[1].get(), nullptr};
    EXPECT_EQ(CollectionUtils::GetItemCount("Log", mixed), 3);
    EXPECT_EQ(CollectionUtils::GetItemCount("Stone", mixed), 5);
    EXPECT_EQ(CollectionUtils::GetItemCount("Coal", mixed), 0);
    EXPECT_EQ(CollectionUtils::RemoveItems("Log", 2, mixed), 2);
    EXPECT_EQ(stones[0]->CurrentItem()->CurrentInStack(), 5);
    EXPECT_EQ(logs[0]->CurrentItem()->CurrentInStack(), 1);
    // One log is still there, but names are matched with their case, so "log" finds nothing.
    EXPECT_EQ(CollectionUtils::RemoveItems("log", 2, mixed), 0);
}

} // namespace
} // namespace vh
