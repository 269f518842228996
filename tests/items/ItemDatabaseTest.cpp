#include "items/ItemDatabase.h"

#include "ItemTestDatabase.h"
#include "support/LogCapture.h"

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
    const std::vector<std::string> names = {"Log", "Stone", "Stone Hatchet"};
    EXPECT_EQ(db.GetAllItemNames(), names);
    EXPECT_EQ(db.ItemCount(), 3);
    for (int id = 0; id < 3; ++id)
    {
        const ItemData* byId = db.FindItemById(id);
        ASSERT_NE(byId, nullptr);
        EXPECT_EQ(byId->m_Id, id);
        EXPECT_EQ(byId->m_Name, names[static_cast<std::size_t>(id)]);
        EXPECT_EQ(db.FindItemByName(byId->m_Name), byId);
    }
    EXPECT_EQ(db.FindItemByName("Stone")->m_Category, "Resources");
    EXPECT_EQ(db.FindItemById(2)->m_Category, "Tools");
    EXPECT_EQ(db.FindItemById(3), nullptr);
    EXPECT_EQ(db.FindItemById(-1), nullptr);
    EXPECT_EQ(db.FindItemByName("log"), nullptr);
    EXPECT_EQ(db.FindItemByName(""), nullptr);
}

TEST(ItemDatabase, FirstDefinitionWinsOnDuplicateNames)
{
    test::LogCapture log;
    const ItemDatabase db = test::MakeDatabase(test::Category("First", test::Item("Coal", 50)),
                                               test::Category("Second", test::Item("Coal", 7)));
    const ItemData* coal = db.FindItemByName("Coal");
    ASSERT_NE(coal, nullptr);
    EXPECT_EQ(coal->m_StackSize, 50);
    EXPECT_EQ(coal->m_Category, "First");
    EXPECT_EQ(db.FindItemById(1)->m_StackSize, 7);
    EXPECT_LOGGED(log, "[ItemDatabase] - Two items are named 'Coal'; lookups by name find the first one.");
}

TEST(ItemDatabase, MovingKeepsDefinitionsWhereTheyAre)
{
    ItemDatabase db = test::MakeDatabase(test::Category("Resources", test::Item("Log")));
    const ItemData* before = db.FindItemByName("Log");
    ItemDatabase moved = std::move(db);
    EXPECT_EQ(moved.FindItemByName("Log"), before);
    EXPECT_EQ(moved.FindItemById(0), before);
}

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
    ]}
  ]
})";

TEST(ItemDatabaseLoad, ReadsEveryFieldAndEveryPropertyForm)
{
    test::LogCapture log;
    ItemDatabase db;
    ASSERT_TRUE(ItemDatabase::LoadFromText(SmallDocument, db));
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;

    const ItemData* pistol = db.FindItemByName("Pistol");
    ASSERT_NE(pistol, nullptr);
    EXPECT_EQ(pistol->m_DisplayName, "Tabanca");
    EXPECT_EQ(pistol->m_WorldObject, "Pistol Pickup");
    EXPECT_EQ(pistol->m_Icon.m_Shape, "pistol");
    EXPECT_EQ(pistol->m_Icon.m_Color.ToHexRGB(), "#3C3C3C");
    EXPECT_EQ(pistol->m_Icon.m_Accent.ToHexRGB(), "#8B5A2B");
    EXPECT_EQ(pistol->m_Descriptions.size(), 3u);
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
    EXPECT_EQ(values[0].m_Float, ItemProperty::Float(200.f, 200.f));
    EXPECT_EQ(values[1].m_Int, ItemProperty::Int(0, 12));
    EXPECT_EQ(values[2].m_IntRange, ItemProperty::IntRange(3, 0, 12));
    EXPECT_EQ(values[3].m_RandomInt, ItemProperty::RandomInt(5, 10));
    EXPECT_EQ(values[4].m_FloatRange, ItemProperty::FloatRange(0.5f, 0.f, 0.5f));
    EXPECT_EQ(values[5].m_RandomFloat, ItemProperty::RandomFloat(0.5f, 0.9f));
    EXPECT_EQ(values[6].m_String, "Pistol Bullet");
    EXPECT_EQ(values[7].m_Type, Type::Bool);
    EXPECT_FALSE(values[7].m_Bool);
    EXPECT_EQ(values[8].m_Sound.m_Name, "drink");
    EXPECT_EQ(values[9].m_Type, Type::None);

    const ItemData* campfire = db.FindItemByName("Campfire");
    ASSERT_NE(campfire, nullptr);
    EXPECT_TRUE(campfire->m_IsBuildable);
    EXPECT_FALSE(campfire->m_IsCraftable);
    EXPECT_EQ(campfire->m_Category, "Placeables");
    EXPECT_EQ(campfire->m_Id, 1);
    EXPECT_EQ(db.FindPropertyDefinition("Ammo Type")->m_Type, Type::String);
}

TEST(ItemDatabaseLoad, BadEntriesAreLoggedAndSkippedWithoutLosingTheRest)
{
    struct Case
    {
        const char* name;
        const char* item;
        const char* logged;
    };
    const Case cases[] = {
        {"unknown property", R"({"name": "X", "properties": {"Sharpness": 3}})",
         "[ItemDatabase] - test: item 'X': property 'Sharpness' is not in the property catalogue; skipped"},
        {"wrong kind", R"({"name": "X", "properties": {"Ammo": 1.5}})",
         "[ItemDatabase] - test: item 'X': property 'Ammo' of kind Int must be an integer or {\"current\", "
         "\"default\"}; property skipped"},
        {"false marker", R"({"name": "X", "properties": {"Can Split": false}})",
         "[ItemDatabase] - test: item 'X': property 'Can Split' of kind None must be true (the property is a "
         "marker); property skipped"},
        {"stack size", R"({"name": "X", "stackSize": 0})",
         "[ItemDatabase] - test: item 'X': \"stackSize\" must be an integer of 1 or more; 1 is used"},
        {"typo key", R"({"name": "X", "stacksize": 5})",
         "[ItemDatabase] - test: item 'X': unknown key 'stacksize' ignored"},
        {"craftable without recipe", R"({"name": "X", "craftable": true})",
         "[ItemDatabase] - test: item 'X': a craftable item needs a recipe; the item is not craftable"},
        {"bad ingredient", R"({"name": "X", "recipe": {"requiredItems": [{"name": "Log", "amount": 0}]}})",
         "[ItemDatabase] - test: item 'X': a required item needs a \"name\" and an \"amount\" of 1 or more; "
         "recipe skipped"},
        {"nameless", R"({"displayName": "Adsız"})",
         "[ItemDatabase] - test: category 'C': an item without a \"name\" was skipped"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        test::LogCapture log;
        const std::string text = std::string(R"({"properties": [{"name": "Ammo", "type": "Int"},
            {"name": "Can Split", "type": "None"}], "categories": [{"name": "C", "items": [)") +
                                 c.item + R"(, {"name": "Log", "stackSize": 100}]}]})";
        ItemDatabase db;
        ASSERT_TRUE(ItemDatabase::LoadFromText(text, db, "test"));
        EXPECT_LOGGED(log, c.logged);
        ASSERT_NE(db.FindItemByName("Log"), nullptr);
        EXPECT_EQ(db.FindItemByName("Log")->m_StackSize, 100);
        if (const ItemData* x = db.FindItemByName("X"))
        {
            EXPECT_TRUE(x->m_PropertyValues.empty());
            EXPECT_FALSE(x->m_IsCraftable);
            EXPECT_EQ(x->m_StackSize, 1);
        }
    }
}

TEST(ItemDatabaseLoad, UnreadableDocumentsFailAndLeaveTheDatabaseAlone)
{
    ItemDatabase db = test::MakeDatabase(test::Category("Resources", test::Item("Log")));
    {
        test::LogCapture log;
        EXPECT_FALSE(ItemDatabase::LoadFromText("{ \"categories\": [", db, "broken.json"));
        ASSERT_FALSE(log.Lines().empty());
        EXPECT_EQ(log.Lines()[0].text.rfind("[ItemDatabase] - broken.json: document: could not be parsed: ", 0), 0u);
    }
    {
        test::LogCapture log;
        EXPECT_FALSE(ItemDatabase::LoadFromText(R"({"items": []})", db, "flat.json"));
        EXPECT_LOGGED(log, "[ItemDatabase] - flat.json: document: needs a \"categories\" array");
    }
    {
        test::LogCapture log;
        EXPECT_FALSE(ItemDatabase::LoadFromFile("/nonexistent/items.json", db));
        EXPECT_LOGGED(log, "[ItemDatabase] - Could not open the item database '/nonexistent/items.json'.");
    }
    EXPECT_NE(db.FindItemByName("Log"), nullptr);
}

} // namespace
} // namespace vh
