#pragma once

#include "engine/audio/AudioClip.h"

#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vh::engine
{

// The clips of one running game, by name, synthesised from the recipes of content/audio.json.
class AudioClips
{
public:
    // The running game's clip of that name; a name that is not found is logged once and gives nullptr.
    static const AudioClip* Find(std::string_view name);

    // Synthesises every recipe of {"clips": {name: recipe}}. Anything wrong in a recipe is bad content: one
    // line naming `source`, the clip and the field, the running engine told (the program stops with status
    // 2), and the recipe left out. Returns the number of clips added.
    int Load(const nlohmann::json& document, int sampleRate, const std::string& source);
    // A file of the content folder. Without the file the game is silent (a warning says so); a file that
    // cannot be read or parsed is bad content.
    int LoadFile(const std::string& relative, int sampleRate);
    // A clip made by code. The first clip of a name stays: clips never change once sounds may play them.
    bool Add(AudioClip clip);

    // Like Find, on this set.
    const AudioClip* Get(std::string_view name) const;
    bool Has(std::string_view name) const;
    std::vector<std::string> Names() const;
    std::size_t Count() const { return m_Clips.size(); }

private:
    std::map<std::string, std::unique_ptr<const AudioClip>, std::less<>> m_Clips;
    mutable std::set<std::string, std::less<>> m_ReportedMissing;
};

} // namespace vh::engine
