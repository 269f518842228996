#pragma once

#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace vh::platform
{

class KeyValueStore;

// The placed parts as one versioned JSON text under a store key: per part its template, object name,
// appearance, state, position, rotation and scale. Read re-places the parts (giving each its saved object
// name right after it is made) and then raises the end of storage loading. What cannot be read is logged and
// kept: a document that does not parse or is newer goes, unchanged, under the side key at the next Write;
// an entry that cannot be placed is written back as it was.
class BuildStorage : public engine::Component
{
public:
    static constexpr int kVersion = 1;
    static constexpr const char* kDefaultKey = "BuildingStorage";

    std::string m_Key = kDefaultKey;

    void Configure(const engine::Config& config) override;

    // False when the text could not be written.
    bool Write(KeyValueStore& store);
    // Parts re-placed; raises the end of loading in every case.
    int Read(const KeyValueStore& store);
    // Without reading: nothing to restore (a new game).
    void FinishWithoutReading();

    // The document Write would write now.
    std::string Document() const;
    // "BuildingStorage.unread" (then ".unread.2", …): where unreadable text is kept.
    std::string UnreadKey(const KeyValueStore& store) const;

private:
    std::string m_LastWritten;
    std::string m_Unread;
    std::vector<std::string> m_UnreadEntries;
};

} // namespace vh::platform
