/*
 * Forwards the settings to their backing store, with a Flush that first commits the save store
 * while moved keys are pending there.
 */
#include "persistence/SettingsStore.h"

#include "engine/core/Log.h"
#include "persistence/GameStores.h"
#include "persistence/SaveStore.h"

namespace vh
{

SettingsStore& SettingsStore::Get()
{
    static SettingsStore view;
    return view;
}

platform::KeyValueStore& SettingsStore::Target() const { return GameStores::SettingsBacking(); }

bool SettingsStore::IsTurkish() { return Get().GetString("Language") == "TURKISH"; }

bool SettingsStore::Flush()
{
    SaveStore& save = SaveStore::Get();
    if (save.HasUncommittedTakeOvers())
    {
        // Flushing the save store now would merely be deferred, so this request waits too; EndSave
        // repeats it at depth 0.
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
    return ForwardingKeyValueStore::Flush();
}

} // namespace vh
