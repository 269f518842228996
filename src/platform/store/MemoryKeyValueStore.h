#pragma once

#include "platform/store/KeyValueMapStore.h"

#include <string>

namespace vh::platform
{

// A store without a file, for tests: it reads, defaults and rejects values exactly as the SQLite store does,
// keeps the committed state apart from the pending writes, and counts its flushes.
class MemoryKeyValueStore final : public KeyValueMapStore
{
public:
    explicit MemoryKeyValueStore(std::string label = "memory");

    // Always succeeds.
    bool Flush() override;

    // Every call of Flush, whether or not anything was pending.
    int FlushCount() const { return m_FlushCount; }
    // A new store holding only what was committed: what the game finds after a restart or a crash.
    MemoryKeyValueStore Reopened() const;

private:
    KeyValueMap::Values m_Committed;
    int m_FlushCount = 0;
};

} // namespace vh::platform
