#include "persistence/DeleteAll.h"

#include "engine/core/Log.h"
#include "persistence/SaveStore.h"
#include "persistence/SettingsStore.h"

namespace vh
{

void DeleteAll::Awake() { WipeStores(); }

void DeleteAll::WipeStores()
{
    SettingsStore::Get().DeleteAll();
    SaveStore::Get().DeleteAll();
    // A wipe that a crash could undo would surprise whoever asked for it.
    SettingsStore::Get().Flush();
    SaveStore::Get().Flush();
    engine::Log::Info("Deleted everything in the settings store and the save store");
}

} // namespace vh
