/*
 * Moves old keys into the save store on typed reads and merges flushes during a save. A typed
 * getter runs TakeOver before reading the target. SaveScope raises a shared depth; while it is
 * above zero, Flush just sets a flag, and EndSave turns the flags into real flushes once the depth
 * returns to zero.
 */
#include "persistence/SaveStore.h"

#include "engine/core/Log.h"
#include "persistence/GameStores.h"
#include "persistence/SettingsStore.h"

namespace vh
{

SaveStore& SaveStore::Get()
{
    static SaveStore view;
    return view;
}

platform::KeyValueStore& SaveStore::Target() const { return GameStores::SaveBacking(); }

void SaveStore::TakeOver(std::string_view key, platform::ValueType type) const
{
    // A key already held here wins, and the settings copy stays as it is.
    platform::KeyValueStore& save = Target();
    if (save.HasKey(key))
        return;
    platform::KeyValueStore& settings = GameStores::SettingsBacking();
    // A value of another type would read as the default anyway; it stays where it is.
    if (settings.TypeOf(key) != type)
        return;
    switch (type)
    {
    case platform::ValueType::Int:
        save.SetInt(key, settings.GetInt(key));
        break;
    case platform::ValueType::Float:
        save.SetFloat(key, settings.GetFloat(key));
        break;
    case platform::ValueType::String:
        save.SetString(key, settings.GetString(key));
        break;
    case platform::ValueType::None:
    case platform::ValueType::Unreadable:
        return;
    }
    // A set can be refused, as with a non-finite float; deleting the settings copy then would lose
    // the value.
    if (!save.HasKey(key))
        return;
    settings.DeleteKey(key);
    m_UncommittedTakeOvers = true;
    engine::Log::Info("Moved \"" + std::string(key) + "\" from the settings store to the save store");
}

int SaveStore::GetInt(std::string_view key, int defaultValue) const
{
    TakeOver(key, platform::ValueType::Int);
    return Target().GetInt(key, defaultValue);
}

float SaveStore::GetFloat(std::string_view key, float defaultValue) const
{
    TakeOver(key, platform::ValueType::Float);
    return Target().GetFloat(key, defaultValue);
}

std::string SaveStore::GetString(std::string_view key, std::string_view defaultValue) const
{
    TakeOver(key, platform::ValueType::String);
    return Target().GetString(key, defaultValue);
}

bool SaveStore::Flush()
{
    if (InSave())
    {
        m_FlushAsked = true;
        return true;
    }
    if (!ForwardingKeyValueStore::Flush())
        return false;
    m_UncommittedTakeOvers = false;
    return true;
}

void SaveStore::ResetState()
{
    m_SaveDepth = 0;
    m_FlushAsked = false;
    m_SettingsFlushAsked = false;
    m_UncommittedTakeOvers = false;
}

bool SaveStore::EndSave(bool commit)
{
    if (m_SaveDepth <= 0)
        return false;
    // With two scopes open, the inner end takes the depth from 2 to 1 and leaves its request in
    // the flags; the outer one reaches 0 and flushes.
    if (--m_SaveDepth > 0)
    {
        if (commit)
        {
            m_FlushAsked = true;
            m_SettingsFlushAsked = true;
        }
        return true;
    }
    const bool flushSettings = commit || m_SettingsFlushAsked;
    const bool flushSave = commit || m_FlushAsked;
    m_FlushAsked = false;
    m_SettingsFlushAsked = false;
    bool ok = true;
    // The depth is 0 by now, so neither Flush defers again. Each call stands left of &&, so a
    // failed settings flush does not skip the save flush.
    if (flushSettings)
        ok = SettingsStore::Get().Flush() && ok;
    if (flushSave)
        ok = Flush() && ok;
    return ok;
}

SaveStore::SaveScope::SaveScope() { ++Get().m_SaveDepth; }

SaveStore::SaveScope::~SaveScope()
{
    if (m_Open)
        Get().EndSave(false);
}

bool SaveStore::SaveScope::Commit()
{
    if (!m_Open)
        return false;
    // Cleared first, so the destructor does not lower the depth a second time.
    m_Open = false;
    return Get().EndSave(true);
}

} // namespace vh
