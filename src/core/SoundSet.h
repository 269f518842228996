#pragma once

#include <string>
#include <vector>

namespace vh
{

// A list of clips played one at a time, each a random one other than the clip played last: a list of one
// always plays that clip, an empty list is silent. Clip names are those of content/audio.json.
class SoundSet
{
public:
    std::vector<std::string> m_Clips;

    SoundSet() = default;
    explicit SoundSet(std::vector<std::string> clips) : m_Clips(std::move(clips)) {}

    // The clip to play next, which becomes the last one; "" for an empty list.
    const std::string& Next();
    // Plays Next() as a 2D sound; false when the list is empty or nothing could be played.
    bool Play2D(float volume = 1.f);

    int LastIndex() const { return m_LastIndex; }

private:
    int m_LastIndex = -1;
};

} // namespace vh
