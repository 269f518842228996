/*
 * Checks item instances against small databases built in memory: how a count and values are taken
 * from a definition, who owns those values, which events a change sends and how descriptions are
 * filled in. Most tests keep a database in a local and make instances that refer to its
 * definitions, so the database must outlive them. Instances from CreateUnbound start without a
 * definition and answer property and description queries with nothing until OnLoad binds them.
 */
#include "items/SavableItem.h"

#include "ItemTestDatabase.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace vh
{
namespace
{

using ItemProperty::Type;
using ItemProperty::Value;

// The order of both items and values matters. The hatchet comes first and so gets id 0, and its
// values sit at index 0 (Durability) and 1 (Wear), which is what {0} and {1} in the descriptions
// refer to.
ItemDatabase MakeToolDatabase()
{
    ItemData hatchet = test::Item("Metal Hatchet");
    hatchet.m_Descriptions = {"Durability {0}, wear {1}.", "", "Dayanıklılık {0}."};
    hatchet = test::With(std::move(hatchet), test::FloatValue("Durability", 150.f, 150.f));
    hatchet = test::With(std::move(hatchet), test::IntValue("Wear", 2, 5));
    // Log has a stack size of 100, the upper limit in the count test.
    return test::MakeDatabase(test::Category("Tools", std::move(hatchet), test::Item("Log", 100)));
}

TEST(SavableItem, CountIsClampedToOneAndTheStackSize)
{
    const ItemDatabase db = MakeToolDatabase();
    const ItemData& log = *db.FindItemByName("Log");
    // Both limits are tried from each side: 0 and -4 rise to 1, 101 and 5000 drop to 100, and 1,
    // 57 and 100 pass unchanged.
    const std::pair<int, int> cases[] = {{0, 1}, {-4, 1}, {1, 1}, {57, 57}, {100, 100}, {101, 100}, {5000, 100}};
    for (const auto& [requested, expected] : cases)
        EXPECT_EQ(SavableItem(log, requested).CurrentInStack(), expected) << requested;
}

TEST(SavableItem, BindsItsDefinitionAndCopiesItsValues)
{
    const ItemDatabase db = MakeToolDatabase();
    const ItemData& data = *db.FindItemByName("Metal Hatchet");
    SavableItem item(data);
    EXPECT_TRUE(item.Initialized());
    // Compares addresses: the instance refers to the database's own definition and does not hold a
    // copy of it.
    EXPECT_EQ(item.ItemData(), &data);
    EXPECT_EQ(item.Name(), "Metal Hatchet");
    EXPECT_EQ(item.Id(), 0);
    ASSERT_EQ(item.CurrentPropertyValues().size(), 2u);
    // The values, unlike the definition, must be copies; otherwise wear on one hatchet would
    // change the database and every later hatchet.
    EXPECT_NE(&item.CurrentPropertyValues()[0], &data.m_PropertyValues[0]);
    EXPECT_EQ(item.CurrentPropertyValues()[1].m_Name, "Wear");
}

TEST(SavableItem, InstancesChangeIndependently)
{
    const ItemDatabase db = MakeToolDatabase();
    const ItemData& data = *db.FindItemByName("Metal Hatchet");
    SavableItem first(data);
    SavableItem second(data);
    std::vector<Value> customValues = ItemProperty::CloneAll(first.CurrentPropertyValues());
    SavableItem fromCustom(data, 1, &customValues);
    // Made from another instance's values, as a split or a save restore does.
    std::vector<Value> firstValues = ItemProperty::CloneAll(first.CurrentPropertyValues());
    SavableItem third(data, 1, &firstValues);

    // 170 lies above the starting 150 and is kept as given. Every other holder below must still
    // read 150, which shows that neither construction nor CloneAll shares a value with its source.
    first.GetPropertyValue("Durability")->SetValue(Type::Float, ItemProperty::Float(170.f, 150.f));

    EXPECT_EQ(first.GetPropertyValue("Durability")->m_Float.Current(), 170.f);
    EXPECT_EQ(second.GetPropertyValue("Durability")->m_Float.Current(), 150.f);
    EXPECT_EQ(third.GetPropertyValue("Durability")->m_Float.Current(), 150.f);
    EXPECT_EQ(fromCustom.GetPropertyValue("Durability")->m_Float.Current(), 150.f);
    EXPECT_EQ(customValues[0].m_Float.Current(), 150.f);
    EXPECT_EQ(data.m_PropertyValues[0].m_Float.Current(), 150.f);
}

TEST(SavableItem, PropertyChangedForwardsOnlyItsOwnValues)
{
    const ItemDatabase db = MakeToolDatabase();
    const ItemData& data = *db.FindItemByName("Metal Hatchet");
    SavableItem first(data);
    std::vector<Value> values = ItemProperty::CloneAll(first.CurrentPropertyValues());
    SavableItem copy(data, 1, &values);

    // The event passes a reference to the stored value, so recording its address shows which
    // instance's value was changed, not just that an equal one was.
    std::vector<const Value*> firstSeen, copySeen;
    first.PropertyChanged.AddListener([&](const Value& v) { firstSeen.push_back(&v); });
    copy.PropertyChanged.AddListener([&](const Value& v) { copySeen.push_back(&v); });

    Value* durability = copy.GetPropertyValue("Durability");
    durability->SetValue(Type::Float, ItemProperty::Float(10.f, 150.f));
    // The copy's values were cloned from the first item, yet the first item's listeners must hear
    // nothing of a change in the copy.
    EXPECT_TRUE(firstSeen.empty());
    ASSERT_EQ(copySeen.size(), 1u);
    EXPECT_EQ(copySeen[0], durability);
}

TEST(SavableItem, EveryStackAssignmentSendsStackChanged)
{
    const ItemDatabase db = MakeToolDatabase();
    SavableItem item(*db.FindItemByName("Log"), 5);
    int sent = 0;
    item.StackChanged.AddListener([&] { ++sent; });
    // The stack already holds 5, but assigning the same number still sends the event, so three
    // assignments give three events.
    item.SetCurrentInStack(5);
    item.SetCurrentInStack(7);
    // Written without any check.
    item.SetCurrentInStack(500);
    EXPECT_EQ(sent, 3);
    EXPECT_EQ(item.CurrentInStack(), 500);
}

TEST(SavableItem, PropertyLookupsTakeTheFirstExactName)
{
    // Two values share the name Ammo, with 1 and 2 as their numbers, so the result tells which of
    // them a lookup picked.
    const ItemDatabase db = test::MakeDatabase(test::Category(
        "Misc", test::With(test::With(test::Item("Odd"), test::IntValue("Ammo", 1, 1)), test::IntValue("Ammo", 2, 2))));
    SavableItem item(*db.FindItemByName("Odd"));
    EXPECT_EQ(item.GetPropertyValue("Ammo")->m_Int.Current(), 1);
    // Names are compared with their case, so "ammo" does not match "Ammo".
    EXPECT_FALSE(item.HasProperty("ammo"));
    Value* found = nullptr;
    EXPECT_TRUE(item.FindPropertyValue("Ammo", found));
    EXPECT_EQ(found, &item.CurrentPropertyValues()[0]);
    // The pointer still holds the Ammo value from the call above; a failed lookup has to reset it
    // to null, or the caller would go on with the wrong value.
    EXPECT_FALSE(item.FindPropertyValue("Durability", found));
    EXPECT_EQ(found, nullptr);
}

TEST(SavableItem, DescriptionsAreFormattedWithValuesInListOrder)
{
    const ItemDatabase db = MakeToolDatabase();
    SavableItem item(*db.FindItemByName("Metal Hatchet"));
    EXPECT_EQ(item.GetDescription(0), "Durability 150, wear 2.");
    EXPECT_EQ(item.GetDescription(1), "");
    // A template may use fewer values than the item has; Wear is simply left out here.
    EXPECT_EQ(item.GetDescription(2), "Dayanıklılık 150.");
    // Index 3 is one past the last description and -1 is before the first; both give an empty
    // string, the same as an existing empty description.
    EXPECT_EQ(item.GetDescription(3), "");
    EXPECT_EQ(item.GetDescription(-1), "");
    item.GetPropertyValue("Wear")->SetValue(Type::Int, ItemProperty::Int(4, 5));
    // The text is built from the current values on each call, so a change to Wear shows at once.
    EXPECT_EQ(item.GetDescription(0), "Durability 150, wear 4.");
}

TEST(FormatTemplate, ReplacesPlaceholdersAndKeepsTheRest)
{
    const std::string args[] = {"a", "b"};
    // With two arguments, {2} has no match and stays as text, doubled braces turn into single ones
    // without a replacement inside, and a brace that opens no number is copied as it is.
    const std::pair<const char*, const char*> cases[] = {
        {"{0}-{1}-{0}", "a-b-a"},
        {"{2} stays", "{2} stays"},
        {"{{0}} is literal", "{0} is literal"},
        {"open { and {x}", "open { and {x}"},
        {"trailing {", "trailing {"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(FormatTemplate(text, args), expected) << text;
}

TEST(SavableItem, UnboundInstanceAnswersNothingAndLogs)
{
    test::LogCapture log;
    auto item = SavableItem::CreateUnbound(0, "Metal Hatchet", 1, {});
    EXPECT_FALSE(item->Initialized());
    EXPECT_FALSE(item->HasProperty("Durability"));
    EXPECT_EQ(item->GetPropertyValue("Durability"), nullptr);
    EXPECT_EQ(item->GetDescription(0), "");
    // Initialized() logs nothing; the three queries after it log the error once each.
    EXPECT_EQ(log.Count(SavableItem::NotInitializedError), 3);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error,
                     "[SavableItem] - This SavableItem is not initialized, probably it was loaded and not initialized! "
                     "(call OnLoad() after loading / deserializing)."));
}

TEST(SavableItem, OnLoadBindsByIdOrLogsWhyNot)
{
    const ItemDatabase db = MakeToolDatabase();
    {
        test::LogCapture log;
        auto item = SavableItem::CreateUnbound(7, "Golden Spoon", 1, {});
        // A null database is reported and leaves the item unbound, so OnLoad can be called again
        // with a real one.
        item->OnLoad(nullptr);
        EXPECT_LOGGED(log, "[SavableItem] - This item couldn't be initialized and will not function properly. "
                           "The item database provided is null!");
        item->OnLoad(&db);
        EXPECT_LOGGED(log, "[SavableItem] - This item couldn't be initialized and will not function properly. "
                           "No item with the name Golden Spoon was found in the database!");
        EXPECT_FALSE(item->Initialized());
    }
    std::vector<Value> values;
    // The saved 12 differs from the definition's 150, so the check after loading shows that
    // binding keeps the saved value.
    values.push_back(test::FloatValue("Durability", 12.f, 150.f));
    auto item = SavableItem::CreateUnbound(0, "Metal Hatchet", 1, std::move(values));
    item->OnLoad(&db);
    // The repeated call must not subscribe to the values a second time; if it did, the single
    // SetValue below would count as 2 changes.
    item->OnLoad(&db);
    ASSERT_TRUE(item->Initialized());
    EXPECT_EQ(item->GetPropertyValue("Durability")->m_Float.Current(), 12.f);
    int changed = 0;
    item->PropertyChanged.AddListener([&](const Value&) { ++changed; });
    item->GetPropertyValue("Durability")->SetValue(Type::Float, ItemProperty::Float(11.f, 150.f));
    EXPECT_EQ(changed, 1);
}

} // namespace
} // namespace vh
