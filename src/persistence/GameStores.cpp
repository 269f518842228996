/*
 * Owns the two key-value stores behind the game's settings and saves, in one static pair that the
 * functions here share. OpenFiles and UseMemory each build two stores, hand them to Use and then
 * set up the platform store to match. The backing getters check the pair first and fall back to
 * memory stores, so they have a store to return even before anything was opened or after Close.
 */
#include "persistence/GameStores.h"

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "persistence/SaveStore.h"
#include "persistence/SettingsStore.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "platform/store/PlatformStore.h"
#include "platform/store/SqliteKeyValueStore.h"

namespace vh
{
namespace
{
struct Installed
{
    std::unique_ptr<platform::KeyValueStore> settings;
    std::unique_ptr<platform::KeyValueStore> save;
};

Installed& Current()
{
    static Installed installed;
    return installed;
}

void EnsureOpen()
{
    // One missing store is enough to replace both, so the fallback never pairs a memory store with
    // an older one.
    if (Current().settings && Current().save)
        return;
    engine::Log::Warning("No game stores are open; using memory stores (nothing will be kept after this run)");
    GameStores::UseMemory();
}
} // namespace

void GameStores::OpenFiles(const std::string& directory)
{
    const std::string dir = directory.empty() ? engine::Paths::DataDir() : directory;
    // The settings hold the mail password.
    platform::SqliteStoreOptions ownerOnly;
    ownerOnly.m_OwnerOnly = true;
    auto settings = std::make_unique<platform::SqliteKeyValueStore>(dir + "/" + SettingsFileName, ownerOnly);
    auto save = std::make_unique<platform::SqliteKeyValueStore>(dir + "/" + SaveFileName);
    Use(std::move(settings), std::move(save));
    platform::PlatformStore::OpenFile(dir + "/" + platform::PlatformStore::FileName);
}

GameStores::MemoryStores GameStores::UseMemory()
{
    auto settings = std::make_unique<platform::MemoryKeyValueStore>("settings");
    auto save = std::make_unique<platform::MemoryKeyValueStore>("save");
    // Taken before the moves: ownership passes to the pair but the objects stay where they are, so
    // the references hold until the next Use or Close.
    platform::KeyValueStore& s = *settings;
    platform::KeyValueStore& g = *save;
    Use(std::move(settings), std::move(save));
    platform::PlatformStore::UseMemory();
    return {s, g};
}

void GameStores::Use(std::unique_ptr<platform::KeyValueStore> settings, std::unique_ptr<platform::KeyValueStore> save)
{
    // The views keep state about the stores they sit on (moved keys, a save in progress): a new pair starts clean.
    SaveStore::Get().ResetState();
    // Destroys the store held before, so references to it from the backing getters end here.
    Current().settings = std::move(settings);
    Current().save = std::move(save);
}

void GameStores::Close()
{
    SaveStore::Get().ResetState();
    Current().settings.reset();
    Current().save.reset();
    platform::PlatformStore::Close();
}

bool GameStores::IsOpen() { return Current().settings && Current().save; }

platform::KeyValueStore& GameStores::SettingsBacking()
{
    EnsureOpen();
    return *Current().settings;
}

platform::KeyValueStore& GameStores::SaveBacking()
{
    EnsureOpen();
    return *Current().save;
}

} // namespace vh
