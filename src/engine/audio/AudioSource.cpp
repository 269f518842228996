/*
 * Turns component settings and calls into voices of the current AudioSystem. Play keeps the id of
 * its voice in m_Voice, while one-shots drop theirs and are ended through their owner. The
 * requests carry no position, distances or m_Volume: the system reads those from the owner while
 * the voice lives. A fade therefore only has to change m_Volume frame by frame.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace vh::engine
{

// m_Voice and the fade stay at their defaults, since two sources sharing a voice id would stop
// each other's sound. A new setting has to be added to this list by hand.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other), m_Clip(other.m_Clip), m_Volume(other.m_Volume), m_Pitch(other.m_Pitch), m_Loop(other.m_Loop),
      m_Spatial(other.m_Spatial), m_PlayOnAwake(other.m_PlayOnAwake), m_MinDistance(other.m_MinDistance),
      m_MaxDistance(other.m_MaxDistance)
{
}

void AudioSource::Configure(const Config& config)
{
    config.Read("m_Clip", m_Clip);
    // Written as "not inside the range" so that NaN is refused too.
    if (config.Read("m_Volume", m_Volume) && !(m_Volume >= 0.f && m_Volume <= 1.f))
        config.Fail("m_Volume", "expected 0..1");
    if (config.Read("m_Pitch", m_Pitch) && !(m_Pitch >= 0.1f && m_Pitch <= 4.f))
        config.Fail("m_Pitch", "expected 0.1..4");
    config.Read("m_Loop", m_Loop);
    config.Read("m_Spatial", m_Spatial);
    config.Read("m_PlayOnAwake", m_PlayOnAwake);
    const bool minRead = config.Read("m_MinDistance", m_MinDistance);
    const bool maxRead = config.Read("m_MaxDistance", m_MaxDistance);
    // Either distance alone is checked against the value the other already has: m_MinDistance 60
    // with the default maximum of 50 fails.
    if (minRead && !(m_MinDistance >= 0.f))
        config.Fail("m_MinDistance", "expected 0 or more metres");
    else if ((minRead || maxRead) && !(m_MaxDistance > m_MinDistance))
        config.Fail("m_MaxDistance", "expected more metres than m_MinDistance");
}

void AudioSource::OnEnable()
{
    if (m_PlayOnAwake)
        Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Play()
{
    AudioSystem* system = AudioSystem::Current();
    if (!system)
        return;
    if (!IsActiveAndEnabled())
    {
        WarnInactive();
        return;
    }
    // Ends the voice of the previous Play and leaves one-shots sounding.
    system->Stop(m_Voice);
    SoundRequest request;
    request.clip = system->Clips().Get(m_Clip);
    request.pitch = m_Pitch;
    request.loop = m_Loop;
    // The request's volume stays 1, because the system multiplies in the owner's m_Volume.
    request.owner = this;
    m_Voice = system->Start(request);
}

void AudioSource::Stop()
{
    if (AudioSystem* system = AudioSystem::Current())
        system->StopAllOf(*this);
    m_Voice = kNoVoice;
}

void AudioSource::FadeTo(float volume, float seconds, bool stopAtZero)
{
    // Two fades at once would both write m_Volume.
    StopRoutine(m_Fade);
    m_FadeTarget = std::isnan(volume) ? 0.f : std::clamp(volume, 0.f, 1.f);
    if (m_FadeTarget > 0.f && !IsPlaying() && IsActiveAndEnabled())
    {
        // Never starts above the target: with m_Volume 1 and a target of 0.3 the clip begins at
        // 0.3.
        m_Volume = std::min(m_Volume, m_FadeTarget);
        Play();
    }
    // Also taken for negative or NaN seconds, which C_Fade could not divide by sensibly.
    if (!(seconds > 0.f) || !IsActiveAndEnabled())
    {
        m_Volume = m_FadeTarget;
        if (stopAtZero && m_FadeTarget == 0.f)
            Stop();
        return;
    }
    m_Fade = StartRoutine(C_Fade(m_Volume, m_FadeTarget, seconds, stopAtZero));
}

Routine AudioSource::C_Fade(float from, float to, float seconds, bool stopAtZero)
{
    const float start = Time::Now();
    while (true)
    {
        co_await NextFrame();
        // Measured from the start time, so uneven frames do not add up to an error: 1 to 0 over 2
        // s gives 0.75 after 0.5 s.
        const float t = std::clamp((Time::Now() - start) / seconds, 0.f, 1.f);
        m_Volume = from + (to - from) * t;
        if (t >= 1.f)
            break;
    }
    m_Volume = to;
    if (stopAtZero && to == 0.f)
        Stop();
}

void AudioSource::PlayOneShot(const std::string& clip, float volumeScale)
{
    AudioSystem* system = AudioSystem::Current();
    if (!system)
        return;
    if (!IsActiveAndEnabled())
    {
        WarnInactive();
        return;
    }
    SoundRequest request;
    request.clip = system->Clips().Get(clip);
    request.volume = volumeScale;
    request.pitch = m_Pitch;
    request.owner = this;
    system->Start(request);
}

bool AudioSource::IsPlaying() const
{
    const AudioSystem* system = AudioSystem::Current();
    return system && system->IsPlaying(m_Voice);
}

void AudioSource::WarnInactive()
{
    if (m_WarnedInactive)
        return;
    m_WarnedInactive = true;
    Log::Warning("AudioSource on '" + GetGameObject().Path() + "' cannot play while it is disabled or inactive");
}

} // namespace vh::engine
