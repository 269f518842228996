#pragma once

#include "platform/store/KeyValueStore.h"

#include <string>

namespace vh::platform
{

// A store that passes every call on to another one, found anew at each call. Views that add a rule of their
// own to a store override only the calls the rule changes.
class ForwardingKeyValueStore : public KeyValueStore
{
public:
    int GetInt(std::string_view key, int defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    bool Flush() override;
    std::vector<std::string> Keys() const override;
    ValueType TypeOf(std::string_view key) const override;

protected:
    ForwardingKeyValueStore() = default;
    // The store the calls go to.
    virtual KeyValueStore& Target() const = 0;
};

} // namespace vh::platform
