#pragma once

#include "platform/store/KeyValueMap.h"
#include "platform/store/KeyValueStore.h"

#include <string>

namespace vh::platform
{

// What the memory and the SQLite store share: every read and write is served by one KeyValueMap, so both
// read, default and reject values alike. Only Flush, which decides where the pending writes go, is their own.
class KeyValueMapStore : public KeyValueStore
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
    std::vector<std::string> Keys() const override;
    ValueType TypeOf(std::string_view key) const override;

    bool HasPendingChanges() const { return m_Map.HasPendingChanges(); }

protected:
    // `label` names the store in log lines.
    explicit KeyValueMapStore(std::string label);

    KeyValueMap& Map() { return m_Map; }
    const KeyValueMap& Map() const { return m_Map; }

private:
    KeyValueMap m_Map;
};

} // namespace vh::platform
