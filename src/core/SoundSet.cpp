/*
 * Picks a clip by random index and remembers that index, so that a list of two or more does not
 * repeat the clip just played.
 */
#include "core/SoundSet.h"

#include "engine/audio/Audio.h"
#include "engine/core/Random.h"

namespace vh
{

const std::string& SoundSet::Next()
{
    static const std::string kNone;
    const int count = static_cast<int>(m_Clips.size());
    if (count == 0)
        return kNone;
    if (count == 1)
        m_LastIndex = 0;
    else if (m_LastIndex < 0 || m_LastIndex >= count)
        m_LastIndex = engine::Random::Range(0, count);
    else
    {
        // One draw among the others: the last clip is skipped over, not redrawn.
        const int pick = engine::Random::Range(0, count - 1);
        // With 4 clips and last index 1, pick is 0, 1 or 2, giving 0, 2 or 3.
        m_LastIndex = pick >= m_LastIndex ? pick + 1 : pick;
    }
    return m_Clips[static_cast<std::size_t>(m_LastIndex)];
}

bool SoundSet::Play2D(float volume)
{
    const std::string& clip = Next();
    return !clip.empty() && engine::Audio::PlayOneShot2D(clip, volume);
}

} // namespace vh
