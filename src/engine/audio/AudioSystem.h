#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClips.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace vh::engine
{

class AudioListener;
class AudioSource;

// What to play: a clip heard everywhere alike (2D) or from a point (3D: louder near the listener, panned
// towards its side). A sound with an owner follows the owner's position and volume while it plays.
struct SoundRequest
{
    const AudioClip* clip = nullptr;
    float volume = 1.f;
    float pitch = 1.f;
    bool loop = false;
    bool spatial = false;
    Vector3 position{0.f};
    float minDistance = 1.f;  // m: full volume within
    float maxDistance = 50.f; // m: silent beyond
    AudioSource* owner = nullptr;
};

// The game's sound: the clips, the backend that plays them, the global volume, and the voices that follow
// their sources and the listener. Global volume lives here; game code sets it through AudioListener.
class AudioSystem : public EngineSystem
{
public:
    // Near and far distances of Audio::PlayClipAtPoint, m.
    float m_DefaultMinDistance = 1.f;
    float m_DefaultMaxDistance = 50.f;

    // Opens `backend` and synthesises the clips of `recipeFile` (content folder) at its rate. When the
    // backend cannot open, one info line says so and the game goes on silently on a null backend.
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend, std::string recipeFile = "audio.json");
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The null backend for headless runs, the device's mixer otherwise.
    static std::unique_ptr<AudioSystem> CreateDefault(bool headless);
    // The running engine's audio system, if it has one.
    static AudioSystem* Current();

    void BeginFrame(Engine& engine) override;
    void LateFrame(Engine& engine) override;

    AudioBackend& Backend() { return *m_Backend; }
    // True when the backend asked for could not open and the null backend stands in.
    bool FellBack() const { return m_FellBack; }
    AudioClips& Clips() { return m_Clips; }
    const AudioClips& Clips() const { return m_Clips; }

    // 0 silent .. 1 full; applies at once to every sound, playing or not. Out-of-range values are clamped.
    void SetVolume(float volume);
    float Volume() const { return m_Volume; }
    void SetPaused(bool paused);

    // kNoVoice when nothing starts: no clip, no free voice, or a one-off sound that starts out of earshot.
    VoiceId Start(const SoundRequest& request);
    void Stop(VoiceId voice);
    bool IsPlaying(VoiceId voice) const;
    void StopAllOf(const AudioSource& owner);

    void AddListener(AudioListener& listener);
    void RemoveListener(AudioListener& listener);
    // The listener enabled last; nullptr when none is.
    AudioListener* Listener() const;

    // The one-off sounds without a source that started last, oldest first (at most kRecentOneShots): what the
    // console's `print sounds` shows.
    struct StartedOneShot
    {
        std::string clip;
        float volume = 1.f;
        bool spatial = false;
        Vector3 position{0.f};
    };
    static constexpr std::size_t kRecentOneShots = 32;
    const std::deque<StartedOneShot>& RecentOneShots() const { return m_RecentOneShots; }

    // Linear fade from full volume at `minDistance` to silence at `maxDistance`.
    static float Attenuation(float distance, float minDistance, float maxDistance);
    // Volume factor and pan of a sound at `position` for a listener at `listenerPosition` facing by
    // `listenerRotation`.
    static VoiceParams Spatialise(const Vector3& position, float minDistance, float maxDistance,
                                  const Vector3& listenerPosition, const Quaternion& listenerRotation);

private:
    struct Voice
    {
        VoiceId id = kNoVoice;
        Ref<AudioSource> owner;
        bool hadOwner = false;
        float volume = 1.f; // the request's volume (for an owner's sound: the one-shot scale)
        bool spatial = false;
        Vector3 position{0.f};
        float minDistance = 1.f;
        float maxDistance = 50.f;
        VoiceParams sent;
    };

    VoiceParams ParamsFor(const Voice& voice) const;
    void RefreshOwner(Voice& voice) const;

    AudioClips m_Clips;
    std::unique_ptr<AudioBackend> m_Backend;
    std::vector<Voice> m_Voices;
    std::deque<StartedOneShot> m_RecentOneShots;
    std::vector<Ref<AudioListener>> m_Listeners;
    float m_Volume = 1.f;
    bool m_FellBack = false;
    mutable bool m_ReportedNoListener = false;
};

} // namespace vh::engine
