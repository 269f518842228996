#pragma once

#include "platform/store/ValueType.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace vh::platform
{

// A value found in a store file that the game cannot take as any of its types (an integer outside 32 bits,
// a float that is not finite, a blob, ...). It reads as the default and is never written: the file keeps it
// as it is until the game sets or deletes the key.
struct UnreadableValue
{
    std::string m_What; // for log lines: "an integer outside 32 bits (4294967296)"
    bool operator==(const UnreadableValue&) const = default;
};

using StoreValue = std::variant<int, float, std::string, UnreadableValue>;

ValueType TypeOfValue(const StoreValue& value);
// Equal type and value; floats compare by their bits, so -0 replaces 0.
bool SameValue(const StoreValue& a, const StoreValue& b);

// The values of one store as the game sees them, and the writes that the backing storage has not committed yet.
// Both stores keep their state here, so they read, default and reject values alike.
class KeyValueMap
{
public:
    using Values = std::map<std::string, StoreValue, std::less<>>;

    // `label` names the store in log lines (its file, or a name given to a memory store).
    explicit KeyValueMap(std::string label);

    int GetInt(std::string_view key, int defaultValue) const;
    float GetFloat(std::string_view key, float defaultValue) const;
    std::string GetString(std::string_view key, std::string_view defaultValue) const;

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    std::vector<std::string> Keys() const;
    ValueType TypeOf(std::string_view key) const;
    const StoreValue* Find(std::string_view key) const;
    const Values& All() const { return m_Values; }
    const std::string& Label() const { return m_Label; }

    // Replaces everything with the committed state read from storage; nothing is pending afterwards.
    void Load(Values values);

    // What the next flush has to write. With DeletedAll the flush first deletes every key; ChangedKeys are then
    // all the keys held. Otherwise ChangedKeys are the keys whose value or presence differs from the committed
    // state (a key set back to its committed value is not among them).
    bool HasPendingChanges() const;
    bool DeletedAll() const { return m_DeletedAll; }
    std::vector<std::string> ChangedKeys() const;
    // The pending writes are now committed.
    void MarkFlushed();

private:
    void Set(std::string_view key, StoreValue value);
    void RememberCommitted(std::string_view key);
    const StoreValue* FindTyped(std::string_view key, ValueType wanted) const;

    std::string m_Label;
    Values m_Values;
    bool m_DeletedAll = false;
    // The committed value (none: absent) of each key touched since the last flush.
    std::map<std::string, std::optional<StoreValue>, std::less<>> m_Committed;
    // A wrong-typed read is logged once per key and asked type, not at every frame that repeats it.
    mutable std::set<std::pair<std::string, ValueType>> m_MismatchLogged;
};

} // namespace vh::platform
