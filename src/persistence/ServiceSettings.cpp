/*
 * Resolves a declared key to a typed value, first from the settings store and then from the values
 * parsed out of a JSON file. The typed getters all go through Find, which checks the key against
 * the declared table and reads the file only when no stored override fits. The parsed values live
 * in one function-local state that EnsureRead fills once, Load replaces and Reset clears.
 */
#include "persistence/ServiceSettings.h"

#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "persistence/SettingsStore.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>

namespace vh
{
namespace
{
enum class Kind
{
    String,
    Int,
    Float,
};

// The kind decides both which JSON value Parse accepts for the key and which stored type Find
// takes as an override.
struct Declared
{
    const char* key;
    Kind kind;
};

// Every key the services read; later services add theirs here.
constexpr Declared kDeclared[] = {
    {"AndroidAppKey", Kind::String},
    {"IOSAppKey", Kind::String},
    {"TimeUrl", Kind::String},
    {"NetCaFile", Kind::String},
    {"AchievementSurvival", Kind::String},
    {"AchievementBoars", Kind::String},
    {"AchievementDeer", Kind::String},
    {"AchievementWolves", Kind::String},
    {"AchievementBears", Kind::String},
    {"AchievementCannibals", Kind::String},
    {"AchievementRocks", Kind::String},
    {"AchievementTrees", Kind::String},
    {"LeaderboardKills", Kind::String},
    {"BundleId", Kind::String},
    {"mailFrom", Kind::String},
    {"mailTo", Kind::String},
    {"SmtpHost", Kind::String},
    {"SmtpPort", Kind::Int},
    {"StoreLink", Kind::String},
    {"OtherGameId", Kind::String},
    {"InstagramApp", Kind::String},
    {"InstagramWeb", Kind::String},
    {"FacebookApp", Kind::String},
    {"FacebookWeb", Kind::String},
    {"TwitterApp", Kind::String},
    {"TwitterWeb", Kind::String},
    {"WebSite", Kind::String},
    {"LinkAppSchemes", Kind::String},
};

constexpr const char* kFile = "services.json";

const char* KindName(Kind kind)
{
    switch (kind)
    {
    case Kind::String:
        return "a string";
    case Kind::Int:
        return "a whole number";
    case Kind::Float:
        return "a number";
    }
    return "";
}

const Declared* Declaration(std::string_view key)
{
    for (const Declared& d : kDeclared)
        if (key == d.key)
            return &d;
    return nullptr;
}

// The read flag means a read was attempted, not that it succeeded. The transparent std::less<>
// lets Find look up a string_view without building a std::string.
struct Loaded
{
    bool read = false;
    std::map<std::string, ServiceSettings::Value, std::less<>> values;
};

Loaded& State()
{
    static Loaded loaded;
    return loaded;
}

// Gathers the errors of the whole object instead of stopping at the first. Values that fit go into
// out even when other keys fail, so a caller that needs all or nothing must check the returned
// list.
std::vector<std::string> Parse(const nlohmann::json& json, std::string_view source,
                               std::map<std::string, ServiceSettings::Value, std::less<>>& out)
{
    std::vector<std::string> errors;
    const std::string file(source);
    if (!json.is_object())
        return {file + ": expected one object of settings"};
    for (const auto& [key, value] : json.items())
    {
        const Declared* d = Declaration(key);
        if (!d)
        {
            errors.push_back(file + ", key '" + key + "': no such setting");
            continue;
        }
        bool fits = false;
        // The kind must match without conversion: for an Int, 587 fits, while 587.0, "587" and
        // 2147483648 do not. The float limit of 3.4e38 lies just under the largest float, so the
        // narrowing cast stays in range.
        if (d->kind == Kind::String && value.is_string())
            out[key] = value.get<std::string>(), fits = true;
        else if (d->kind == Kind::Int && value.is_number_integer() && value.get<long long>() >= INT32_MIN &&
                 value.get<long long>() <= INT32_MAX)
            out[key] = static_cast<int>(value.get<long long>()), fits = true;
        else if (d->kind == Kind::Float && value.is_number() && std::isfinite(value.get<double>()) &&
                 std::abs(value.get<double>()) <= 3.4e38)
            out[key] = static_cast<float>(value.get<double>()), fits = true;
        if (!fits)
            errors.push_back(file + ", key '" + key + "': expected " + KindName(d->kind));
    }
    // Tests presence alone, so a key with a value of the wrong type is reported once, above, and
    // not again as missing.
    for (const Declared& d : kDeclared)
        if (!json.contains(d.key))
            errors.push_back(file + ", key '" + d.key + "': missing (" + KindName(d.kind) + ")");
    return errors;
}

void EnsureRead()
{
    Loaded& state = State();
    if (state.read)
        return;
    // Set before the read, so a missing or bad file is reported once and not again at every
    // lookup.
    state.read = true;
    std::vector<std::string> errors;
    if (std::optional<nlohmann::json> json = engine::Content::ReadJson(kFile))
        errors = Parse(*json, kFile, state.values);
    else
        errors.push_back(std::string(kFile) + ": cannot be read");
    for (const std::string& error : errors)
        engine::Log::Error(error);
    // Without a current engine, the log lines are the only report.
    if (!errors.empty())
        if (engine::Engine* engine = engine::Engine::CurrentOrNull())
            engine->ReportContentError();
}

} // namespace

// For example, an Int stored under "SmtpPort" is returned at once, while a String stored there is
// passed over and the file's number is used.
std::optional<ServiceSettings::Value> ServiceSettings::Find(std::string_view key)
{
    const Declared* d = Declaration(key);
    if (!d)
    {
        engine::Log::Error("No service setting '" + std::string(key) + "' is declared");
        return std::nullopt;
    }
    SettingsStore& settings = SettingsStore::Get();
    const platform::ValueType stored = settings.TypeOf(key);
    if (d->kind == Kind::String && stored == platform::ValueType::String)
        return settings.GetString(key);
    if (d->kind == Kind::Int && stored == platform::ValueType::Int)
        return settings.GetInt(key);
    if (d->kind == Kind::Float && stored == platform::ValueType::Float)
        return settings.GetFloat(key);
    // Reached only without a usable override, so a key that has one does not trigger the file read
    // or its errors.
    EnsureRead();
    const auto found = State().values.find(key);
    if (found == State().values.end())
        return std::nullopt;
    return found->second;
}

std::optional<ServiceSettings::Value> ServiceSettings::Get(std::string_view key) { return Find(key); }

std::string ServiceSettings::String(std::string_view key)
{
    const std::optional<Value> value = Find(key);
    // get_if yields null when the variant holds another type, so asking for an Int key here gives
    // an empty string, the same as an absent one.
    const std::string* text = value ? std::get_if<std::string>(&*value) : nullptr;
    return text ? *text : std::string();
}

int ServiceSettings::Int(std::string_view key)
{
    const std::optional<Value> value = Find(key);
    // A result of 0 can be a real value or stand for none; Get tells the two apart.
    const int* number = value ? std::get_if<int>(&*value) : nullptr;
    return number ? *number : 0;
}

float ServiceSettings::Float(std::string_view key)
{
    const std::optional<Value> value = Find(key);
    const float* number = value ? std::get_if<float>(&*value) : nullptr;
    return number ? *number : 0.f;
}

std::vector<std::string> ServiceSettings::Keys()
{
    std::vector<std::string> keys;
    for (const Declared& d : kDeclared)
        keys.emplace_back(d.key);
    return keys;
}

std::vector<std::string> ServiceSettings::Load(std::string_view text, std::string_view source)
{
    // With exceptions turned off, a syntax error comes back as a discarded value.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded())
        return {std::string(source) + ": not valid JSON"};
    // Parsed into a local map, so a text with errors leaves the values in force untouched.
    std::map<std::string, Value, std::less<>> values;
    std::vector<std::string> errors = Parse(json, source, values);
    if (errors.empty())
    {
        // Marks the state as read, or the next lookup would parse the content file into these
        // values.
        State().read = true;
        State().values = std::move(values);
    }
    return errors;
}

// Overrides in the settings store are not touched and still win afterwards.
void ServiceSettings::Reset() { State() = Loaded{}; }

} // namespace vh
