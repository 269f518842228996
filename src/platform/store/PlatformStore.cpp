/*
 * Keeps one process-wide store in a function-local static that starts out empty; OpenFile and
 * UseMemory install theirs through Use, and Get falls back to memory.
 */
#include "platform/store/PlatformStore.h"

#include "engine/core/Log.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "platform/store/SqliteKeyValueStore.h"

namespace vh::platform
{
namespace
{
std::unique_ptr<KeyValueStore>& Installed()
{
    static std::unique_ptr<KeyValueStore> store;
    return store;
}
} // namespace

void PlatformStore::OpenFile(const std::string& path) { Use(std::make_unique<SqliteKeyValueStore>(path)); }

void PlatformStore::UseMemory() { Use(std::make_unique<MemoryKeyValueStore>("platform")); }

// The store held before is destroyed without a Flush, so flush it first; references that Get()
// gave to it dangle afterwards.
void PlatformStore::Use(std::unique_ptr<KeyValueStore> store) { Installed() = std::move(store); }

void PlatformStore::Close() { Installed().reset(); }

bool PlatformStore::IsOpen() { return static_cast<bool>(Installed()); }

KeyValueStore& PlatformStore::Get()
{
    if (!Installed())
    {
        engine::Log::Warning("No platform store is open; using a memory store (nothing will be kept after this run)");
        // The fallback stays installed, so later calls do not warn again and IsOpen() turns true.
        UseMemory();
    }
    return *Installed();
}

} // namespace vh::platform
