/*
 * Keeps a record for each voice it started and brings the backend up to date with it once a frame.
 * Start turns a request into volume and pan, hands the clip to the backend and stores what was
 * sent. LateFrame then drops finished and orphaned voices, rereads the owners' settings and sends
 * changes large enough to matter. Listeners form a list of references that may go null, and the
 * last living one is the ear. A backend exists from construction on, the null one at worst, so no
 * method tests for it.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace vh::engine
{
namespace
{
// A sound straight to one side still reaches the other ear a little.
constexpr float kPanStrength = 0.8f;
// Smaller changes than this are not sent to the backend.
constexpr float kChangeThreshold = 1e-3f;

// Pitch and looping are left out because they stay fixed for the life of a voice.
bool Differs(const VoiceParams& a, const VoiceParams& b)
{
    return std::abs(a.volume - b.volume) > kChangeThreshold || std::abs(a.pan - b.pan) > kChangeThreshold;
}
} // namespace

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend, std::string recipeFile)
    : m_Backend(backend ? std::move(backend) : std::make_unique<NullAudioBackend>())
{
    std::string problem;
    if (!m_Backend->Open(problem))
    {
        Log::Info("Audio: no sound device" + (problem.empty() ? std::string() : " (" + problem + ")") +
                  "; the game plays without sound");
        m_Backend = std::make_unique<NullAudioBackend>();
        m_Backend->Open(problem);
        m_FellBack = true;
    }
    else if (const std::string line = m_Backend->Describe(); !line.empty())
        Log::Info(line);
    // Volume and sample rate are dealt with after the fallback, so that they belong to the backend
    // that stays.
    m_Backend->SetMasterVolume(m_Volume);
    if (!recipeFile.empty())
        m_Clips.LoadFile(recipeFile, m_Backend->SampleRate());
}

AudioSystem::~AudioSystem()
{
    // Runs before the members are destroyed, so the clips still exist while the backend stops and
    // closes.
    m_Backend->StopAll();
    m_Backend->Close();
}

std::unique_ptr<AudioSystem> AudioSystem::CreateDefault(bool headless)
{
    if (headless)
        return std::make_unique<AudioSystem>(std::make_unique<NullAudioBackend>());
    return std::make_unique<AudioSystem>(std::make_unique<SdlMixerBackend>());
}

AudioSystem* AudioSystem::Current()
{
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->GetSystem<AudioSystem>() : nullptr;
}

// Unscaled time keeps the backend's clock independent of the game's time scale.
void AudioSystem::BeginFrame(Engine& engine) { m_Backend->Advance(engine.GetTime().unscaledDelta); }

void AudioSystem::LateFrame(Engine&)
{
    for (auto it = m_Voices.begin(); it != m_Voices.end();)
    {
        Voice& voice = *it;
        if (!m_Backend->IsPlaying(voice.id))
        {
            it = m_Voices.erase(it);
            continue;
        }
        // hadOwner tells a voice whose owner is gone from one that never had an owner and must
        // play on.
        if (voice.hadOwner && !voice.owner)
        {
            m_Backend->Stop(voice.id);
            it = m_Voices.erase(it);
            continue;
        }
        RefreshOwner(voice);
        VoiceParams params = ParamsFor(voice);
        // ParamsFor leaves pitch and looping at their defaults, so the values from the start are
        // carried over.
        params.pitch = voice.sent.pitch;
        params.loop = voice.sent.loop;
        // Compared with what was last sent, not with the previous frame, so a slow fade adds up
        // until it passes the threshold.
        if (Differs(params, voice.sent))
        {
            m_Backend->Update(voice.id, params);
            voice.sent = params;
        }
        ++it;
    }
}

void AudioSystem::SetVolume(float volume)
{
    // std::clamp would let NaN through; NaN keeps the old volume instead.
    m_Volume = std::isnan(volume) ? m_Volume : std::clamp(volume, 0.f, 1.f);
    m_Backend->SetMasterVolume(m_Volume);
}

void AudioSystem::SetPaused(bool paused) { m_Backend->SetPaused(paused); }

VoiceId AudioSystem::Start(const SoundRequest& request)
{
    if (!request.clip)
        return kNoVoice;
    Voice voice;
    voice.owner = Ref<AudioSource>(request.owner);
    voice.hadOwner = request.owner != nullptr;
    voice.volume = request.volume;
    voice.spatial = request.spatial;
    voice.position = request.position;
    voice.minDistance = request.minDistance;
    voice.maxDistance = request.maxDistance;
    // Replaces the request's placement with the owner's, which the earshot test below relies on.
    RefreshOwner(voice);

    // A one-off 60 m away with a maxDistance of 50 is not started at all. A loop starts even when
    // silent, since the listener may come closer later.
    if (voice.spatial && !request.loop)
    {
        const AudioListener* listener = Listener();
        const Vector3 ear = listener ? listener->GetTransform().Position() : Vector3(0.f);
        if (glm::length(voice.position - ear) > voice.maxDistance)
            return kNoVoice;
    }

    VoiceParams params = ParamsFor(voice);
    params.pitch = std::isnan(request.pitch) ? 1.f : std::clamp(request.pitch, 0.1f, 4.f);
    params.loop = request.loop;
    voice.id = m_Backend->Play(*request.clip, params);
    if (voice.id == kNoVoice)
        return kNoVoice;
    voice.sent = params;
    // Recorded once the backend has accepted the sound, so the list holds no voice without an id.
    m_Voices.push_back(voice);
    if (!request.owner && !request.loop)
    {
        if (m_RecentOneShots.size() == kRecentOneShots)
            m_RecentOneShots.pop_front();
        m_RecentOneShots.push_back({request.clip->Name(), request.volume, request.spatial, request.position});
    }
    return voice.id;
}

void AudioSystem::Stop(VoiceId voice)
{
    if (voice == kNoVoice)
        return;
    m_Backend->Stop(voice);
    std::erase_if(m_Voices, [voice](const Voice& v) { return v.id == voice; });
}

bool AudioSystem::IsPlaying(VoiceId voice) const { return voice != kNoVoice && m_Backend->IsPlaying(voice); }

void AudioSystem::StopAllOf(const AudioSource& owner)
{
    // The predicate stops the voices it selects, so sound and record go together.
    std::erase_if(m_Voices, [&](const Voice& v) {
        if (v.owner.Get() != &owner)
            return false;
        m_Backend->Stop(v.id);
        return true;
    });
}

void AudioSystem::AddListener(AudioListener& listener)
{
    // Removing first prevents duplicates and moves a listener that is enabled again to the end.
    RemoveListener(listener);
    m_Listeners.emplace_back(&listener);
}

void AudioSystem::RemoveListener(AudioListener& listener)
{
    // Entries whose listener no longer exists are swept out on the way.
    std::erase_if(m_Listeners, [&](const Ref<AudioListener>& l) { return !l || l.Get() == &listener; });
}

AudioListener* AudioSystem::Listener() const
{
    // With A and then B enabled, B listens; once B is removed, A takes over again.
    for (auto it = m_Listeners.rbegin(); it != m_Listeners.rend(); ++it)
        if (AudioListener* listener = it->Get())
            return listener;
    return nullptr;
}

float AudioSystem::Attenuation(float distance, float minDistance, float maxDistance)
{
    if (distance <= minDistance)
        return 1.f;
    if (distance >= maxDistance)
        return 0.f;
    // The tests above leave minDistance < distance < maxDistance, so the divisor is positive. With
    // 1 and 50, a distance of 25.5 gives 0.5.
    return (maxDistance - distance) / (maxDistance - minDistance);
}

VoiceParams AudioSystem::Spatialise(const Vector3& position, float minDistance, float maxDistance,
                                    const Vector3& listenerPosition, const Quaternion& listenerRotation)
{
    const Vector3 offset = position - listenerPosition;
    VoiceParams params;
    params.volume = Attenuation(glm::length(offset), minDistance, maxDistance);
    // The inverse rotation expresses the offset in the listener's own axes, where x is sideways.
    // Height is ignored for the pan: x 3 and z 4 give 0.8 * 3 / 5 = 0.48. Straight above or below
    // there is no side, and the check avoids dividing by almost zero.
    const Vector3 local = glm::inverse(listenerRotation) * offset;
    const float horizontal = std::sqrt(local.x * local.x + local.z * local.z);
    params.pan = horizontal > 1e-4f ? kPanStrength * local.x / horizontal : 0.f;
    return params;
}

void AudioSystem::RefreshOwner(Voice& voice) const
{
    const AudioSource* owner = voice.owner.Get();
    // A voice without an owner keeps the placement of its request.
    if (!owner)
        return;
    voice.spatial = owner->m_Spatial;
    voice.minDistance = owner->m_MinDistance;
    voice.maxDistance = owner->m_MaxDistance;
    voice.position = owner->GetTransform().Position();
}

VoiceParams AudioSystem::ParamsFor(const Voice& voice) const
{
    VoiceParams params;
    float volume = voice.volume;
    if (const AudioSource* owner = voice.owner.Get())
        volume *= owner->m_Volume;
    if (voice.spatial)
    {
        const AudioListener* listener = Listener();
        // Asked for every spatial voice in every frame, so the flag limits the message to one per
        // system.
        if (!listener && !m_ReportedNoListener)
        {
            m_ReportedNoListener = true;
            Log::Info("Audio: no AudioListener is enabled; sounds in the world are heard from its origin");
        }
        const VoiceParams placed =
            Spatialise(voice.position, voice.minDistance, voice.maxDistance,
                       listener ? listener->GetTransform().Position() : Vector3(0.f),
                       listener ? listener->GetTransform().Rotation() : Quaternion(1.f, 0.f, 0.f, 0.f));
        volume *= placed.volume;
        params.pan = placed.pan;
    }
    params.volume = std::isnan(volume) ? 0.f : std::clamp(volume, 0.f, 1.f);
    return params;
}

} // namespace vh::engine
