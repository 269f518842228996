#pragma once

#include "platform/store/KeyValueMap.h"
#include "platform/store/KeyValueStore.h"

#include <string>

namespace vh::platform
{

// A store without a file, for tests: it reads, defaults and rejects values exactly as the SQLite store does,
// keeps the committed state apart from the pending writes, and counts its flushes.
class MemoryKeyValueStore final : public KeyValueStore
{
public:
    explicit MemoryKeyValueStore(std::string label = "memory");

    int GetInt(std::string_view key, int defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    // Always succeeds.
    bool Flush() override;
    std::vector<std::string> Keys() const override;
    ValueType TypeOf(std::string_view key) const override;

    // Every call of Flush, whether or not anything was pending.
    int FlushCount() const { return m_FlushCount; }
    bool HasPendingChanges() const { return m_Map.HasPendingChanges(); }
    // A new store holding only what was committed: what the game finds after a restart or a crash.
    MemoryKeyValueStore Reopened() const;

private:
    KeyValueMap m_Map;
    KeyValueMap::Values m_Committed;
    int m_FlushCount = 0;
};

} // namespace vh::platform
