#pragma once

#include "platform/store/KeyValueStore.h"

#include <memory>
#include <string>

namespace vh::platform
{

// What the platforms built into the game keep for themselves (the advertising consent, say): one store of
// its own, "platform.db" beside the game's two stores, so those hold only the game's keys. Opened and closed
// with them; tests get a memory store. Main thread only.
class PlatformStore
{
public:
    static constexpr const char* FileName = "platform.db";

    static void OpenFile(const std::string& path);
    static void UseMemory();
    static void Use(std::unique_ptr<KeyValueStore> store);
    static void Close();
    static bool IsOpen();
    // A memory store, with a warning, when none was opened.
    static KeyValueStore& Get();
};

} // namespace vh::platform
