/*
 * Starts one-off sounds by filling a SoundRequest and handing it to the current AudioSystem, which
 * is looked up on each call.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/AudioSystem.h"

namespace vh::engine
{

AudioSystem* Audio::System() { return AudioSystem::Current(); }

bool Audio::PlayClipAtPoint(const std::string& clip, const Vector3& position, float volume, float pitch)
{
    AudioSystem* system = System();
    if (!system)
        return false;
    SoundRequest request;
    // An unknown name gives a null clip here, which Get logs the first time.
    request.clip = system->Clips().Get(clip);
    request.volume = volume;
    request.pitch = pitch;
    request.spatial = true;
    request.position = position;
    request.minDistance = system->m_DefaultMinDistance;
    request.maxDistance = system->m_DefaultMaxDistance;
    return system->Start(request) != kNoVoice;
}

bool Audio::PlayOneShot2D(const std::string& clip, float volume, float pitch)
{
    AudioSystem* system = System();
    if (!system)
        return false;
    // Spatial stays at its default, and no position or distances are given.
    SoundRequest request;
    request.clip = system->Clips().Get(clip);
    request.volume = volume;
    request.pitch = pitch;
    return system->Start(request) != kNoVoice;
}

} // namespace vh::engine
