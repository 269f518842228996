#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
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
    // One part as the text keeps it.
    struct StoredPart
    {
        std::string Template;
        std::string Name;
        int Appearance = -1; // −1: the template's own
        int State = 4;
        engine::Vector3 Position{0.f};
        engine::Quaternion Rotation{1.f, 0.f, 0.f, 0.f};
        engine::Vector3 Scale{1.f};
    };
    // What a text holds: the parts that can be placed, and, for each entry that cannot, its number, the
    // problem and its text as written.
    struct Parsed
    {
        std::vector<StoredPart> Parts;
        struct Unread
        {
            int Index;
            std::string Problem;
            std::string Text;
        };
        std::vector<Unread> Entries;
    };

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
    // Reads a whole text; the whole-text problem ("the text does not parse", "no version", …) when nothing of it
    // can be used. `known` tells the templates the manager has.
    static std::optional<std::string> Parse(std::string_view text, const std::function<bool(const std::string&)>& known,
                                            Parsed& out);
    // The text of these parts and of the entries kept as they were. Parts with a pose that is not finite are
    // left out (each logged).
    static std::string Write(const std::vector<StoredPart>& parts, const std::vector<std::string>& keptEntries);
    // "BuildingStorage.unread" (then ".unread.2", …): where unreadable text is kept.
    std::string UnreadKey(const KeyValueStore& store) const;

private:
    std::string m_LastWritten;
    std::string m_Unread;
    std::vector<std::string> m_UnreadEntries;
};

} // namespace vh::platform
