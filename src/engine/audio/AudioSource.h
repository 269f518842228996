#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/core/Component.h"

#include <string>

namespace vh::engine
{

// Plays clips from its object. A spatial source is heard from the object's position: full volume within
// m_MinDistance, fading linearly to silence at m_MaxDistance, panned towards the listener's side. Volume,
// position and distances may change while it plays; pitch and looping apply from the next Play.
class AudioSource : public Component
{
public:
    std::string m_Clip;   // name of a clip of content/audio.json
    float m_Volume = 1.f; // 0..1
    float m_Pitch = 1.f;  // playback speed, 0.1..4
    bool m_Loop = false;
    bool m_Spatial = false;     // 3D: heard from the object; otherwise the same everywhere
    bool m_PlayOnAwake = false; // plays m_Clip whenever the source becomes enabled
    float m_MinDistance = 1.f;  // m
    float m_MaxDistance = 50.f; // m

    AudioSource() = default;
    // A copy has the settings, not the sounds.
    AudioSource(const AudioSource& other);

    void Configure(const Config& config) override;
    void OnEnable() override;
    void OnDisable() override;

    // Starts m_Clip from its beginning, replacing what Play started before.
    void Play();
    // Stops everything this source plays, one-shots included.
    void Stop();
    // Another clip over whatever plays, at m_Volume × volumeScale; it does not count for IsPlaying.
    void PlayOneShot(const std::string& clip, float volumeScale = 1.f);
    // True while the sound of Play is heard (a loop until stopped).
    bool IsPlaying() const;

    // Moves m_Volume in a straight line to `volume` over `seconds` of game time (at once for 0 s), replacing
    // a fade under way. A fade to 0 with `stopAtZero` stops the sound when it gets there; a fade above 0
    // plays m_Clip first when nothing plays.
    void FadeTo(float volume, float seconds, bool stopAtZero = false);
    bool IsFading() const { return IsRunning(m_Fade); }
    float FadeTarget() const { return m_FadeTarget; }

private:
    void WarnInactive();
    Routine C_Fade(float from, float to, float seconds, bool stopAtZero);

    RoutineHandle m_Fade;
    float m_FadeTarget = 1.f;

    VoiceId m_Voice = kNoVoice;
    bool m_WarnedInactive = false;
};

} // namespace vh::engine
