/*
 * Mixes voices on SDL_mixer channels and hides channel reuse behind voice ids. Play picks an idle
 * channel, gets a stereo chunk resampled for the wanted pitch from a per-clip cache, and returns
 * an id made of the channel and its generation count. Later calls go through ChannelOf, which
 * rejects ids whose channel has since been given to another voice. Open must succeed before
 * anything sounds; Close empties the generation list, so older ids stop matching.
 */
#include "engine/audio/SdlMixerBackend.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/NumberText.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>

namespace vh::engine
{
namespace
{

// A voice id holds the channel in its low 8 bits and the channel's generation in the 24 bits
// above. With at most 255 voices the channels run from 0 to 254.
constexpr std::uint32_t kChannelBits = 8;
constexpr std::uint32_t kChannelMask = (1u << kChannelBits) - 1;
constexpr int kMaxVoices = static_cast<int>(kChannelMask);

// Rounds the pitch to hundredths so that nearly equal pitches share one chunk: 1.256 becomes 126.
// The clamp bounds keys to 10..400, so the resampling step in ChunkFor is never zero.
int PitchKey(float pitch) { return static_cast<int>(std::lround(std::clamp(pitch, 0.1f, 4.f) * 100.f)); }

} // namespace

SdlMixerBackend::~SdlMixerBackend() { Close(); }

bool SdlMixerBackend::Open(std::string& problem)
{
    if (m_Open)
        return true;
    // Override priority makes the hint win over the SDL_AUDIODRIVER environment variable.
    if (!m_Driver.empty())
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, m_Driver.c_str(), SDL_HINT_OVERRIDE);
    std::string deviceProblem;
    if (OpenMixer(deviceProblem))
        return true;
    // The fallback below would only try the same driver again.
    if (m_Driver == "dummy")
    {
        problem = deviceProblem;
        return false;
    }
    // No device: the dummy driver mixes into nothing, so the game behaves exactly as with sound.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    std::string dummyProblem;
    if (OpenMixer(dummyProblem))
    {
        // The device's own error is kept for Describe; the caller sees success and problem stays
        // untouched.
        m_NoDeviceReason = deviceProblem;
        return true;
    }
    problem = deviceProblem + "; the dummy driver: " + dummyProblem;
    return false;
}

// Each failure path undoes the steps that had succeeded, in reverse order, so that Open can call
// this again with another driver.
bool SdlMixerBackend::OpenMixer(std::string& problem)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        problem = SDL_GetError();
        return false;
    }
    // Only the frequency may differ from the request; SDL converts the format and channel count
    // itself. ChunkFor depends on this, as it writes raw 16-bit stereo frames.
    if (Mix_OpenAudioDevice(m_Frequency, AUDIO_S16SYS, 2, m_ChunkSize, nullptr, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) != 0)
    {
        problem = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&frequency, &format, &channels) || format != AUDIO_S16SYS || channels != 2)
    {
        problem = "the mixer did not open in 16-bit stereo";
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    m_OutputRate = frequency;
    const int voices = std::clamp(m_Voices, 1, kMaxVoices);
    Mix_AllocateChannels(voices);
    // One entry per channel, so the size of this list also serves as the channel count elsewhere.
    // Zero means the channel has not started a voice since opening.
    m_Generation.assign(static_cast<std::size_t>(voices), 0);
    const char* driver = SDL_GetCurrentAudioDriver();
    m_DriverName = driver ? driver : "";
    m_Open = true;
    return true;
}

std::string SdlMixerBackend::Describe() const
{
    if (!m_Open)
        return {};
    // Both tests are needed: a dummy driver chosen through m_Driver leaves no reason behind and is
    // described like any other driver.
    if (OnDummyDriver() && !m_NoDeviceReason.empty())
        return "Audio: no sound device (" + m_NoDeviceReason + "); sounds are mixed silently";
    return "Audio: SDL mixer on the " + m_DriverName + " driver at " + NumberText::Whole(m_OutputRate) + " Hz";
}

void SdlMixerBackend::Close()
{
    if (!m_Open)
        return;
    // Channels are halted before their chunks are freed, and the chunks are freed while the mixer
    // is still open.
    Mix_HaltChannel(-1);
    FreeChunks();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_Open = false;
    m_DriverName.clear();
    m_Generation.clear();
}

void SdlMixerBackend::FreeChunks()
{
    // A chunk made by Mix_QuickLoad_RAW only points at its samples, which Variant::frames owns.
    // Mix_FreeChunk releases the chunk alone; clearing the map afterwards releases the samples.
    for (auto& [id, variants] : m_Chunks)
        for (auto& variant : variants)
            Mix_FreeChunk(variant->chunk);
    m_Chunks.clear();
}

bool SdlMixerBackend::ChunkPlaying(const Mix_Chunk* chunk) const
{
    // Mix_GetChunk keeps returning the last chunk of a channel that has finished, so Mix_Playing
    // has to be asked first.
    for (std::size_t c = 0; c < m_Generation.size(); ++c)
        if (Mix_Playing(static_cast<int>(c)) && Mix_GetChunk(static_cast<int>(c)) == chunk)
            return true;
    return false;
}

// Returns the cached chunk for this clip and pitch, or resamples one. The clip must have samples,
// since the index limits below subtract one from the size; Play turns empty clips away beforehand.
Mix_Chunk* SdlMixerBackend::ChunkFor(const AudioClip& clip, int pitchKey)
{
    auto& variants = m_Chunks[clip.Id()];
    for (auto& variant : variants)
        if (variant->pitchKey == pitchKey)
        {
            variant->lastUse = ++m_UseCounter;
            return variant->chunk;
        }

    // Makes room by dropping the least recently used variant that no channel is playing, because
    // Mix_FreeChunk would cut off a sound in progress. If all of them are playing, none is dropped
    // and the list grows past the limit. A limit of 0 counts as 1.
    if (variants.size() >= std::max<std::size_t>(m_PitchVariants, 1))
    {
        auto oldest = variants.end();
        for (auto it = variants.begin(); it != variants.end(); ++it)
            if (!ChunkPlaying((*it)->chunk) && (oldest == variants.end() || (*it)->lastUse < (*oldest)->lastUse))
                oldest = it;
        if (oldest != variants.end())
        {
            Mix_FreeChunk((*oldest)->chunk);
            variants.erase(oldest);
        }
    }

    // Playing faster is reading the clip with a larger step (linear interpolation between samples).
    const std::vector<std::int16_t>& source = clip.Samples();
    const double step = pitchKey / 100.0;
    // 1000 samples at key 200 give a step of 2 and 500 frames; a very short clip still yields one
    // frame.
    const auto length = std::max<std::size_t>(1, static_cast<std::size_t>(static_cast<double>(source.size()) / step));
    auto variant = std::make_unique<Variant>();
    variant->pitchKey = pitchKey;
    variant->frames.resize(length * 2);
    for (std::size_t i = 0; i < length; ++i)
    {
        // At key 150, frame 3 reads position 4.5, halfway between samples 4 and 5. At the end both
        // indices are held to the last sample.
        const double at = static_cast<double>(i) * step;
        const auto i0 = std::min(static_cast<std::size_t>(at), source.size() - 1);
        const auto i1 = std::min(i0 + 1, source.size() - 1);
        const double frac = at - static_cast<double>(i0);
        const auto s = static_cast<std::int16_t>(std::lround(source[i0] + (source[i1] - source[i0]) * frac));
        variant->frames[2 * i] = s;
        variant->frames[2 * i + 1] = s;
    }
    // The mixer reads straight from frames without copying, so that buffer must neither be resized
    // nor freed while the chunk exists.
    variant->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(variant->frames.data()),
                                       static_cast<Uint32>(variant->frames.size() * sizeof(std::int16_t)));
    if (!variant->chunk)
        return nullptr;
    variant->lastUse = ++m_UseCounter;
    variants.push_back(std::move(variant));
    return variants.back()->chunk;
}

VoiceId SdlMixerBackend::Play(const AudioClip& clip, const VoiceParams& params)
{
    if (!m_Open || clip.SampleCount() == 0)
        return kNoVoice;
    int channel = -1;
    // Takes the lowest idle channel. When every channel is busy the new sound is refused; no
    // playing voice is cut short for it.
    for (std::size_t c = 0; c < m_Generation.size() && channel < 0; ++c)
        if (!Mix_Playing(static_cast<int>(c)))
            channel = static_cast<int>(c);
    if (channel < 0)
        return kNoVoice;
    Mix_Chunk* chunk = ChunkFor(clip, PitchKey(params.pitch));
    if (!chunk)
        return kNoVoice;
    // Set before the start so that the first mixed buffer already has this volume and pan.
    Apply(channel, params);
    if (Mix_PlayChannel(channel, chunk, params.loop ? -1 : 0) < 0)
        return kNoVoice;
    std::uint32_t& generation = m_Generation[static_cast<std::size_t>(channel)];
    // Channel 3's first voice gets id (1 << 8) | 3 = 259 and its next one 515, after which 259 no
    // longer matches. The count wraps within 24 bits and skips 0, the mark of an unused channel.
    generation = (generation + 1) & (0xFFFFFFFFu >> kChannelBits);
    if (generation == 0)
        generation = 1;
    return (generation << kChannelBits) | static_cast<std::uint32_t>(channel);
}

// Reverses the packing done in Play and gives -1 for an id that is outdated or out of range. A
// voice that has ended still maps to its channel until that channel is reused.
int SdlMixerBackend::ChannelOf(VoiceId voice) const
{
    const std::uint32_t channel = voice & kChannelMask;
    if (voice == kNoVoice || channel >= m_Generation.size() || m_Generation[channel] != voice >> kChannelBits)
        return -1;
    return static_cast<int>(channel);
}

void SdlMixerBackend::Apply(int channel, const VoiceParams& params)
{
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(params.volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
    // The ear away from the sound hears it less; the near ear keeps full level.
    const auto left = static_cast<Uint8>(std::lround(255.f * std::clamp(1.f - params.pan, 0.f, 1.f)));
    // A pan of 0.5 gives left 128 and right 255, since 1.5 is clamped to 1; a pan of -1 silences
    // the right side.
    const auto right = static_cast<Uint8>(std::lround(255.f * std::clamp(1.f + params.pan, 0.f, 1.f)));
    Mix_SetPanning(channel, left, right);
}

void SdlMixerBackend::Update(VoiceId voice, const VoiceParams& params)
{
    if (const int channel = ChannelOf(voice); channel >= 0 && Mix_Playing(channel))
        Apply(channel, params);
}

void SdlMixerBackend::Stop(VoiceId voice)
{
    if (const int channel = ChannelOf(voice); channel >= 0)
        Mix_HaltChannel(channel);
}

void SdlMixerBackend::StopAll()
{
    if (m_Open)
        Mix_HaltChannel(-1);
}

bool SdlMixerBackend::IsPlaying(VoiceId voice) const
{
    const int channel = ChannelOf(voice);
    // A match alone does not mean sound, as the id outlives its playback. SDL_mixer counts a
    // paused channel as playing, so pausing does not end a voice.
    return channel >= 0 && Mix_Playing(channel);
}

void SdlMixerBackend::SetMasterVolume(float volume)
{
    // The level goes straight to the mixer, so one given while closed is not remembered for a
    // later Open.
    if (m_Open)
        Mix_MasterVolume(static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
}

void SdlMixerBackend::SetPaused(bool paused)
{
    if (!m_Open)
        return;
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

} // namespace vh::engine
