#pragma once

#include "platform/store/KeyValueStore.h"

#include <memory>
#include <string>

namespace vh
{

// Which two key-value stores back SettingsStore and SaveStore in this run. The program opens the files once at
// start and closes them at exit; tests install memory stores. Main thread only.
class GameStores
{
public:
    static constexpr const char* SettingsFileName = "settings.db";
    static constexpr const char* SaveFileName = "save.db";

    // "settings.db" and "save.db" in `directory` (the data directory when empty), and the platforms' own
    // "platform.db" beside them. Opening never fails outwardly: a damaged file is moved aside and logged by the
    // store, and the game goes on with an empty one.
    static void OpenFiles(const std::string& directory = {});
    // Two fresh memory stores (and a fresh platform store); returns them so tests can look at what was
    // committed.
    struct MemoryStores
    {
        platform::KeyValueStore& settings;
        platform::KeyValueStore& save;
    };
    static MemoryStores UseMemory();
    static void Use(std::unique_ptr<platform::KeyValueStore> settings, std::unique_ptr<platform::KeyValueStore> save);
    // Drops the stores (unflushed writes are lost, as with a kill); the next access opens memory stores.
    static void Close();
    static bool IsOpen();

    // The stores themselves, past the game's views (no take-over, no deferred flush). Opens memory stores with a
    // warning when nothing was installed.
    static platform::KeyValueStore& SettingsBacking();
    static platform::KeyValueStore& SaveBacking();
};

} // namespace vh
