/*
 * Covers the item database from both ends: built in memory, where ids, lookups, duplicate names
 * and moves are checked, and read from JSON, where each field and property form has to arrive
 * intact. The failure tests feed in one broken document at a time and look at three things
 * together: the logged message, the failure flag on the running engine and the target database,
 * which must keep its old contents. Each of those loads runs inside a TestWorld of its own, so log
 * lines and the flag can't carry over from one case to the next.
 */
#include "items/ItemDatabase.h"

#include "ItemTestDatabase.h"
#include "support/LogCapture.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace vh
{
namespace
{

using ItemProperty::Type;

TEST(ItemDatabase, AssignsIdsAndCategoriesInWalkOrder)
{
    const ItemDatabase db =
        test::MakeDatabase(test::Category("Resources", test::Item("Log"), test::Item("Stone")), test::Category("Empty"),
                           test::Category("Tools", test::Item("Stone Hatchet")));
    // Ids count up from 0 across the categories and an empty category uses none up: Log is 0,
    // Stone is 1 and Stone Hatchet is 2.
    const std::vector<std::string> names = {"Log", "Stone", "Stone Hatchet"};
    EXPECT_EQ(db.GetAllItemNames(), names);
    EXPECT_EQ(db.ItemCount(), 3);
    for (int id = 0; id < 3; ++id)
    {
        const ItemData* byId = db.FindItemById(id);
        ASSERT_NE(byId, nullptr);
        EXPECT_EQ(byId->m_Id, id);
        EXPECT_EQ(byId->m_Name, names[static_cast<std::size_t>(id)]);
        // Both lookups have to give the very same object and not two equal copies.
        EXPECT_EQ(db.FindItemByName(byId->m_Name), byId);
    }
    EXPECT_EQ(db.FindItemByName("Stone")->m_Category, "Resources");
    EXPECT_EQ(db.FindItemById(2)->m_Category, "Tools");
    // One past the last id and a negative id both give null, as do a name in the wrong case and an
    // empty name.
    EXPECT_EQ(db.FindItemById(3), nullptr);
    EXPECT_EQ(db.FindItemById(-1), nullptr);
    EXPECT_EQ(db.FindItemByName("log"), nullptr);
    EXPECT_EQ(db.FindItemByName(""), nullptr);
}

TEST(ItemDatabase, FirstDefinitionWinsOnDuplicateNames)
{
    test::LogCapture log;
    // Built in memory, a repeated name only draws a warning, and both items stay in the database:
    // the second Coal can still be reached by its id, 1. When loaded from text the same mistake
    // fails the load, as the "twice named" case below shows.
    const ItemDatabase db = test::MakeDatabase(test::Category("First", test::Item("Coal", 50)),
                                               test::Category("Second", test::Item("Coal", 7)));
    const ItemData* coal = db.FindItemByName("Coal");
    ASSERT_NE(coal, nullptr);
    EXPECT_EQ(coal->m_StackSize, 50);
    EXPECT_EQ(coal->m_Category, "First");
    EXPECT_EQ(db.FindItemById(1)->m_StackSize, 7);
    EXPECT_LOGGED(log, "[ItemDatabase] - Two items are named 'Coal'; lookups by name find the first one.");
}

// A pointer to a definition must survive a move of its database, so the move has to hand over the
// storage and may not copy the items to a new place.
TEST(ItemDatabase, MovingKeepsDefinitionsWhereTheyAre)
{
    ItemDatabase db = test::MakeDatabase(test::Category("Resources", test::Item("Log")));
    const ItemData* before = db.FindItemByName("Log");
    ItemDatabase moved = std::move(db);
    EXPECT_EQ(moved.FindItemByName("Log"), before);
    EXPECT_EQ(moved.FindItemById(0), before);
}

// Uses ten property kinds and several ways of writing them: a bare number, an object and a
// two-number list. Pistol needs Metal Fragment, which is defined two categories later, so
// ingredient names can be checked only after the whole document has been read.
constexpr const char* SmallDocument = R"({
  "properties": [
    {"name": "Durability", "type": "Float"},
    {"name": "Ammo", "type": "Int"},
    {"name": "Magazine", "type": "IntRange"},
    {"name": "Hunger Change", "type": "RandomInt"},
    {"name": "Container Amount", "type": "FloatRange"},
    {"name": "Spread", "type": "RandomFloat"},
    {"name": "Ammo Type", "type": "String"},
    {"name": "Has Ammo Mag", "type": "Bool"},
    {"name": "Consume Sound", "type": "Sound"},
    {"name": "Can Split", "type": "None"}
  ],
  "categories": [
    {"name": "Weapons", "items": [
      {
        "name": "Pistol",
        "displayName": "Tabanca",
        "stackSize": 1,
        "worldObject": "Pistol Pickup",
        "icon": {"shape": "pistol", "color": "#3C3C3C", "accent": "#8B5A2B"},
        "descriptions": ["Loaded {1}.", "", "Dolu {1}."],
        "recipe": {"duration": 60, "requiredItems": [{"name": "Metal Fragment", "amount": 80}]},
        "properties": {
          "Durability": 200,
          "Ammo": {"current": 0, "default": 12},
          "Magazine": {"current": 3, "min": 0, "max": 12},
          "Hunger Change": [5, 10],
          "Container Amount": {"min": 0, "max": 0.5},
          "Spread": {"min": 0.5, "max": 0.9},
          "Ammo Type": "Pistol Bullet",
          "Has Ammo Mag": false,
          "Consume Sound": "drink",
          "Can Split": true
        }
      }
    ]},
    {"name": "Placeables", "items": [
      {"name": "Campfire", "buildable": true, "stackSize": 1, "recipe": {"duration": 10}, "craftable": false}
    ]},
    {"name": "Resources", "items": [{"name": "Metal Fragment", "stackSize": 100}]}
  ]
})";

TEST(ItemDatabaseLoad, ReadsEveryFieldAndEveryPropertyForm)
{
    test::LogCapture log;
    ItemDatabase db;
    ASSERT_TRUE(ItemDatabase::LoadFromText(SmallDocument, db));
    // The text after << is evaluated only when the check fails, so front() is never called on an
    // empty log.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;

    const ItemData* pistol = db.FindItemByName("Pistol");
    ASSERT_NE(pistol, nullptr);
    EXPECT_EQ(pistol->m_DisplayName, "Tabanca");
    EXPECT_EQ(pistol->m_WorldObject, "Pistol Pickup");
    EXPECT_EQ(pistol->m_Icon.m_Shape, "pistol");
    EXPECT_EQ(pistol->m_Icon.m_Color.ToHexRGB(), "#3C3C3C");
    EXPECT_EQ(pistol->m_Icon.m_Accent.ToHexRGB(), "#8B5A2B");
    EXPECT_EQ(pistol->m_Descriptions.size(), 3u);
    // Pistol has no "craftable" key: having a recipe makes it craftable by default. Campfire has a
    // recipe too, but its explicit false wins.
    EXPECT_TRUE(pistol->m_IsCraftable);
    EXPECT_FALSE(pistol->m_IsBuildable);
    EXPECT_EQ(pistol->m_Recipe.m_Duration, 60);
    ASSERT_EQ(pistol->m_Recipe.m_RequiredItems.size(), 1u);
    EXPECT_EQ(pistol->m_Recipe.m_RequiredItems[0].m_Name, "Metal Fragment");
    EXPECT_EQ(pistol->m_Recipe.m_RequiredItems[0].m_Amount, 80);

    const auto& values = pistol->m_PropertyValues;
    ASSERT_EQ(values.size(), 10u);
    // Authored order is kept: description placeholders count on it.
    EXPECT_EQ(values[0].m_Name, "Durability");
    EXPECT_EQ(values[1].m_Name, "Ammo");
    EXPECT_EQ(values[9].m_Name, "Can Split");
    EXPECT_EQ(values[0].m_Type, Type::Float);
    // A bare number fills both fields, so 200 becomes current 200 and default 200. Ammo is written
    // out in full and keeps its two numbers apart.
    EXPECT_EQ(values[0].m_Float, ItemProperty::Float(200.f, 200.f));
    EXPECT_EQ(values[1].m_Int, ItemProperty::Int(0, 12));
    EXPECT_EQ(values[2].m_IntRange, ItemProperty::IntRange(3, 0, 12));
    EXPECT_EQ(values[3].m_RandomInt, ItemProperty::RandomInt(5, 10));
    // Written with only min and max, the range starts out full: current is taken from max, here
    // 0.5.
    EXPECT_EQ(values[4].m_FloatRange, ItemProperty::FloatRange(0.5f, 0.f, 0.5f));
    EXPECT_EQ(values[5].m_RandomFloat, ItemProperty::RandomFloat(0.5f, 0.9f));
    EXPECT_EQ(values[6].m_String, "Pistol Bullet");
    EXPECT_EQ(values[7].m_Type, Type::Bool);
    // For a Bool, false is a value like any other and the property is still present. A marker such
    // as Can Split accepts only true.
    EXPECT_FALSE(values[7].m_Bool);
    EXPECT_EQ(values[8].m_Sound.m_Name, "drink");
    EXPECT_EQ(values[9].m_Type, Type::None);

    const ItemData* campfire = db.FindItemByName("Campfire");
    ASSERT_NE(campfire, nullptr);
    EXPECT_TRUE(campfire->m_IsBuildable);
    EXPECT_FALSE(campfire->m_IsCraftable);
    EXPECT_EQ(campfire->m_Category, "Placeables");
    // Pistol took id 0 in the category before, so numbering doesn't start again with each
    // category.
    EXPECT_EQ(campfire->m_Id, 1);
    EXPECT_EQ(db.FindPropertyDefinition("Ammo Type")->m_Type, Type::String);
}

// Bad content stops the game: each problem is one line naming the file, the entry and the field, the
// running engine is told, and the database asked to load is left as it was.
TEST(ItemDatabaseLoad, BadEntriesFailTheLoadNamingFileEntryAndField)
{
    // `item` is the JSON text of one faulty entry and `logged` is the full line expected for it.
    struct Case
    {
        const char* name;
        const char* item;
        const char* logged;
    };
    // An entry is named in the message by its own name if it has a usable one, and by its position
    // if not. Positions count from 1, so "item 2" is the faulty entry behind Log, and "required
    // item 1" is the first ingredient.
    const Case cases[] = {
        {"negative stack size", R"({"name": "X", "stackSize": -5})",
         "test: category 'C', item 'X', field 'stackSize': expected a whole number of 1 or more"},
        {"stack size of another kind", R"({"name": "X", "stackSize": "many"})",
         "test: category 'C', item 'X', field 'stackSize': expected a whole number"},
        {"no name", R"({"displayName": "Adsız"})",
         "test: category 'C', item 2, field 'name': missing; expected a string"},
        {"empty name", R"({"name": ""})",
         "test: category 'C', item 2, field 'name': expected a name that is not empty"},
        {"twice named", R"({"name": "Log"})",
         "test: category 'C', item 'Log', field 'name': 'Log' is already the name of an item in category "
         "'C'"},
        {"misspelt key", R"({"name": "X", "stacksize": 5})",
         "test: category 'C', item 'X', field 'stacksize': no such field"},
        {"unknown property", R"({"name": "X", "properties": {"Sharpness": 3}})",
         "test: category 'C', item 'X', field 'properties', field 'Sharpness': not in the property "
         "catalogue"},
        {"property of the wrong kind", R"({"name": "X", "properties": {"Ammo": 1.5}})",
         "test: category 'C', item 'X', field 'properties', field 'Ammo': expected a whole number or "
         "{\"current\", \"default\"}"},
        {"half a property", R"({"name": "X", "properties": {"Ammo": {"current": 1}}})",
         "test: category 'C', item 'X', field 'properties', field 'Ammo', field 'default': missing; expected "
         "a "
         "whole number"},
        {"false marker", R"({"name": "X", "properties": {"Can Split": false}})",
         "test: category 'C', item 'X', field 'properties', field 'Can Split': expected true (the property "
         "is a "
         "marker)"},
        {"craftable without a recipe", R"({"name": "X", "craftable": true})",
         "test: category 'C', item 'X', field 'craftable': expected false for an item without a recipe"},
        {"no amount", R"({"name": "X", "recipe": {"requiredItems": [{"name": "Log", "amount": 0}]}})",
         "test: category 'C', item 'X', field 'recipe', required item 1, field 'amount': expected a whole "
         "number of "
         "1 or more"},
        {"missing ingredient", R"({"name": "X", "recipe": {"requiredItems": [{"name": "Lgo", "amount": 2}]}})",
         "test: category 'C', item 'X', field 'recipe', required item 1, field 'name': no item named 'Lgo'"},
        {"missing pickup template", R"({"name": "X", "worldObject": "X Pickup"})",
         "test: category 'C', item 'X', field 'worldObject': no template 'X Pickup'"},
        {"icon of another kind", R"({"name": "X", "icon": "log"})",
         "test: category 'C', item 'X', field 'icon': expected {\"shape\", \"color\", \"accent\"}"},
        {"bad colour", R"({"name": "X", "icon": {"shape": "log", "color": "#12"}})",
         "test: category 'C', item 'X', field 'icon', field 'color': expected a colour written \"#RRGGBB\""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        test::TestWorld world;
        // The faulty entry follows a valid Log. This gives "twice named" a name to clash with and
        // shows that a good item ahead of a bad one isn't kept either.
        const std::string text = std::string(R"({"properties": [{"name": "Ammo", "type": "Int"},
            {"name": "Can Split", "type": "None"}], "categories": [{"name": "C", "items": [{"name": "Log",
            "stackSize": 100}, )") +
                                 c.item + R"(]}]})";
        // Starts with Stone alone. After the failed load Stone must still be found and Log must
        // not, so neither a cleared nor a half-filled database would pass.
        ItemDatabase db = test::MakeDatabase(test::Category("Resources", test::Item("Stone")));
        EXPECT_FALSE(ItemDatabase::LoadFromText(text, db, "test"));
        EXPECT_LOGGED(world.Log(), c.logged);
        EXPECT_EQ(world.Log().Lines().size(), 1u) << "one line for one problem";
        EXPECT_TRUE(world.GetEngine().ContentFailed());
        EXPECT_NE(db.FindItemByName("Stone"), nullptr);
        EXPECT_EQ(db.FindItemByName("Log"), nullptr);
    }
}

TEST(ItemDatabaseLoad, UnreadableDocumentsFailAndLeaveTheDatabaseAlone)
{
    struct Case
    {
        const char* text;
        const char* loggedStart;
    };
    // Only the start of the message is compared for broken JSON, because the parser's own wording
    // follows it. An empty text isn't valid JSON, whereas [] is valid but has the wrong shape, and
    // so gets a different message.
    const Case cases[] = {
        {"", "broken.json: is not valid JSON: "},
        {"{ \"categories\": [", "broken.json: is not valid JSON: "},
        {R"({"items": []})", "broken.json: field 'categories': missing; expected a list of categories"},
        {R"({"categories": {}})", "broken.json: field 'categories': expected a list of categories"},
        {R"([])", "broken.json: expected {\"properties\": [...], \"categories\": [...]}"},
    };
    // One database goes through every case here, so finding Log at the end shows that none of the
    // failed loads touched it.
    ItemDatabase db = test::MakeDatabase(test::Category("Resources", test::Item("Log")));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        test::TestWorld world;
        EXPECT_FALSE(ItemDatabase::LoadFromText(c.text, db, "broken.json"));
        ASSERT_FALSE(world.Log().Lines().empty());
        // rfind with position 0 can match only at the very start, so a result of 0 means that the
        // line begins with the expected text.
        EXPECT_EQ(world.Log().Lines()[0].text.rfind(c.loggedStart, 0), 0u) << world.Log().Lines()[0].text;
        EXPECT_TRUE(world.GetEngine().ContentFailed());
    }
    {
        test::TestWorld world;
        // No name is passed for the document here, and the message carries the path itself.
        EXPECT_FALSE(ItemDatabase::LoadFromFile("/nonexistent/items.json", db));
        EXPECT_LOGGED(world.Log(), "/nonexistent/items.json: couldn't be opened");
        EXPECT_TRUE(world.GetEngine().ContentFailed());
    }
    EXPECT_NE(db.FindItemByName("Log"), nullptr);
}

} // namespace
} // namespace vh
