/*
 * Enters the two audio component types in the shared component registry; the strings are keys,
 * independent of the class names.
 */
#include "engine/audio/AudioRegistration.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"

namespace vh::engine
{

void RegisterAudioComponents()
{
    ComponentRegistry& registry = ComponentRegistry::Instance();
    registry.Register<AudioSource>("AudioSource");
    registry.Register<AudioListener>("AudioListener");
}

} // namespace vh::engine
