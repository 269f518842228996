#include "persistence/SettingsStore.h"

#include "engine/core/Log.h"
#include "persistence/GameStores.h"
#include "persistence/SaveStore.h"

namespace vh
{
namespace
{
platform::KeyValueStore& Backing() { return GameStores::SettingsBacking(); }
} // namespace

SettingsStore& SettingsStore::Get()
{
    static SettingsStore view;
    return view;
}

bool SettingsStore::IsTurkish() { return Get().GetString("Language") == "TURKISH"; }

int SettingsStore::GetInt(std::string_view key, int defaultValue) const { return Backing().GetInt(key, defaultValue); }
float SettingsStore::GetFloat(std::string_view key, float defaultValue) const
{
    return Backing().GetFloat(key, defaultValue);
}
std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const
{
    return Backing().GetString(key, defaultValue);
}
void SettingsStore::SetInt(std::string_view key, int value) { Backing().SetInt(key, value); }
void SettingsStore::SetFloat(std::string_view key, float value) { Backing().SetFloat(key, value); }
void SettingsStore::SetString(std::string_view key, std::string_view value) { Backing().SetString(key, value); }
bool SettingsStore::HasKey(std::string_view key) const { return Backing().HasKey(key); }
void SettingsStore::DeleteKey(std::string_view key) { Backing().DeleteKey(key); }
void SettingsStore::DeleteAll() { Backing().DeleteAll(); }
std::vector<std::string> SettingsStore::Keys() const { return Backing().Keys(); }
platform::ValueType SettingsStore::TypeOf(std::string_view key) const { return Backing().TypeOf(key); }

bool SettingsStore::Flush()
{
    SaveStore& save = SaveStore::Get();
    if (save.HasUncommittedTakeOvers())
    {
        if (save.InSave())
        {
            save.DeferSettingsFlush();
            return true;
        }
        if (!save.Flush())
        {
            engine::Log::Error("The settings were not written: keys moved to the save store must reach its file first");
            return false;
        }
    }
    return Backing().Flush();
}

} // namespace vh
