#pragma once

#include "platform/store/KeyValueStore.h"

#include <string>
#include <string_view>

namespace vh
{

// The player's settings ("Language", "Quality", "SES", ...) as the game sees them: the settings store of this
// run (GameStores) with one ordering rule for Flush. Reach it with SettingsStore::Get(). Main thread only.
class SettingsStore final : public platform::KeyValueStore
{
public:
    static SettingsStore& Get();
    // The current-language rule: Turkish exactly when "Language" equals "TURKISH".
    static bool IsTurkish();

    int GetInt(std::string_view key, int defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    // A key moved into SaveStore by a take-over read is only deleted here once SaveStore holds it on disk, so the
    // save store is flushed first while such a move is pending (and this flush waits for the end of a save in
    // progress).
    bool Flush() override;
    std::vector<std::string> Keys() const override;
    platform::ValueType TypeOf(std::string_view key) const override;

private:
    SettingsStore() = default;
};

} // namespace vh
