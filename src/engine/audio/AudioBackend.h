#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vh::engine
{

class AudioClip;

// One playing sound of a backend; 0 is never a voice.
using VoiceId = std::uint32_t;
inline constexpr VoiceId kNoVoice = 0;

struct VoiceParams
{
    float volume = 1.f; // 0..1, before the global volume
    float pan = 0.f;    // -1 left .. 0 centre .. +1 right
    float pitch = 1.f;  // playback speed
    bool loop = false;

    bool operator==(const VoiceParams&) const = default;
};

// Where the sounds go: a device mixer, or nowhere. Used on the main thread only.
class AudioBackend
{
public:
    virtual ~AudioBackend() = default;

    virtual std::string_view Name() const = 0;
    // False when there is no device to play on; `problem` then says why.
    virtual bool Open(std::string& problem) = 0;
    virtual void Close() = 0;
    // Clips are synthesised at this rate once the backend is open.
    virtual int SampleRate() const = 0;
    // One line for the log once open (which device, or that none was found); empty: nothing to say.
    virtual std::string Describe() const { return {}; }

    // kNoVoice when the sound cannot start (no free voice).
    virtual VoiceId Play(const AudioClip& clip, const VoiceParams& params) = 0;
    // Volume and pan of a playing voice; pitch and looping are fixed when it starts.
    virtual void Update(VoiceId voice, const VoiceParams& params) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void StopAll() = 0;
    // False once the voice has ended or was stopped, and for ids it never gave.
    virtual bool IsPlaying(VoiceId voice) const = 0;

    virtual void SetMasterVolume(float volume) = 0;
    virtual void SetPaused(bool paused) = 0;
    // Real seconds since the last call, for backends that keep their own clock.
    virtual void Advance(float realSeconds) { (void)realSeconds; }
};

} // namespace vh::engine
