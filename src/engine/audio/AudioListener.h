#pragma once

#include "engine/core/Component.h"

namespace vh::engine
{

// The ears of the game, carried by the camera: spatial sounds are attenuated and panned from its position
// and facing. When several are enabled, the one enabled last listens. Also the door to the global volume.
class AudioListener : public Component
{
public:
    void OnEnable() override;
    void OnDisable() override;
    // The application going to the background pauses every sound; coming back resumes them.
    void OnApplicationPause(bool paused) override;

    // 0 silent .. 1 full, for every sound at once (the sound setting drives it). Without an audio system
    // the volume reads 1 and setting it does nothing.
    static void SetVolume(float volume);
    static float Volume();
};

} // namespace vh::engine
