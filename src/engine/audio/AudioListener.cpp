/*
 * Hands listener registration, application pause and the global volume over to the current
 * AudioSystem; it holds no state of its own.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

namespace vh::engine
{

void AudioListener::OnEnable()
{
    // Adding puts this listener at the end of the system's list, which is searched from the back.
    if (AudioSystem* system = AudioSystem::Current())
        system->AddListener(*this);
}

void AudioListener::OnDisable()
{
    if (AudioSystem* system = AudioSystem::Current())
        system->RemoveListener(*this);
}

void AudioListener::OnApplicationPause(bool paused)
{
    if (AudioSystem* system = AudioSystem::Current())
        system->SetPaused(paused);
}

void AudioListener::SetVolume(float volume)
{
    if (AudioSystem* system = AudioSystem::Current())
        system->SetVolume(volume);
}

float AudioListener::Volume()
{
    const AudioSystem* system = AudioSystem::Current();
    return system ? system->Volume() : 1.f;
}

} // namespace vh::engine
