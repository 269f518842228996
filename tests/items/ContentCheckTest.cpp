// Checks the authored item database the game runs on (content/items.json) against everything that names
// items: the code's constants, the default loot lists, the rest of the content, and the property kinds the
// game's readers expect.
#include "engine/core/Content.h"
#include "items/ItemDatabase.h"
#include "items/ItemIcon.h"
#include "items/ItemNames.h"
#include "items/ItemToGenerate.h"
#include "items/SavableItem.h"
#include "support/LogCapture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>

namespace vh
{
namespace
{

using ItemProperty::Type;

// The database is loaded once for the suite and shared through static members, so a test must not
// change it; Db() hands it out as const. Db() dereferences s_Database and is therefore valid only
// between SetUpTestSuite and TearDownTestSuite.
class ContentCheck : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The capture ends with this function, so the text of its lines is copied to s_LoadLog,
        // where LoadsWithoutAComplaint reads it later. It has to be created before the load to
        // catch anything.
        test::LogCapture log;
        s_Database = new ItemDatabase();
        s_Loaded = ItemDatabase::LoadDefault(*s_Database);
        for (const auto& line : log.Lines())
            s_LoadLog.push_back(line.text);
    }
    static void TearDownTestSuite()
    {
        delete s_Database;
        s_Database = nullptr;
    }

    static const ItemDatabase& Db() { return *s_Database; }

    // Uses EXPECT and not ASSERT, so a missing name is recorded and the caller's loop goes on: one
    // run lists every missing name it comes across. `usedBy` only tells the reader of the failure
    // where the name was found.
    static void ExpectItem(std::string_view name, const std::string& usedBy)
    {
        EXPECT_NE(Db().FindItemByName(name), nullptr) << "'" << name << "' (" << usedBy << ") is not in items.json";
    }

    // Calls f with each definition in the database, category by category in stored order. An
    // ASSERT inside a lambda passed here returns from that lambda only, so it skips the remaining
    // checks of one item and the walk goes on with the next.
    template <typename F>
    static void ForEachItem(F&& f)
    {
        for (const ItemCategory& category : Db().Categories())
        {
            for (const ItemData& item : category.m_Items)
                f(item);
        }
    }

    static inline ItemDatabase* s_Database = nullptr;
    static inline bool s_Loaded = false;
    static inline std::vector<std::string> s_LoadLog;
};

TEST_F(ContentCheck, LoadsWithoutAComplaint)
{
    // Stops here if the load failed. After a successful load, each line logged on the way becomes
    // a failure of its own, so a mere warning is enough to fail the test.
    ASSERT_TRUE(s_Loaded);
    for (const std::string& line : s_LoadLog)
        ADD_FAILURE() << line;
    EXPECT_GT(Db().ItemCount(), 0);
}

TEST_F(ContentCheck, NoTwoItemsShareAName)
{
    std::set<std::string> seen;
    // insert gives false as its second value when the name is already in the set, so a name listed
    // three times is reported twice.
    for (const std::string& name : Db().GetAllItemNames())
        EXPECT_TRUE(seen.insert(name).second) << "duplicate item name '" << name << "'";
}

TEST_F(ContentCheck, EveryItemTheCodeNamesExists)
{
    // A default-constructed ItemToGenerate carries the default loot lists, so the names are taken
    // from the code itself and don't have to be repeated here.
    const ItemToGenerate defaults;
    // The pointers refer to members of `defaults`, which must stay alive while the loop runs. The
    // text beside each one is what a failure shows as the user of the missing item.
    const std::pair<const char*, const std::vector<std::string>*> lists[] = {
        {"Drop89", &defaults.Drop89},
        {"Drop10", &defaults.Drop10},
        {"Drop1", &defaults.Drop1},
        {"Drop05", &defaults.Drop05},
        {"Drop01", &defaults.Drop01},
        {"AirdropSupply", &defaults.AirdropSupply},
        {"AirdropWeapon", &defaults.AirdropWeapon},
        {"AirdropRareWeapon", &defaults.AirdropRareWeapon}};
    for (const auto& [listName, list] : lists)
    {
        for (const std::string& name : *list)
            ExpectItem(name, listName);
    }
    for (std::string_view name : ItemNames::KitHotbar)
        ExpectItem(name, "kit hotbar");
    for (const auto& entry : ItemNames::KitInventory)
        ExpectItem(entry.m_Name, "kit inventory");
    for (std::string_view name : ItemNames::InventoryRecipes)
        ExpectItem(name, "inventory recipes");
    for (const auto& entry : ItemNames::TranslatedMaterials)
        ExpectItem(entry.m_Name, "translated materials");
    // These constants are written out by hand, so a constant newly added to ItemNames has to be
    // added here as well before this loop looks at it.
    for (std::string_view name : {ItemNames::Log,
                                  ItemNames::Coal,
                                  ItemNames::Stone,
                                  ItemNames::MetalOre,
                                  ItemNames::SulfurOre,
                                  ItemNames::MetalFragment,
                                  ItemNames::Cloth,
                                  ItemNames::Leather,
                                  ItemNames::Bone,
                                  ItemNames::RawMeat,
                                  ItemNames::CookedMeat,
                                  ItemNames::WaterBottle,
                                  ItemNames::RefillableBottle,
                                  ItemNames::BigFoodCan,
                                  ItemNames::AmmoMagazine,
                                  ItemNames::HuntingBow,
                                  ItemNames::PistolBullet,
                                  ItemNames::MetalHatchet,
                                  ItemNames::MetalPickaxe,
                                  ItemNames::Pistol,
                                  ItemNames::IronSpear,
                                  ItemNames::BuildingPlan,
                                  ItemNames::BuildingHammer,
                                  ItemNames::Workbench,
                                  ItemNames::Campfire,
                                  ItemNames::Furnace,
                                  ItemNames::Anvil,
                                  ItemNames::StorageBox,
                                  ItemNames::MetalStorageBox,
                                  ItemNames::SleepingBag,
                                  ItemNames::Revolver})
        ExpectItem(name, "ItemNames");
    // Placed with the building kit and restored by piece type.
    for (std::string_view name :
         {"Anvil", "Campfire", "Ceiling Light", "Furnace", "Sleeping Bag", "Wooden Bed", "Storage Box"})
        ExpectItem(name, "building pieces");
}

// Other content names items under these keys (docs/content.md): a string value, a list of strings, or a list
// of {"name"/"m_Name", amount} entries.
void CollectItemReferences(const nlohmann::json& j, const std::string& where,
                           std::vector<std::pair<std::string, std::string>>& found)
{
    // A key in this set holds one item name as its value; a key in the next set holds a list of
    // them. Keys are matched exactly and wherever they are nested, so content that names items
    // under a new key needs that key added to one of the sets, or its references go unchecked.
    // Being static, the sets are built once and not again for each level of the recursion.
    static const std::set<std::string> nameKeys = {"item",         "itemName",      "m_ItemName",
                                                   "m_CustomName", "m_DefaultItem", "EsyaName"};
    static const std::set<std::string> listKeys = {"items",
                                                   "Drop89",
                                                   "Drop10",
                                                   "Drop1",
                                                   "Drop05",
                                                   "Drop01",
                                                   "AirdropSupply",
                                                   "AirdropWeapon",
                                                   "AirdropRareWeapon",
                                                   "requiredItems",
                                                   "m_RequiredItems",
                                                   "m_InventoryItems",
                                                   "RequiredItemsAtPlacement",
                                                   "RequiredItemsToRepair",
                                                   "RequiredItemsToUpgrade"};
    if (j.is_object())
    {
        for (auto it = j.begin(); it != j.end(); ++it)
        {
            // The path grows with the depth of the walk, so that a failure can point at the exact
            // place: starting from "a.json", the key "item" in the first entry of "objects" is
            // reported as "a.json/objects[0]/item". In the condition below, the empty() test has
            // to come before front(), which is undefined on an empty string.
            const std::string here = where + "/" + it.key();
            // A value written as a scene path names an object (the recipe panel's m_ItemName text), not
            // an item.
            if (nameKeys.count(it.key()) && it.value().is_string() && !it.value().get<std::string>().empty() &&
                it.value().get<std::string>().front() != '/')
                found.emplace_back(it.value().get<std::string>(), here);
            // List entries are not filtered as the single values above are: an empty string in a
            // list is collected too, and since a lookup of an empty name gives null, it fails the
            // test. Entries that are neither a string nor an object with a name are passed over.
            if (listKeys.count(it.key()) && it.value().is_array())
            {
                for (const auto& entry : it.value())
                {
                    if (entry.is_string())
                        found.emplace_back(entry.get<std::string>(), here);
                    // Both spellings are tried on the same entry, so an entry that has both gives
                    // two references.
                    for (const char* key : {"name", "m_Name"})
                    {
                        if (entry.is_object() && entry.contains(key) && entry.at(key).is_string())
                            found.emplace_back(entry.at(key).get<std::string>(), here);
                    }
                }
            }
            // The walk goes into the value even if its key was matched above, because a list of
            // entries may hold further item names deeper down. A string, number or other plain
            // value ends the recursion, being neither an object nor an array.
            CollectItemReferences(it.value(), here, found);
        }
    }
    else if (j.is_array())
    {
        for (std::size_t i = 0; i < j.size(); ++i)
            CollectItemReferences(j[i], where + "[" + std::to_string(i) + "]", found);
    }
}

TEST_F(ContentCheck, EveryItemTheRestOfTheContentNamesExists)
{
    namespace fs = std::filesystem;
    const fs::path root = engine::Content::Directory();
    ASSERT_TRUE(fs::is_directory(root)) << root;
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root))
    {
        // items.json is left out by file name, in whichever folder it lies. It holds the
        // definitions themselves, and the names inside its recipes and properties are checked by
        // RecipeIngredientsBurnResultsAndAmmoTypesNameItems.
        if (!entry.is_regular_file() || entry.path().extension() != ".json" || entry.path().filename() == "items.json")
            continue;
        std::ifstream in(entry.path());
        // The last argument turns exceptions off, so a file that can't be parsed comes back as a
        // discarded value and doesn't end the test.
        const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        if (j.is_discarded())
            continue; // malformed files are the loaders' and their own tests' business
        ++files;
        std::vector<std::pair<std::string, std::string>> found;
        CollectItemReferences(j, fs::relative(entry.path(), root).string(), found);
        for (const auto& [name, where] : found)
            ExpectItem(name, where);
    }
    SUCCEED() << files << " content files checked";
}

TEST_F(ContentCheck, RecipeIngredientsBurnResultsAndAmmoTypesNameItems)
{
    ForEachItem([](const ItemData& item) {
        // An ingredient has to exist, and it must not be the item being made: a recipe that needs
        // its own result could never be crafted for the first time.
        for (const RequiredItem& required : item.m_Recipe.m_RequiredItems)
        {
            ExpectItem(required.m_Name, item.m_Name + " recipe");
            EXPECT_NE(required.m_Name, item.m_Name) << item.m_Name << " needs itself";
        }
        // Both properties keep the name of another item in their string value. An item without the
        // property gives null here and is skipped.
        for (const char* property : {"Burn Result", "Ammo Type"})
        {
            if (const ItemProperty::Value* value = item.FindPropertyValue(property))
                ExpectItem(value->m_String, item.m_Name + " " + property);
        }
    });
}

TEST_F(ContentCheck, PropertiesHaveTheKindsTheirReadersExpect)
{
    // A property value has a separate member for each kind, such as m_Float or m_Int, and the
    // reader picks the member itself, as the Durability checks further down do. If the kind
    // changed in the content alone, the reader would look at a member that was never filled.
    // Type::None stands for a marker, which counts by being present and has no value to read.
    const std::pair<const char*, Type> expected[] = {{"Durability", Type::Float},
                                                     {"Ammo", Type::Int},
                                                     {"Ammo Capacity", Type::Int},
                                                     {"Ammo Type", Type::String},
                                                     {"Is Ammo", Type::None},
                                                     {"Is Ammo Mag", Type::None},
                                                     {"Requires Ammo Mag", Type::None},
                                                     {"Has Ammo Mag", Type::Bool},
                                                     {"Magazine", Type::IntRange},
                                                     {"Can Consume", Type::None},
                                                     {"Consume Amount", Type::Float},
                                                     {"Container Amount", Type::Float},
                                                     {"Container Capacity", Type::Float},
                                                     {"Refill", Type::None},
                                                     {"Thirst Change", Type::RandomInt},
                                                     {"Hunger Change", Type::RandomInt},
                                                     {"Health Change", Type::RandomInt},
                                                     {"Consume Sound", Type::Sound},
                                                     {"Can Dismantle", Type::None},
                                                     {"Can Split", Type::None},
                                                     {"Burn Time", Type::Float},
                                                     {"Burn Result", Type::String},
                                                     {"Fuel Time", Type::Float},
                                                     {"NeedCampfire", Type::None},
                                                     {"NeedFurnace", Type::None},
                                                     {"Disable Underwear", Type::None},
                                                     {"Allows Building", Type::None},
                                                     {"Is Placeable", Type::None},
                                                     {"BuildingPlan", Type::None},
                                                     {"Build2", Type::None},
                                                     {"Hammer", Type::None},
                                                     {"Aim0", Type::None},
                                                     {"Aim1", Type::None},
                                                     {"Defense", Type::Int}};
    for (const auto& [name, type] : expected)
    {
        const ItemProperty::Definition* definition = Db().FindPropertyDefinition(name);
        // An ASSERT, since the next line dereferences the definition. It is in the test body and
        // not in a lambda, so the first missing property ends the whole test.
        ASSERT_NE(definition, nullptr) << name << " is missing from the property catalogue";
        EXPECT_EQ(definition->m_Type, type) << name;
    }
    // The table ties the catalogue to the code, and this pass ties the values on the items to the
    // catalogue. Only together do they show that an item's value has the kind its reader expects.
    ForEachItem([](const ItemData& item) {
        for (const ItemProperty::Value& value : item.m_PropertyValues)
        {
            const ItemProperty::Definition* definition = Db().FindPropertyDefinition(value.m_Name);
            ASSERT_NE(definition, nullptr) << item.m_Name << ": " << value.m_Name;
            EXPECT_EQ(value.m_Type, definition->m_Type) << item.m_Name << ": " << value.m_Name;
        }
    });
}

TEST_F(ContentCheck, EveryItemCanBeShownInBothLanguages)
{
    // Matches a number in braces and captures the number, which is an index into the item's
    // property values. "Loaded {1}." gives 1, so the item needs at least two values for it to be
    // filled in.
    const std::regex placeholder(R"(\{(\d+)\})");
    ForEachItem([&](const ItemData& item) {
        SCOPED_TRACE(item.m_Name);
        EXPECT_FALSE(item.m_DisplayName.empty());
        // An ASSERT, because indices 0 and 2 are read right after it. The text at index 1 isn't
        // checked for content, so it may be empty.
        ASSERT_GE(item.m_Descriptions.size(), 3u);
        EXPECT_FALSE(item.m_Descriptions[0].empty());
        EXPECT_FALSE(item.m_Descriptions[2].empty());
        EXPECT_FALSE(item.m_WorldObject.empty());
        // The shape has to be one of the names in IconShapes; the comparison is exact, including
        // case.
        EXPECT_NE(std::find(IconShapes.begin(), IconShapes.end(), item.m_Icon.m_Shape), IconShapes.end())
            << "icon shape '" << item.m_Icon.m_Shape << "'";
        for (const std::string& text : item.m_Descriptions)
        {
            for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator();
                 ++it)
            {
                // Indices count from 0, so with three property values {2} is the highest that
                // passes.
                EXPECT_LT(std::stoul((*it)[1].str()), item.m_PropertyValues.size()) << text;
            }
        }
        // A description must format without leaving a placeholder behind.
        const SavableItem instance(item);
        // The loop above catches a number with no property behind it. This one goes through a real
        // instance and catches a placeholder that has a property but still comes out unformatted.
        for (int i = 0; i < static_cast<int>(item.m_Descriptions.size()); ++i)
            EXPECT_FALSE(std::regex_search(instance.GetDescription(i), placeholder)) << instance.GetDescription(i);
    });
    // The code keeps its own copy of these Turkish names, so changing a display name in items.json
    // means changing TranslatedMaterials too.
    for (const auto& entry : ItemNames::TranslatedMaterials)
        EXPECT_EQ(Db().FindItemByName(entry.m_Name)->m_DisplayName, entry.m_Turkish);
}

TEST_F(ContentCheck, ItemsCarryWhatTheirBehaviourNeeds)
{
    // Exempt only from the rule that an item with durability must be craftable; the other checks
    // still apply to these items. They are matched by exact name, so renaming one in the content
    // means renaming it here.
    const std::set<std::string> lootOnly = {"AK-74", "Legendary Kevlar Helmet", "Legendary Kevlar Chestplate",
                                            "Legendary Kevlar Leggins", "Legendary Kevlar Boots"};
    ForEachItem([&](const ItemData& item) {
        SCOPED_TRACE(item.m_Name);
        // Most of the checks below are implications: a property the item has demands others beside
        // it, while a property it lacks demands nothing.
        const auto has = [&](const char* name) { return item.HasProperty(name); };
        EXPECT_GE(item.m_StackSize, 1);
        if (item.m_IsCraftable)
        {
            EXPECT_GE(item.m_Recipe.m_Duration, 1);
        }
        // The anvil repairs only craftable items; the legendary finds are deliberately beyond repair.
        if (has("Durability") && !lootOnly.count(item.m_Name))
        {
            // Crafting is what makes repair possible, so a durable item that can't be crafted
            // would wear out for good unless it is listed in lootOnly.
            EXPECT_TRUE(item.m_IsCraftable);
        }
        if (has("Durability"))
        {
            EXPECT_GT(item.FindPropertyValue("Durability")->m_Float.Default(), 0.f);
        }
        if (has("Ammo"))
        {
            EXPECT_TRUE(has("Ammo Capacity") && has("Ammo Type"));
        }
        if (has("Is Ammo"))
        {
            EXPECT_TRUE(has("Ammo Type"));
        }
        if (has("Requires Ammo Mag"))
        {
            EXPECT_TRUE(has("Has Ammo Mag"));
        }
        // Either marker is enough to demand both burn properties. That the burn time is above zero
        // is checked just below, and that the result names an existing item is checked in
        // RecipeIngredientsBurnResultsAndAmmoTypesNameItems.
        if (has("NeedCampfire") || has("NeedFurnace"))
        {
            EXPECT_TRUE(has("Burn Time") && has("Burn Result"));
        }
        if (has("Burn Time"))
        {
            EXPECT_GT(item.FindPropertyValue("Burn Time")->m_Float.Default(), 0.f);
        }
        if (has("Fuel Time"))
        {
            EXPECT_GT(item.FindPropertyValue("Fuel Time")->m_Float.Default(), 0.f);
        }
        if (has("Refill"))
        {
            EXPECT_TRUE(has("Can Consume") && has("Consume Amount") && has("Container Amount") &&
                        has("Container Capacity"));
            // A refill pours in 0.5, whatever the bottle.
            EXPECT_GE(item.FindPropertyValue("Container Capacity")->m_Float.Current(), 0.5f);
            // A stack has one set of property values for all its pieces, so two bottles in one
            // slot could not hold different amounts.
            EXPECT_EQ(item.m_StackSize, 1);
        }
        if (has("Can Consume"))
        {
            // One of the three is enough; without any, the item could be consumed to no effect.
            EXPECT_TRUE(has("Thirst Change") || has("Hunger Change") || has("Health Change"));
        }
        if (has("Can Split"))
        {
            // A stack that can never exceed one piece has nothing to split.
            EXPECT_GT(item.m_StackSize, 1);
        }
        // Placing a held piece uses up the whole slot it came from.
        if (has("Build2") || has("Is Placeable"))
        {
            EXPECT_TRUE(item.m_IsBuildable);
            EXPECT_EQ(item.m_StackSize, 1);
        }
        EXPECT_FALSE(has("Build2") && has("Is Placeable")) << "two placements would start at once";
        if (has("Can Dismantle"))
        {
            // The parts given back come from the recipe, so an empty list would return nothing.
            // m_IsCraftable isn't asked for, since an item may carry a recipe and still be marked
            // as not craftable.
            EXPECT_FALSE(item.m_Recipe.m_RequiredItems.empty());
        }
    });
    for (std::string_view name : ItemNames::InventoryRecipes)
        EXPECT_TRUE(Db().FindItemByName(name)->m_IsCraftable) << name;
}

// Dismantling gives back the parts of one item, so a stack would lose the rest; a magazine comes out of a weapon
// as the one magazine item, which must hold what the weapon held and of its calibre.
TEST_F(ContentCheck, DismantlingAndMagazinesLoseNothing)
{
    const ItemData* magazine = Db().FindItemByName(ItemNames::AmmoMagazine);
    ASSERT_NE(magazine, nullptr);
    // Checked before the lines below dereference the values. ASSERT is needed here because a
    // missing property would give a null pointer.
    ASSERT_TRUE(magazine->HasProperty("Ammo") && magazine->HasProperty("Ammo Type") &&
                magazine->HasProperty("Ammo Capacity"));
    const int magazineHolds = magazine->FindPropertyValue("Ammo Capacity")->m_Int.Current();
    // A reference into the shared database, which outlives this test, so the lambda can capture it
    // without a copy.
    const std::string& calibre = magazine->FindPropertyValue("Ammo Type")->m_String;
    ForEachItem([&](const ItemData& item) {
        SCOPED_TRACE(item.m_Name);
        if (item.HasProperty("Can Dismantle"))
        {
            EXPECT_EQ(item.m_StackSize, 1);
        }
        if (item.HasProperty("Requires Ammo Mag"))
        {
            // Ends only the lambda call for this item if a property is missing; the weapons after
            // it are still checked.
            ASSERT_TRUE(item.HasProperty("Ammo Capacity") && item.HasProperty("Ammo Type"));
            EXPECT_GE(item.FindPropertyValue("Ammo Capacity")->m_Int.Current(), magazineHolds);
            EXPECT_EQ(item.FindPropertyValue("Ammo Type")->m_String, calibre);
        }
    });
}

} // namespace
} // namespace vh
