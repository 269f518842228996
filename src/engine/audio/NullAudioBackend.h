#pragma once

#include "engine/audio/AudioBackend.h"

#include <cstddef>
#include <deque>
#include <map>
#include <string>

namespace vh::engine
{

// Plays nothing, but keeps time like a device (a sound ends after its length divided by its pitch) and
// records what was asked of it, for headless runs and tests.
class NullAudioBackend : public AudioBackend
{
public:
    int m_SampleRate = 48000;
    // Older entries of Plays() are dropped beyond this many, so long headless runs stay small.
    std::size_t m_HistoryLimit = 4096;

    struct Played
    {
        VoiceId voice = kNoVoice;
        std::string clip;
        float length = 0.f; // s, of the clip
        VoiceParams params; // as started
    };

    std::string_view Name() const override { return "null"; }
    bool Open(std::string& problem) override;
    void Close() override;
    int SampleRate() const override { return m_SampleRate; }

    VoiceId Play(const AudioClip& clip, const VoiceParams& params) override;
    void Update(VoiceId voice, const VoiceParams& params) override;
    void Stop(VoiceId voice) override;
    void StopAll() override;
    bool IsPlaying(VoiceId voice) const override;
    void SetMasterVolume(float volume) override { m_MasterVolume = volume; }
    void SetPaused(bool paused) override { m_Paused = paused; }
    void Advance(float realSeconds) override;

    // Every sound started, oldest first.
    const std::deque<Played>& Plays() const { return m_Plays; }
    const Played* LastPlay() const { return m_Plays.empty() ? nullptr : &m_Plays.back(); }
    void ClearPlays() { m_Plays.clear(); }
    // The current parameters of a playing voice; nullptr once it has ended.
    const VoiceParams* Current(VoiceId voice) const;
    std::size_t PlayingCount() const { return m_Live.size(); }
    float MasterVolume() const { return m_MasterVolume; }
    bool Paused() const { return m_Paused; }

private:
    struct Live
    {
        VoiceParams params;
        float remaining = 0.f; // s
    };

    std::deque<Played> m_Plays;
    std::map<VoiceId, Live> m_Live;
    VoiceId m_NextVoice = 1;
    float m_MasterVolume = 1.f;
    bool m_Paused = false;
};

} // namespace vh::engine
