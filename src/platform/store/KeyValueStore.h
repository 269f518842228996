#pragma once

#include "platform/store/ValueType.h"

#include <string>
#include <string_view>
#include <vector>

namespace vh::platform
{

// A persistent store of typed values (int, float, string) under case-sensitive string keys.
//
// Reads never fail: a key the store does not hold, holds with another type than the one asked for, or holds
// with a value found in its file that the game cannot read (ValueType::Unreadable), reads as the given
// default (and the stored value stays as it is). A set replaces the value and its type. Writes are
// seen by every later read at once but reach the backing storage only at the next Flush, which makes all of
// them durable together or none of them. Main thread only.
class KeyValueStore
{
public:
    virtual ~KeyValueStore() = default;

    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;

    virtual void SetInt(std::string_view key, int value) = 0;
    // A float that is not finite (NaN, infinity) cannot be stored: it is logged and the key keeps what it
    // held.
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;

    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;

    // Commits every write since the last successful flush in one atomic step. On failure the failure is logged,
    // the writes stay pending for the next flush and false is returned.
    virtual bool Flush() = 0;

    // For tools and the console: every key held, in byte order, and the type a key is held with.
    virtual std::vector<std::string> Keys() const = 0;
    virtual ValueType TypeOf(std::string_view key) const = 0;

protected:
    KeyValueStore() = default;
    KeyValueStore(const KeyValueStore&) = default;
    KeyValueStore& operator=(const KeyValueStore&) = default;
};

} // namespace vh::platform
