/*
 * Holds a store's values in memory and tracks what has changed since the last flush. Each write or
 * delete first records, in m_Committed, what the key held at that flush; HasPendingChanges and
 * ChangedKeys compare those records with the present values. DeleteAll replaces the records with a
 * single flag. Whoever writes the changes out calls MarkFlushed afterwards, which makes the
 * present values the new baseline, as Load does for freshly read ones.
 */
#include "platform/store/KeyValueMap.h"

#include "engine/core/Log.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace vh::platform
{

ValueType TypeOfValue(const StoreValue& value)
{
    // The cases follow the order of StoreValue's alternatives, so reordering the variant means
    // changing them too.
    switch (value.index())
    {
    case 0:
        return ValueType::Int;
    case 1:
        return ValueType::Float;
    case 2:
        return ValueType::String;
    default:
        return ValueType::Unreadable;
    }
}

bool SameValue(const StoreValue& a, const StoreValue& b)
{
    if (a.index() != b.index())
        return false;
    // Floats are compared by their bits: 0.0 and -0.0 count as different although == calls them
    // equal, and a NaN equals an identical NaN, so it would not look changed for ever.
    if (const float* fa = std::get_if<float>(&a))
        return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

KeyValueMap::KeyValueMap(std::string label) : m_Label(std::move(label)) {}

const StoreValue* KeyValueMap::Find(std::string_view key) const
{
    auto it = m_Values.find(key);
    return it == m_Values.end() ? nullptr : &it->second;
}

const StoreValue* KeyValueMap::FindTyped(std::string_view key, ValueType wanted) const
{
    const StoreValue* value = Find(key);
    if (!value)
        return nullptr;
    const ValueType held = TypeOfValue(*value);
    if (held == wanted)
        return value;
    // Logged once, when the store was opened.
    if (held == ValueType::Unreadable)
        return nullptr;
    // emplace reports true only for a new entry, so repeating the same wrong read does not fill
    // the log.
    if (m_MismatchLogged.emplace(std::string(key), wanted).second)
        engine::Log::Warning("Key \"" + std::string(key) + "\" in store \"" + m_Label + "\" is " +
                             std::string(ValueTypeName(held)) + "; read as " + std::string(ValueTypeName(wanted)) +
                             " it gives the default.");
    return nullptr;
}

int KeyValueMap::GetInt(std::string_view key, int defaultValue) const
{
    const StoreValue* value = FindTyped(key, ValueType::Int);
    return value ? std::get<int>(*value) : defaultValue;
}

float KeyValueMap::GetFloat(std::string_view key, float defaultValue) const
{
    const StoreValue* value = FindTyped(key, ValueType::Float);
    return value ? std::get<float>(*value) : defaultValue;
}

std::string KeyValueMap::GetString(std::string_view key, std::string_view defaultValue) const
{
    const StoreValue* value = FindTyped(key, ValueType::String);
    return value ? std::get<std::string>(*value) : std::string(defaultValue);
}

// Has to run before the key changes. Only the first call for a key since the last flush records
// anything: a key flushed as 1, then set to 2 and 3, keeps 1 as its record, and setting it back to
// 1 leaves nothing to write. An empty optional means the key did not exist.
void KeyValueMap::RememberCommitted(std::string_view key)
{
    // After a pending delete-all every held key is rewritten anyway.
    if (m_DeletedAll || m_Committed.find(key) != m_Committed.end())
        return;
    const StoreValue* value = Find(key);
    m_Committed.emplace(std::string(key), value ? std::optional<StoreValue>(*value) : std::nullopt);
}

void KeyValueMap::Set(std::string_view key, StoreValue value)
{
    RememberCommitted(key);
    auto it = m_Values.find(key);
    if (it == m_Values.end())
        m_Values.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
}

void KeyValueMap::SetInt(std::string_view key, int value) { Set(key, value); }

void KeyValueMap::SetFloat(std::string_view key, float value)
{
    // SQLite turns a NaN into NULL, which no store row may hold: one NaN would make every later flush fail.
    // An infinity would be stored but read back as the default, so it is refused the same way.
    if (!std::isfinite(value))
    {
        const char* text = std::isnan(value) ? "nan" : value > 0 ? "inf" : "-inf";
        engine::Log::Warning("Key \"" + std::string(key) + "\" in store \"" + m_Label +
                             "\": a float that is not finite (" + text +
                             ") cannot be stored; the key keeps what it held.");
        return;
    }
    Set(key, value);
}

void KeyValueMap::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

bool KeyValueMap::HasKey(std::string_view key) const { return Find(key) != nullptr; }

void KeyValueMap::DeleteKey(std::string_view key)
{
    auto it = m_Values.find(key);
    if (it == m_Values.end())
        return;
    // Recorded before the erase, while the old value can still be found; an absent key has
    // returned above and leaves no record.
    RememberCommitted(key);
    m_Values.erase(it);
}

void KeyValueMap::DeleteAll()
{
    m_Values.clear();
    // The single records are no longer needed: with the flag set, the keys held at the next flush
    // all count as changed.
    m_Committed.clear();
    m_DeletedAll = true;
}

std::vector<std::string> KeyValueMap::Keys() const
{
    std::vector<std::string> keys;
    keys.reserve(m_Values.size());
    for (const auto& [key, value] : m_Values)
        keys.push_back(key);
    return keys;
}

ValueType KeyValueMap::TypeOf(std::string_view key) const
{
    const StoreValue* value = Find(key);
    // None means the key is absent; an unreadable value is still held, so HasKey is true for it.
    return value ? TypeOfValue(*value) : ValueType::None;
}

void KeyValueMap::Load(Values values)
{
    m_Values = std::move(values);
    // What was just loaded is the baseline, so nothing is pending.
    MarkFlushed();
}

bool KeyValueMap::HasPendingChanges() const
{
    if (m_DeletedAll)
        return true;
    for (const auto& [key, committed] : m_Committed)
    {
        const StoreValue* now = Find(key);
        // A key differs when it has appeared, has gone, or holds another type or value than at the
        // last flush.
        if (static_cast<bool>(now) != committed.has_value() || (now && !SameValue(*now, *committed)))
            return true;
    }
    return false;
}

std::vector<std::string> KeyValueMap::ChangedKeys() const
{
    // After a delete-all the list holds only keys that exist now; the removed ones are not named.
    if (m_DeletedAll)
        return Keys();
    std::vector<std::string> keys;
    for (const auto& [key, committed] : m_Committed)
    {
        const StoreValue* now = Find(key);
        // A key deleted since the last flush is listed too, although Find no longer knows it, so
        // the caller must tell removal from a new value.
        if (static_cast<bool>(now) != committed.has_value() || (now && !SameValue(*now, *committed)))
            keys.push_back(key);
    }
    return keys;
}

// Call it only once the changes are written: it discards the records, and unwritten changes would
// no longer show as pending.
void KeyValueMap::MarkFlushed()
{
    m_Committed.clear();
    m_DeletedAll = false;
}

} // namespace vh::platform
