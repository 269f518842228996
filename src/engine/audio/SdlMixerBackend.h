#pragma once

#include "engine/audio/AudioBackend.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;

namespace vh::engine
{

// The device's sound through SDL2_mixer: one mixer channel per voice, clips converted to stereo chunks at
// first use (one chunk per pitch, since the mixer cannot change speed). Without a device it mixes on SDL's
// silent dummy driver; if even that cannot open, Open fails and the caller goes without sound.
class SdlMixerBackend : public AudioBackend
{
public:
    int m_Frequency = 48000; // Hz asked for; the device may choose another
    int m_ChunkSize = 1024;  // frames per mixing buffer
    int m_Voices = 32;       // sounds that can play at once
    // SDL audio driver to use ("disk" for tests); empty: SDL's own choice (or SDL_AUDIODRIVER).
    std::string m_Driver;
    // Pitch variants of one clip kept at most (the least recently used that is not playing goes first).
    std::size_t m_PitchVariants = 8;

    SdlMixerBackend() = default;
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    std::string_view Name() const override { return "sdl-mixer"; }
    bool Open(std::string& problem) override;
    void Close() override;
    int SampleRate() const override { return m_OutputRate; }
    std::string Describe() const override;

    VoiceId Play(const AudioClip& clip, const VoiceParams& params) override;
    void Update(VoiceId voice, const VoiceParams& params) override;
    void Stop(VoiceId voice) override;
    void StopAll() override;
    bool IsPlaying(VoiceId voice) const override;
    void SetMasterVolume(float volume) override;
    void SetPaused(bool paused) override;

    // The SDL driver in use ("pulseaudio", "alsa", "dummy", ...); empty while closed.
    const std::string& DriverName() const { return m_DriverName; }
    // True when no device opened and the silent dummy driver stands in.
    bool OnDummyDriver() const { return m_DriverName == "dummy"; }

private:
    struct Variant
    {
        int pitchKey = 100;               // pitch in hundredths
        std::vector<std::int16_t> frames; // interleaved stereo
        Mix_Chunk* chunk = nullptr;
        std::uint64_t lastUse = 0;
    };

    bool OpenMixer(std::string& problem);
    Mix_Chunk* ChunkFor(const AudioClip& clip, int pitchKey);
    bool ChunkPlaying(const Mix_Chunk* chunk) const;
    int ChannelOf(VoiceId voice) const;
    void Apply(int channel, const VoiceParams& params);
    void FreeChunks();

    bool m_Open = false;
    bool m_SubsystemUp = false;
    int m_OutputRate = 48000;
    std::string m_DriverName;
    std::string m_NoDeviceReason;            // why the dummy driver stands in
    std::vector<std::uint32_t> m_Generation; // per channel; part of the voice id
    std::unordered_map<std::uint64_t, std::vector<std::unique_ptr<Variant>>> m_Chunks; // by clip id
    std::uint64_t m_UseCounter = 0;
};

} // namespace vh::engine
