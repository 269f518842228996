// Reading the item database from its JSON form (docs/content.md) with the field reader scenes and templates
// use: every problem is one line naming the file, the entry and the field, and the load fails as a whole.
#include "engine/core/Config.h"
#include "engine/core/Content.h"
#include "engine/core/ContentLoader.h"
#include "items/ItemDatabase.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

namespace vh
{

namespace
{

using engine::Config;
using engine::ConfigContext;
using ItemProperty::Type;
using Json = nlohmann::json;
// The same document with its keys in file order: an item's properties keep the order its description
// placeholders count on.
using OrderedJson = nlohmann::ordered_json;

// Ends the message for a type that ParseType refuses, so it has to list the same kinds that
// ReadPropertyValue switches over.
constexpr const char* kKinds =
    "one of None, Bool, Int, IntRange, RandomInt, Float, FloatRange, RandomFloat, String, Sound";

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// "item 'Log'" when the entry has a usable name, else its place in the list ("item 3").
std::string EntryLabel(const char* kind, const Json& entry, std::size_t index)
{
    // Runs before the entry's shape has been checked, so each test guards the next: at() throws on
    // a value that is no object, and get<std::string>() on one that is no string.
    if (entry.is_object() && entry.contains("name") && entry.at("name").is_string() &&
        !entry.at("name").get<std::string>().empty())
        return std::string(kind) + " " + Quoted(entry.at("name").get<std::string>());
    // The index counts from 0 and the label from 1: a nameless item at index 2 is "item 3".
    return std::string(kind) + " " + std::to_string(index + 1);
}

// Returns a reference into `parent`, which must outlive its use. The static null value stands in
// for a missing child, so callers can test is_object() or is_array() on the result without a
// separate check for absence.
const OrderedJson& OrderedChild(const OrderedJson& parent, const char* key)
{
    static const OrderedJson none;
    return parent.is_object() && parent.contains(key) ? parent.at(key) : none;
}

// ----- property values, one reader per kind -----

template <class T>
bool ReadNumber(const Json& j, T& out)
{
    return engine::ConfigValue<T>::From(j, out);
}

// A single number sets current and default alike; {"current", "default"} sets both apart.
template <class T, class Value>
bool ReadCurrentOfDefault(const Config& properties, const std::string& name, const Json& j, Value& out)
{
    T current{}, defaultValue{};
    if (j.is_number())
    {
        if (!ReadNumber(j, current))
        {
            properties.Fail(name, std::string("expected ") + engine::ConfigValue<T>::Expected() +
                                      " or {\"current\", \"default\"}");
            return false;
        }
        // A plain 5 becomes current 5 and default 5.
        out = Value(current, current);
        return true;
    }
    if (!j.is_object())
    {
        properties.Fail(name, std::string("expected ") + engine::ConfigValue<T>::Expected() +
                                  " or {\"current\", \"default\"}");
        return false;
    }
    const Config value = properties.Child(name);
    // & and not &&, so both reads run: a bad "current" must not hide a bad "default", nor leave it
    // unread when FailUnreadFields looks for keys that nobody asked for.
    const bool ok = value.ReadRequired("current", current) & value.ReadRequired("default", defaultValue);
    value.FailUnreadFields();
    // Set even when a read failed; ReadProperties drops the value when false comes back.
    out = Value(current, defaultValue);
    return ok;
}

// {"current", "min", "max"} with min <= max; without "current" it starts at max.
template <class T, class Value>
bool ReadRange(const Config& properties, const std::string& name, const Json& j, Value& out)
{
    if (!j.is_object())
    {
        properties.Fail(name, "expected {\"current\", \"min\", \"max\"}");
        return false;
    }
    const Config value = properties.Child(name);
    T min{}, max{};
    bool ok = value.ReadRequired("min", min) & value.ReadRequired("max", max);
    // Has to follow the read of "max": {"min": 0, "max": 50} starts at 50.
    T current = max;
    // A missing "current" leaves ok as it was; only one that is present and unreadable clears it.
    ok &= !value.Has("current") || value.Read("current", current);
    value.FailUnreadFields();
    // The bounds are compared only when both were read. Otherwise a bound still at its initial 0
    // could add a misleading second message.
    if (ok && min > max)
    {
        value.Fail("max", "expected max >= min");
        ok = false;
    }
    out = Value(current, min, max);
    return ok;
}

// [min, max] or {"min", "max"} with min <= max.
template <class T, class Value>
bool ReadRandom(const Config& properties, const std::string& name, const Json& j, Value& out)
{
    const std::string expected = std::string("expected [min, max] or {\"min\", \"max\"} of ") +
                                 engine::ConfigValue<T>::Expected() + " with min <= max";
    T min{}, max{};
    bool ok = false;
    if (j.is_array())
    {
        // The size is tested first because indexing a const array past its end is undefined. [3,
        // 7] gives min 3 and max 7; [3] and [1, 2, 3] are refused.
        ok = j.size() == 2 && ReadNumber(j[0], min) && ReadNumber(j[1], max);
    }
    else if (j.is_object())
    {
        const Config value = properties.Child(name);
        ok = value.ReadRequired("min", min) & value.ReadRequired("max", max);
        value.FailUnreadFields();
        // The failing field has been reported by its own read, so the general message below is
        // skipped.
        if (!ok)
            return false;
    }
    // Catches what is left: a value that is neither list nor object, a bad list, and reversed
    // bounds in either form. [7, 3] reads well but fails here, while [5, 5] passes.
    if (!ok || min > max)
    {
        properties.Fail(name, expected);
        return false;
    }
    out = Value(min, max);
    return true;
}

// The catalogue's type decides how the JSON is read, not the JSON itself: a bare 5 is fine for an
// Int and refused for an IntRange. The value gets its name and type first, then the one member
// that belongs to the type is filled.
bool ReadPropertyValue(const Config& properties, const ItemProperty::Definition& definition, const Json& j,
                       ItemProperty::Value& value)
{
    const std::string& name = definition.m_Name;
    value = ItemProperty::Value(name, definition.m_Type);
    switch (definition.m_Type)
    {
    case Type::None:
        // Being listed is all a marker says, so only true is accepted; false is refused like any
        // other value.
        if (j.is_boolean() && j.get<bool>())
            return true;
        properties.Fail(name, "expected true (the property is a marker)");
        return false;
    case Type::Bool:
        if (engine::ConfigValue<bool>::From(j, value.m_Bool))
            return true;
        properties.Fail(name, "expected true or false");
        return false;
    case Type::Int:
        return ReadCurrentOfDefault<int>(properties, name, j, value.m_Int);
    case Type::Float:
        return ReadCurrentOfDefault<float>(properties, name, j, value.m_Float);
    case Type::IntRange:
        return ReadRange<int>(properties, name, j, value.m_IntRange);
    case Type::FloatRange:
        return ReadRange<float>(properties, name, j, value.m_FloatRange);
    case Type::RandomInt:
        return ReadRandom<int>(properties, name, j, value.m_RandomInt);
    case Type::RandomFloat:
        return ReadRandom<float>(properties, name, j, value.m_RandomFloat);
    case Type::String:
        if (engine::ConfigValue<std::string>::From(j, value.m_String))
            return true;
        properties.Fail(name, "expected a string");
        return false;
    case Type::Sound:
        if (engine::ConfigValue<std::string>::From(j, value.m_Sound.m_Name))
            return true;
        properties.Fail(name, "expected a clip name");
        return false;
    }
    return false;
}

// ----- the document -----

class ItemReader
{
public:
    // Holds a reference, so the context must outlive the reader. One reader serves one document:
    // the catalogue, the item names and the ingredients pile up in its members and are not cleared
    // between reads.
    explicit ItemReader(ConfigContext& context) : m_Context(context) {}

    // `root` and `ordered` must be parses of the same text, since entries are matched by index.
    // The catalogue comes first because item properties are looked up in it, and the ingredients
    // last because they need every item name. Errors go to the context, not to a return value, and
    // the output may be partly filled when there are some.
    void Read(const Json& root, const OrderedJson& ordered, std::vector<ItemCategory>& categories,
              std::vector<ItemProperty::Definition>& catalogue)
    {
        const Config document(root, m_Context, "");
        if (!root.is_object())
        {
            document.FailEntry("expected {\"properties\": [...], \"categories\": [...]}");
            return;
        }
        ReadCatalogue(document, catalogue);
        ReadCategories(document, OrderedChild(ordered, "categories"), categories);
        document.FailUnreadFields();
        CheckIngredients();
    }

private:
    struct Ingredient
    {
        // Kept so that a name found missing after the whole walk is still reported at its own
        // entry.
        Config entry;
        std::string name;
    };

    void ReadCatalogue(const Config& document, std::vector<ItemProperty::Definition>& catalogue)
    {
        const Json* list = document.List("properties", "a list of {\"name\", \"type\"}");
        if (!list)
            return;
        for (std::size_t i = 0; i < list->size(); ++i)
        {
            const Config entry = document.Element((*list)[i], EntryLabel("property", (*list)[i], i));
            ItemProperty::Definition definition;
            std::string type;
            const bool named = entry.ReadRequired("name", definition.m_Name);
            // A bad type is reported but doesn't drop the entry. It still joins the catalogue
            // under its name, so items that use the property don't each add a "not in the property
            // catalogue" line for the same mistake.
            if (entry.ReadRequired("type", type) && !ItemProperty::ParseType(type, definition.m_Type))
                entry.Fail("type", std::string("expected ") + kKinds);
            entry.FailUnreadFields();
            if (!named)
                continue;
            // The first declaration stays in force; the repeat is reported and left out.
            if (m_Catalogue.count(definition.m_Name))
            {
                entry.Fail("name", Quoted(definition.m_Name) + " is declared twice");
                continue;
            }
            // The map takes a copy, and it must do so before the next line moves the definition
            // away.
            m_Catalogue.emplace(definition.m_Name, definition);
            catalogue.push_back(std::move(definition));
        }
    }

    void ReadCategories(const Config& document, const OrderedJson& ordered, std::vector<ItemCategory>& out)
    {
        // Absence is tested apart from the wrong kind to give it a message of its own;
        // ReadCatalogue makes no such test for "properties".
        if (!document.Has("categories"))
        {
            document.FailMissing("categories", "a list of categories");
            return;
        }
        const Json* list = document.List("categories", "a list of categories");
        if (!list)
            return;
        for (std::size_t i = 0; i < list->size(); ++i)
        {
            const Config category = document.Element((*list)[i], EntryLabel("category", (*list)[i], i));
            ItemCategory read;
            // The index is checked because a const list must not be read past its end. Either
            // branch yields a temporary that lives until ReadCategory returns, which covers the
            // references OrderedChild takes into it.
            ReadCategory(category, ordered.is_array() && i < ordered.size() ? ordered[i] : OrderedJson(), read);
            out.push_back(std::move(read));
        }
    }

    void ReadCategory(const Config& category, const OrderedJson& ordered, ItemCategory& out)
    {
        if (!category.Json().is_object())
        {
            category.FailEntry("expected {\"name\", \"items\"}");
            return;
        }
        // Read before the items, because ReadName stores it beside each item name for the message
        // about a repeated one.
        category.ReadRequired("name", out.m_Name);
        const OrderedJson& orderedItems = OrderedChild(ordered, "items");
        if (const Json* items = category.List("items", "a list of items"))
        {
            for (std::size_t i = 0; i < items->size(); ++i)
            {
                const Config item = category.Element((*items)[i], EntryLabel("item", (*items)[i], i));
                ItemData read;
                ReadItem(item, orderedItems.is_array() && i < orderedItems.size() ? orderedItems[i] : OrderedJson(),
                         out.m_Name, read);
                // Pushed even when the item had errors, so the walk goes on and reports the rest;
                // Load throws the whole result away in that case.
                out.m_Items.push_back(std::move(read));
            }
        }
        category.FailUnreadFields();
    }

    void ReadItem(const Config& item, const OrderedJson& ordered, const std::string& categoryName, ItemData& out)
    {
        if (!item.Json().is_object())
        {
            item.FailEntry("expected an object with a \"name\"");
            return;
        }
        ReadName(item, categoryName, out);
        item.Read("displayName", out.m_DisplayName);
        ReadStackSize(item, out);
        // Must come before ReadWorldObject, which skips the template check for buildable items.
        item.Read("buildable", out.m_IsBuildable);
        ReadWorldObject(item, out);
        ReadIcon(item, out.m_Icon);
        ReadDescriptions(item, out);
        ReadRecipe(item, out);
        ReadProperties(item, OrderedChild(ordered, "properties"), out);
        item.FailUnreadFields();
    }

    void ReadName(const Config& item, const std::string& categoryName, ItemData& out)
    {
        if (!item.ReadRequired("name", out.m_Name))
            return;
        if (out.m_Name.empty())
        {
            item.Fail("name", "expected a name that is not empty");
            return;
        }
        // Code, recipes, loot and saves find items by name: a second item of a name could never be found.
        const auto [first, added] = m_ItemCategories.emplace(out.m_Name, categoryName);
        // emplace leaves an existing entry alone, so `first` holds the category of the earlier
        // item. The map spans the whole document: a "Log" in one category clashes with a "Log" in
        // another, and the message names the first category.
        if (!added)
            item.Fail("name",
                      Quoted(out.m_Name) + " is already the name of an item in category " + Quoted(first->second));
    }

    void ReadStackSize(const Config& item, ItemData& out)
    {
        // The limit is tested only on a number that was really read; 1 passes, 0 and negative
        // numbers fail.
        if (item.Read("stackSize", out.m_StackSize) && out.m_StackSize < 1)
            item.Fail("stackSize", "expected a whole number of 1 or more");
    }

    // What a dropped item becomes. A building piece is never dropped: its world object names the building
    // kit's part, which is no template.
    void ReadWorldObject(const Config& item, ItemData& out)
    {
        // An empty name passes without a check, as does a buildable item's; the file lookup is
        // reached only when the cheaper tests hold.
        if (item.Read("worldObject", out.m_WorldObject) && !out.m_WorldObject.empty() && !out.m_IsBuildable &&
            !engine::ContentLoader::TemplateFileExists(out.m_WorldObject))
            item.Fail("worldObject", "no template " + Quoted(out.m_WorldObject));
    }

    // An item without "icon" keeps the icon it started with, but once the object is there its
    // "shape" is required.
    void ReadIcon(const Config& item, ItemIcon& icon)
    {
        const Json* value = item.Raw("icon");
        if (!value)
            return;
        if (!value->is_object())
        {
            item.Fail("icon", "expected {\"shape\", \"color\", \"accent\"}");
            return;
        }
        const Config fields = item.Child("icon");
        fields.ReadRequired("shape", icon.m_Shape);
        // Pairs each key with the colour it fills, so both get the same treatment. Leaving one out
        // is fine and keeps the colour the icon already had.
        for (auto [field, colour] : {std::pair{"color", &icon.m_Color}, std::pair{"accent", &icon.m_Accent}})
        {
            std::string text;
            if (fields.Read(field, text) && !engine::Color::Parse(text, *colour))
                fields.Fail(field, "expected a colour written \"#RRGGBB\"");
        }
        fields.FailUnreadFields();
    }

    void ReadDescriptions(const Config& item, ItemData& out)
    {
        if (item.Has("descriptions") && !item.Read("descriptions", out.m_Descriptions))
        {
            // The generic "expected a list" hides that each entry must be a text.
            item.Fail("descriptions", "expected a list of texts");
        }
    }

    void ReadRecipe(const Config& item, ItemData& out)
    {
        const bool hasRecipe = item.Has("recipe");
        if (hasRecipe)
        {
            const Config recipe = item.Child("recipe");
            // 0 is a valid duration; -1 is refused.
            if (recipe.Read("duration", out.m_Recipe.m_Duration) && out.m_Recipe.m_Duration < 0)
                recipe.Fail("duration", "expected whole seconds, 0 or more");
            if (const Json* list = recipe.List("requiredItems", "a list of {\"name\", \"amount\"}"))
            {
                for (std::size_t i = 0; i < list->size(); ++i)
                {
                    const Config entry = recipe.Element((*list)[i], "required item " + std::to_string(i + 1));
                    RequiredItem required;
                    if (entry.ReadRequired("name", required.m_Name))
                        m_Ingredients.push_back({entry, required.m_Name});
                    if (entry.ReadRequired("amount", required.m_Amount) && required.m_Amount < 1)
                        entry.Fail("amount", "expected a whole number of 1 or more");
                    entry.FailUnreadFields();
                    // Kept even if a field was bad, as the error already recorded fails the load.
                    out.m_Recipe.m_RequiredItems.push_back(std::move(required));
                }
            }
            recipe.FailUnreadFields();
        }
        // A recipe makes an item craftable unless "craftable" is false. Without a recipe,
        // "craftable": true is an error and the flag stays false, so a craftable item has a recipe
        // in every case.
        out.m_IsCraftable = hasRecipe;
        bool craftable = hasRecipe;
        if (item.Read("craftable", craftable))
        {
            if (craftable && !hasRecipe)
                item.Fail("craftable", "expected false for an item without a recipe");
            out.m_IsCraftable = craftable && hasRecipe;
        }
    }

    void ReadProperties(const Config& item, const OrderedJson& ordered, ItemData& out)
    {
        if (!item.Has("properties"))
            return;
        const Config properties = item.Child("properties");
        if (!ordered.is_object())
            return;
        // Walks the ordered document for the key order but takes each value from the plain one,
        // which Config works on. Plain nlohmann::json sorts its keys: a file listing "Weight"
        // before "Damage" would come out with "Damage" first, and m_PropertyValues would lose the
        // author's order.
        for (auto it = ordered.begin(); it != ordered.end(); ++it)
        {
            const Json* value = properties.Raw(it.key());
            const auto definition = m_Catalogue.find(it.key());
            if (definition == m_Catalogue.end())
            {
                properties.Fail(it.key(), "not in the property catalogue");
                continue;
            }
            ItemProperty::Value read;
            // A value that fails has been reported inside ReadPropertyValue, so it is just left
            // out here.
            if (value && ReadPropertyValue(properties, definition->second, *value, read))
                out.m_PropertyValues.push_back(std::move(read));
        }
    }

    // Ingredients may name items of later categories, so they are checked once every item is known.
    void CheckIngredients() const
    {
        // Each mention is checked on its own: one missing name used in two recipes gives two
        // lines, each at its own entry.
        for (const Ingredient& ingredient : m_Ingredients)
            if (!m_ItemCategories.count(ingredient.name))
                ingredient.entry.Fail("name", "no item named " + Quoted(ingredient.name));
    }

    ConfigContext& m_Context;
    // For lookup by name; the caller's vector holds the same definitions in file order.
    std::map<std::string, ItemProperty::Definition, std::less<>> m_Catalogue;
    // Item name to the category that first used it. ReadName refuses repeats by it and
    // CheckIngredients looks names up in it.
    std::map<std::string, std::string, std::less<>> m_ItemCategories;
    std::vector<Ingredient> m_Ingredients;
};

// The common end of the loaders. The caller passes either the text or, with no text, the reason it
// couldn't be read. Problems are collected in the context and reported together, and `out` is
// assigned only after a report without errors.
bool Load(std::optional<std::string> text, const std::string& error, ItemDatabase& out, std::string_view source)
{
    ConfigContext context{std::string(source)};
    std::optional<Json> root;
    // Starts as the read error, which is what gets reported when there was no text to parse.
    std::string parseError = error;
    if (text)
        root = engine::Content::ParseJson(*text, parseError);
    if (!root)
    {
        context.AddError(parseError);
        return context.Report();
    }
    std::vector<ItemCategory> categories;
    std::vector<ItemProperty::Definition> catalogue;
    // `text` holds a value here, because `root` is set only by parsing it. The ordered document is
    // a temporary that lives to the end of this statement, as long as Read needs it.
    ItemReader(context).Read(*root, OrderedJson::parse(*text), categories, catalogue);
    if (!context.Report())
        return false;
    // Replaces the old contents, so item pointers taken from `out` before this are no longer
    // valid.
    out = ItemDatabase(std::move(categories), std::move(catalogue));
    return true;
}

} // namespace

bool ItemDatabase::LoadFromText(std::string_view json, ItemDatabase& out, std::string_view sourceName)
{
    return Load(std::string(json), "", out, sourceName);
}

bool ItemDatabase::LoadFromFile(const std::string& path, ItemDatabase& out)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return Load(std::nullopt, "couldn't be opened", out, path);
    std::ostringstream text;
    // An empty file inserts nothing and sets failbit on `text`; str() still returns an empty
    // string, which goes on to the parser.
    text << file.rdbuf();
    return Load(text.str(), "", out, path);
}

bool ItemDatabase::LoadContentFile(const std::string& relative, ItemDatabase& out)
{
    std::string error;
    std::optional<std::string> text = engine::Content::ReadText(relative, error);
    // `error` matters only when `text` came back empty; Load then reports it in place of a parse
    // error.
    return Load(std::move(text), error, out, relative);
}

bool ItemDatabase::LoadDefault(ItemDatabase& out) { return LoadContentFile("items.json", out); }

} // namespace vh
