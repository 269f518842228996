// Reading the item database from its JSON form (docs/content.md).
#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "items/ItemDatabase.h"

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

namespace vh
{

namespace
{

// Ordered, so that an item's properties keep the order its description placeholders count on.
using Json = nlohmann::ordered_json;
using ItemProperty::Type;

class Reader
{
public:
    explicit Reader(std::string_view source) : m_Source(source) {}

    void Error(const std::string& where, const std::string& what) const
    {
        engine::Log::Error("[ItemDatabase] - " + std::string(m_Source) + ": " + where + ": " + what);
    }
    void Warning(const std::string& where, const std::string& what) const
    {
        engine::Log::Warning("[ItemDatabase] - " + std::string(m_Source) + ": " + where + ": " + what);
    }

    void WarnUnknownKeys(const Json& object, std::initializer_list<std::string_view> known,
                         const std::string& where) const
    {
        for (auto it = object.begin(); it != object.end(); ++it)
        {
            bool found = false;
            for (std::string_view key : known)
                found = found || key == it.key();
            if (!found)
                Warning(where, "unknown key '" + it.key() + "' ignored");
        }
    }

    static bool ReadInt(const Json& j, int& out)
    {
        if (!j.is_number_integer())
            return false;
        const auto wide = j.get<long long>();
        if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
            return false;
        out = static_cast<int>(wide);
        return true;
    }

    static bool ReadFloat(const Json& j, float& out)
    {
        if (!j.is_number())
            return false;
        const double wide = j.get<double>();
        if (!std::isfinite(wide) || std::fabs(wide) > std::numeric_limits<float>::max())
            return false;
        out = static_cast<float>(wide);
        return true;
    }

    template <typename T, typename ReadFn>
    static bool ReadPair(const Json& j, const char* firstKey, const char* secondKey, T& first, T& second, ReadFn read)
    {
        if (j.is_array())
            return j.size() == 2 && read(j[0], first) && read(j[1], second);
        if (!j.is_object() || !j.contains(firstKey) || !j.contains(secondKey))
            return false;
        return read(j.at(firstKey), first) && read(j.at(secondKey), second);
    }

    bool ReadProperty(const std::string& name, Type type, const Json& j, ItemProperty::Value& value,
                      const std::string& where) const
    {
        value = ItemProperty::Value(name, type);
        bool ok = false;
        const char* form = "";
        switch (type)
        {
        case Type::None:
            ok = j.is_boolean() && j.get<bool>();
            form = "true (the property is a marker)";
            break;
        case Type::Bool:
            ok = j.is_boolean();
            if (ok)
                value.m_Bool = j.get<bool>();
            form = "true or false";
            break;
        case Type::Int:
        {
            int current = 0, defaultValue = 0;
            if (j.is_number())
            {
                ok = ReadInt(j, current);
                defaultValue = current;
            }
            else
            {
                ok = ReadPair(j, "current", "default", current, defaultValue, ReadInt);
            }
            value.m_Int = ItemProperty::Int(current, defaultValue);
            form = "an integer or {\"current\", \"default\"}";
            break;
        }
        case Type::Float:
        {
            float current = 0.f, defaultValue = 0.f;
            if (j.is_number())
            {
                ok = ReadFloat(j, current);
                defaultValue = current;
            }
            else
            {
                ok = ReadPair(j, "current", "default", current, defaultValue, ReadFloat);
            }
            value.m_Float = ItemProperty::Float(current, defaultValue);
            form = "a number or {\"current\", \"default\"}";
            break;
        }
        case Type::IntRange:
        {
            int min = 0, max = 0, current = 0;
            ok = ReadPair(j, "min", "max", min, max, ReadInt) && j.is_object() && min <= max;
            current = max;
            if (ok && j.contains("current"))
                ok = ReadInt(j.at("current"), current);
            value.m_IntRange = ItemProperty::IntRange(current, min, max);
            form = "{\"current\", \"min\", \"max\"} with min <= max";
            break;
        }
        case Type::FloatRange:
        {
            float min = 0.f, max = 0.f, current = 0.f;
            ok = ReadPair(j, "min", "max", min, max, ReadFloat) && j.is_object() && min <= max;
            current = max;
            if (ok && j.contains("current"))
                ok = ReadFloat(j.at("current"), current);
            value.m_FloatRange = ItemProperty::FloatRange(current, min, max);
            form = "{\"current\", \"min\", \"max\"} with min <= max";
            break;
        }
        case Type::RandomInt:
        {
            int min = 0, max = 0;
            ok = ReadPair(j, "min", "max", min, max, ReadInt) && min <= max;
            value.m_RandomInt = ItemProperty::RandomInt(min, max);
            form = "[min, max] or {\"min\", \"max\"} with min <= max";
            break;
        }
        case Type::RandomFloat:
        {
            float min = 0.f, max = 0.f;
            ok = ReadPair(j, "min", "max", min, max, ReadFloat) && min <= max;
            value.m_RandomFloat = ItemProperty::RandomFloat(min, max);
            form = "[min, max] or {\"min\", \"max\"} with min <= max";
            break;
        }
        case Type::String:
            ok = j.is_string();
            if (ok)
                value.m_String = j.get<std::string>();
            form = "a string";
            break;
        case Type::Sound:
            ok = j.is_string();
            if (ok)
                value.m_Sound.m_Name = j.get<std::string>();
            form = "a clip name";
            break;
        }
        if (!ok)
        {
            Error(where, "property '" + name + "' of kind " + std::string(ItemProperty::TypeName(type)) + " must be " +
                             form + "; property skipped");
        }
        return ok;
    }

    bool ReadRecipe(const Json& j, Recipe& recipe, const std::string& where) const
    {
        if (!j.is_object())
        {
            Error(where, "\"recipe\" must be an object; recipe skipped");
            return false;
        }
        WarnUnknownKeys(j, {"duration", "requiredItems"}, where + " recipe");
        if (j.contains("duration") && (!ReadInt(j.at("duration"), recipe.m_Duration) || recipe.m_Duration < 0))
        {
            Error(where, "recipe \"duration\" must be whole seconds, 0 or more; recipe skipped");
            return false;
        }
        if (!j.contains("requiredItems"))
            return true;
        const Json& required = j.at("requiredItems");
        if (!required.is_array())
        {
            Error(where, "recipe \"requiredItems\" must be an array; recipe skipped");
            return false;
        }
        for (const Json& entry : required)
        {
            RequiredItem item;
            if (!entry.is_object() || !entry.contains("name") || !entry.at("name").is_string() ||
                !entry.contains("amount") || !ReadInt(entry.at("amount"), item.m_Amount) || item.m_Amount < 1)
            {
                Error(where, "a required item needs a \"name\" and an \"amount\" of 1 or more; recipe skipped");
                return false;
            }
            item.m_Name = entry.at("name").get<std::string>();
            recipe.m_RequiredItems.push_back(std::move(item));
        }
        return true;
    }

    bool ReadColor(const Json& j, engine::Color& color) const
    {
        return j.is_string() && engine::Color::Parse(j.get<std::string>(), color);
    }

    bool ReadItem(const Json& j, const std::vector<ItemProperty::Definition>& catalogue, ItemData& item,
                  const std::string& categoryWhere) const
    {
        if (!j.is_object() || !j.contains("name") || !j.at("name").is_string() ||
            j.at("name").get<std::string>().empty())
        {
            Error(categoryWhere, "an item without a \"name\" was skipped");
            return false;
        }
        item.m_Name = j.at("name").get<std::string>();
        const std::string where = "item '" + item.m_Name + "'";
        WarnUnknownKeys(j,
                        {"name", "displayName", "stackSize", "worldObject", "icon", "descriptions", "buildable",
                         "craftable", "recipe", "properties"},
                        where);

        if (j.contains("displayName"))
        {
            if (j.at("displayName").is_string())
                item.m_DisplayName = j.at("displayName").get<std::string>();
            else
                Error(where, "\"displayName\" must be a string");
        }
        if (j.contains("stackSize") && (!ReadInt(j.at("stackSize"), item.m_StackSize) || item.m_StackSize < 1))
        {
            Error(where, "\"stackSize\" must be an integer of 1 or more; 1 is used");
            item.m_StackSize = 1;
        }
        if (j.contains("worldObject"))
        {
            if (j.at("worldObject").is_string())
                item.m_WorldObject = j.at("worldObject").get<std::string>();
            else
                Error(where, "\"worldObject\" must be a template name");
        }
        if (j.contains("icon"))
        {
            const Json& icon = j.at("icon");
            if (!icon.is_object() || !icon.contains("shape") || !icon.at("shape").is_string())
            {
                Error(where, "\"icon\" needs a \"shape\"");
            }
            else
            {
                WarnUnknownKeys(icon, {"shape", "color", "accent"}, where + " icon");
                item.m_Icon.m_Shape = icon.at("shape").get<std::string>();
                if (icon.contains("color") && !ReadColor(icon.at("color"), item.m_Icon.m_Color))
                    Error(where, "icon \"color\" must be written \"#RRGGBB\"");
                if (icon.contains("accent") && !ReadColor(icon.at("accent"), item.m_Icon.m_Accent))
                    Error(where, "icon \"accent\" must be written \"#RRGGBB\"");
            }
        }
        if (j.contains("descriptions"))
        {
            const Json& descriptions = j.at("descriptions");
            if (descriptions.is_array())
            {
                for (const Json& text : descriptions)
                {
                    if (text.is_string())
                        item.m_Descriptions.push_back(text.get<std::string>());
                    else
                    {
                        Error(where, "descriptions must be strings; an empty one is used");
                        item.m_Descriptions.emplace_back();
                    }
                }
            }
            else
            {
                Error(where, "\"descriptions\" must be an array of strings");
            }
        }
        if (j.contains("buildable"))
        {
            if (j.at("buildable").is_boolean())
                item.m_IsBuildable = j.at("buildable").get<bool>();
            else
                Error(where, "\"buildable\" must be true or false");
        }
        const bool hasRecipe = j.contains("recipe") && ReadRecipe(j.at("recipe"), item.m_Recipe, where);
        item.m_IsCraftable = hasRecipe;
        if (j.contains("craftable"))
        {
            if (j.at("craftable").is_boolean())
                item.m_IsCraftable = j.at("craftable").get<bool>() && hasRecipe;
            else
                Error(where, "\"craftable\" must be true or false");
            if (j.at("craftable") == true && !hasRecipe)
                Error(where, "a craftable item needs a recipe; the item is not craftable");
        }
        if (j.contains("properties"))
        {
            const Json& properties = j.at("properties");
            if (!properties.is_object())
            {
                Error(where, "\"properties\" must be an object of property name to value");
            }
            else
            {
                for (auto it = properties.begin(); it != properties.end(); ++it)
                {
                    const ItemProperty::Definition* definition = nullptr;
                    for (const auto& d : catalogue)
                    {
                        if (d.m_Name == it.key())
                        {
                            definition = &d;
                            break;
                        }
                    }
                    if (!definition)
                    {
                        Error(where, "property '" + it.key() + "' is not in the property catalogue; skipped");
                        continue;
                    }
                    ItemProperty::Value value;
                    if (ReadProperty(definition->m_Name, definition->m_Type, it.value(), value, where))
                        item.m_PropertyValues.push_back(std::move(value));
                }
            }
        }
        return true;
    }

    bool ReadDocument(const Json& root, std::vector<ItemCategory>& categories,
                      std::vector<ItemProperty::Definition>& catalogue) const
    {
        if (!root.is_object() || !root.contains("categories") || !root.at("categories").is_array())
        {
            Error("document", "needs a \"categories\" array");
            return false;
        }
        WarnUnknownKeys(root, {"properties", "categories"}, "document");
        if (root.contains("properties"))
        {
            const Json& properties = root.at("properties");
            if (!properties.is_array())
            {
                Error("document", "\"properties\" must be an array");
                return false;
            }
            for (const Json& entry : properties)
            {
                ItemProperty::Definition definition;
                if (!entry.is_object() || !entry.contains("name") || !entry.at("name").is_string() ||
                    !entry.contains("type") || !entry.at("type").is_string() ||
                    !ItemProperty::ParseType(entry.at("type").get<std::string>(), definition.m_Type))
                {
                    Error("property catalogue", "each entry needs a \"name\" and a \"type\" (None, Bool, Int, "
                                                "IntRange, RandomInt, Float, FloatRange, RandomFloat, String, "
                                                "Sound); entry skipped");
                    continue;
                }
                definition.m_Name = entry.at("name").get<std::string>();
                bool duplicate = false;
                for (const auto& d : catalogue)
                    duplicate = duplicate || d.m_Name == definition.m_Name;
                if (duplicate)
                {
                    Error("property catalogue", "'" + definition.m_Name + "' is declared twice; the first is used");
                    continue;
                }
                catalogue.push_back(std::move(definition));
            }
        }
        for (const Json& categoryJson : root.at("categories"))
        {
            if (!categoryJson.is_object() || !categoryJson.contains("name") || !categoryJson.at("name").is_string())
            {
                Error("document", "a category without a \"name\" was skipped");
                continue;
            }
            ItemCategory category;
            category.m_Name = categoryJson.at("name").get<std::string>();
            const std::string where = "category '" + category.m_Name + "'";
            WarnUnknownKeys(categoryJson, {"name", "items"}, where);
            if (categoryJson.contains("items"))
            {
                if (!categoryJson.at("items").is_array())
                {
                    Error(where, "\"items\" must be an array");
                }
                else
                {
                    for (const Json& itemJson : categoryJson.at("items"))
                    {
                        ItemData item;
                        if (ReadItem(itemJson, catalogue, item, where))
                            category.m_Items.push_back(std::move(item));
                    }
                }
            }
            categories.push_back(std::move(category));
        }
        return true;
    }

private:
    std::string_view m_Source;
};

} // namespace

bool ItemDatabase::LoadFromText(std::string_view json, ItemDatabase& out, std::string_view sourceName)
{
    const Reader reader(sourceName);
    Json root;
    try
    {
        root = Json::parse(json.begin(), json.end());
    }
    catch (const Json::exception& e)
    {
        reader.Error("document", std::string("could not be parsed: ") + e.what());
        return false;
    }
    std::vector<ItemCategory> categories;
    std::vector<ItemProperty::Definition> catalogue;
    if (!reader.ReadDocument(root, categories, catalogue))
        return false;
    out = ItemDatabase(std::move(categories), std::move(catalogue));
    return true;
}

bool ItemDatabase::LoadFromFile(const std::string& path, ItemDatabase& out)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        engine::Log::Error("[ItemDatabase] - Could not open the item database '" + path + "'.");
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return LoadFromText(text.str(), out, path);
}

bool ItemDatabase::LoadDefault(ItemDatabase& out) { return LoadFromFile(engine::Content::Path("items.json"), out); }

} // namespace vh
