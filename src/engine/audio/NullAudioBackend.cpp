/*
 * Stands in for a sound device by bookkeeping alone. Play enters a voice in m_Live with the time
 * it has left and adds it to a bounded history; Advance counts that time down and drops voices
 * that run out. Time passes only through Advance.
 */
#include "engine/audio/NullAudioBackend.h"

#include "engine/audio/AudioClip.h"

#include <algorithm>

namespace vh::engine
{

bool NullAudioBackend::Open(std::string& problem)
{
    (void)problem;
    return true;
}

void NullAudioBackend::Close() { m_Live.clear(); }

VoiceId NullAudioBackend::Play(const AudioClip& clip, const VoiceParams& params)
{
    const VoiceId voice = m_NextVoice++;
    if (m_NextVoice == kNoVoice)
        m_NextVoice = 1;
    // A 2 s clip at pitch 2 lasts 1 s; the floor of 0.01 keeps a zero or negative pitch out of the
    // division.
    m_Live[voice] = Live{params, clip.Length() / std::max(params.pitch, 0.01f)};
    m_Plays.push_back(Played{voice, clip.Name(), clip.Length(), params});
    while (m_Plays.size() > m_HistoryLimit)
        m_Plays.pop_front();
    return voice;
}

void NullAudioBackend::Update(VoiceId voice, const VoiceParams& params)
{
    auto it = m_Live.find(voice);
    if (it == m_Live.end())
        return;
    // Pitch and loop stay as started, because the remaining time was worked out from that pitch.
    it->second.params.volume = params.volume;
    it->second.params.pan = params.pan;
}

void NullAudioBackend::Stop(VoiceId voice) { m_Live.erase(voice); }

void NullAudioBackend::StopAll() { m_Live.clear(); }

bool NullAudioBackend::IsPlaying(VoiceId voice) const { return m_Live.count(voice) != 0; }

void NullAudioBackend::Advance(float realSeconds)
{
    if (m_Paused || realSeconds <= 0.f)
        return;
    for (auto it = m_Live.begin(); it != m_Live.end();)
    {
        if (!it->second.params.loop && (it->second.remaining -= realSeconds) <= 0.f)
            it = m_Live.erase(it);
        else
            ++it;
    }
}

const VoiceParams* NullAudioBackend::Current(VoiceId voice) const
{
    auto it = m_Live.find(voice);
    return it == m_Live.end() ? nullptr : &it->second.params;
}

} // namespace vh::engine
