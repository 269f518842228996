/*
 * Exercises ItemHolder, a slot for one shared SavableItem that raises Updated when its content
 * changes. The fixture builds a small database and counts the updates of one holder, and the table
 * tests make a fresh holder per row. Items are set, topped up and drawn down, and each step is
 * checked through the returned flag, the out parameter and the count left in the stack. Several
 * tests reset the update counter after their setup, because SetItem itself raises the event.
 */
#include "items/ItemHolder.h"

#include "ItemTestDatabase.h"

#include <gtest/gtest.h>

namespace vh
{
namespace
{

using ItemProperty::Type;
using ItemProperty::Value;

// The members depend on declaration order: the three references point into db, so db has to stay
// above them. GoogleTest builds a new fixture for each TEST_F, so holder and updates start fresh
// every time.
struct ItemHolderTest : ::testing::Test
{
    ItemDatabase db = test::MakeDatabase(
        test::Category("All", test::Item("Log", 10), test::Item("Stone", 10),
                       test::With(test::Item("Metal Hatchet"), test::FloatValue("Durability", 150.f, 150.f))));
    const ItemData& log = *db.FindItemByName("Log");
    const ItemData& stone = *db.FindItemByName("Stone");
    const ItemData& hatchet = *db.FindItemByName("Metal Hatchet");
    ItemHolder holder;
    int updates = 0;

    void SetUp() override
    {
        // The listener also checks that the event passes the holder itself and not a copy. It
        // stays registered for the whole test, including while items are replaced.
        holder.Updated.AddListener([this](ItemHolder& h) {
            EXPECT_EQ(&h, &holder);
            ++updates;
        });
    }
};

TEST_F(ItemHolderTest, SetItemStoresAndAnnounces)
{
    auto item = SavableItem::Create(log, 3);
    holder.SetItem(item);
    EXPECT_TRUE(holder.HasItem());
    EXPECT_EQ(holder.CurrentItem(), item);
    EXPECT_EQ(updates, 1);
    holder.SetItem(nullptr);
    EXPECT_FALSE(holder.HasItem());
    EXPECT_EQ(updates, 2);
}

TEST_F(ItemHolderTest, ForwardsStackAndPropertyChangesOfTheCurrentItemOnly)
{
    auto first = SavableItem::Create(hatchet);
    auto second = SavableItem::Create(hatchet);
    holder.SetItem(first);
    holder.SetItem(second);
    // Both SetItem calls raised updates of their own. From here on the counter shows only what the
    // items forward.
    updates = 0;

    // The first item has been replaced, so the holder must have stopped listening to it. A
    // listener left behind would raise updates for an item that is no longer held.
    first->SetCurrentInStack(1);
    first->GetPropertyValue("Durability")->SetValue(Type::Float, ItemProperty::Float(1.f, 150.f));
    EXPECT_EQ(updates, 0);

    // The same two calls on the held item give two updates, one for the stack and one for the
    // property.
    second->SetCurrentInStack(1);
    second->GetPropertyValue("Durability")->SetValue(Type::Float, ItemProperty::Float(149.f, 150.f));
    EXPECT_EQ(updates, 2);
}

TEST_F(ItemHolderTest, ItemOutlivingItsHolderDoesNotCallIt)
{
    auto item = SavableItem::Create(log, 2);
    {
        ItemHolder shortLived;
        shortLived.SetItem(item);
    }
    // The local shared pointer keeps the item alive after the holder is gone. If the holder left
    // its listeners on the item, this call would run them against a destroyed object, so getting
    // past this line is the whole check.
    item->SetCurrentInStack(5);
    SUCCEED();
}

TEST_F(ItemHolderTest, TryAddItemStacksUpToTheStackSize)
{
    struct Case
    {
        const char* name;
        int start; // 0 = empty holder
        int amount;
        bool result;
        int added;
        int count;
    };
    // Log has a stack size of 10. Topping up 7 with 5 adds only 3 and ends at 10, and the result
    // is still true because something was added. The result is false only in the rows where added
    // is 0.
    const Case cases[] = {
        {"empty takes all", 0, 4, true, 4, 4},
        {"empty takes a stack", 0, 15, true, 10, 10},
        {"tops up", 7, 2, true, 2, 9},
        {"tops up to the size", 7, 5, true, 3, 10},
        {"full takes nothing", 10, 1, false, 0, 10},
        {"overfull keeps its count", 12, 3, false, 0, 12},
        {"zero changes nothing", 7, 0, false, 0, 7},
        {"negative changes nothing", 7, -3, false, 0, 7},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ItemHolder h;
        if (c.start > 0)
        {
            h.SetItem(SavableItem::Create(log, 1));
            // The count is set after creation so that the overfull row can start at 12, above the
            // stack size of 10. TryAddItem must then leave the surplus alone instead of cutting it
            // to 10.
            h.CurrentItem()->SetCurrentInStack(c.start);
        }
        // Starting at -1 proves that TryAddItem writes the out parameter even when it adds
        // nothing.
        int added = -1;
        EXPECT_EQ(h.TryAddItem(log, c.amount, added), c.result);
        EXPECT_EQ(added, c.added);
        ASSERT_TRUE(h.HasItem());
        EXPECT_EQ(h.CurrentItem()->CurrentInStack(), c.count);
    }
    // Kept out of the table because every row there ends with an item in the holder. A zero amount
    // must not leave an empty stack behind in an empty holder.
    ItemHolder untouched;
    int added = -1;
    EXPECT_FALSE(untouched.TryAddItem(log, 0, added));
    EXPECT_FALSE(untouched.HasItem());
}

TEST_F(ItemHolderTest, TryAddItemRefusesAnotherItem)
{
    holder.SetItem(SavableItem::Create(stone, 3));
    updates = 0;
    int added = -1;
    EXPECT_FALSE(holder.TryAddItem(log, 2, added));
    EXPECT_EQ(added, 0);
    EXPECT_EQ(holder.CurrentItem()->Name(), "Stone");
    EXPECT_EQ(holder.CurrentItem()->CurrentInStack(), 3);
    EXPECT_EQ(updates, 0);
}

TEST_F(ItemHolderTest, NewStackTakesOfferedValuesAndAnExistingOneKeepsItsOwn)
{
    std::vector<Value> worn;
    worn.push_back(test::FloatValue("Durability", 20.f, 150.f));
    int added = 0;
    // The database gives the hatchet a Durability of 150, so reading 20 afterwards shows that the
    // offered value replaced the default.
    ASSERT_TRUE(holder.TryAddItem(hatchet, 1, added, &worn));
    EXPECT_EQ(holder.CurrentItem()->GetPropertyValue("Durability")->m_Float.Current(), 20.f);
    // Only a lower bound is checked, so filling the slot and applying the values may raise more
    // than one update.
    EXPECT_GE(updates, 1);

    // Copies, not the offered objects: the offer stays untouched by later wear.
    holder.CurrentItem()->GetPropertyValue("Durability")->SetValue(Type::Float, ItemProperty::Float(5.f, 150.f));
    EXPECT_EQ(worn[0].m_Float.Current(), 20.f);

    ItemHolder logs;
    std::vector<Value> none;
    ASSERT_TRUE(logs.TryAddItem(log, 3, added));
    const auto before = logs.CurrentItem();
    // Offering a list, even an empty one, to an existing stack only raises the count, 3 + 3 = 6.
    // The holder must keep the same item object, since others may share the pointer.
    ASSERT_TRUE(logs.TryAddItem(log, 3, added, &none));
    EXPECT_EQ(logs.CurrentItem(), before);
    EXPECT_EQ(logs.CurrentItem()->CurrentInStack(), 6);
}

TEST_F(ItemHolderTest, RemoveFromStack)
{
    struct Case
    {
        const char* name;
        int start; // 0 = empty
        int amount;
        int removed;
        int left; // 0 = holder emptied
    };
    // Removal is capped by what is there: asking for 20 from a stack of 7 reports 7 removed. Zero
    // and negative amounts remove nothing, and so does any request to an empty holder.
    const Case cases[] = {
        {"part of the stack", 7, 3, 3, 4},    {"exactly the stack empties the holder", 7, 7, 7, 0},
        {"more than the stack", 7, 20, 7, 0}, {"empty holder", 0, 3, 0, 0},
        {"nothing asked", 7, 0, 0, 7},        {"negative asked", 7, -2, 0, 7},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ItemHolder h;
        int sent = 0;
        h.Updated.AddListener([&](ItemHolder&) { ++sent; });
        if (c.start > 0)
            h.SetItem(SavableItem::Create(log, c.start));
        // Drops the update caused by filling the holder, so that only RemoveFromStack is measured.
        sent = 0;
        int removed = -1;
        h.RemoveFromStack(c.amount, removed);
        EXPECT_EQ(removed, c.removed);
        // Taking the last unit has to clear the slot. An item with a count of 0 must not remain.
        EXPECT_EQ(h.HasItem(), c.left > 0);
        if (h.HasItem())
        {
            EXPECT_EQ(h.CurrentItem()->CurrentInStack(), c.left);
        }
        // Compares two conditions and not two numbers: there is an update exactly when something
        // was removed, however many are sent.
        EXPECT_EQ(sent > 0, c.removed > 0);
    }
}

TEST_F(ItemHolderTest, ListenerEmptyingTheHolderDuringAnUpdateIsSafe)
{
    holder.SetItem(SavableItem::Create(log, 2));
    bool emptied = false;
    // SetItem(nullptr) raises Updated again from inside this listener. The flag is set before that
    // call, so the nested run does nothing and the recursion ends.
    holder.Updated.AddListener([&](ItemHolder& h) {
        if (!emptied && h.HasItem())
        {
            emptied = true;
            h.SetItem(nullptr);
        }
    });
    int added = 0;
    EXPECT_TRUE(holder.TryAddItem(log, 3, added));
    // The result describes the addition itself, so it still reports 3 even though a listener
    // emptied the holder before TryAddItem returned.
    EXPECT_EQ(added, 3);
    EXPECT_FALSE(holder.HasItem());
}

} // namespace
} // namespace vh
