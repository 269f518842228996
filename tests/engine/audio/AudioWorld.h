#pragma once

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioRegistration.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "support/TestWorld.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace vh::test
{

// A TestWorld with an audio system on the null backend and a few plain clips, named by their length:
// "half" lasts 0.5 s, "second" 1 s. Without content recipes, so tests see only their own clips.
class AudioWorld : public TestWorld
{
public:
    AudioWorld()
    {
        engine::RegisterAudioComponents();
        auto backend = std::make_unique<engine::NullAudioBackend>();
        m_Null = backend.get();
        m_Audio = GetEngine().AddSystem(std::make_unique<engine::AudioSystem>(std::move(backend), ""));
        AddClip("half", 0.5f);
        AddClip("second", 1.f);
    }

    engine::AudioSystem& Audio() { return *m_Audio; }
    engine::NullAudioBackend& Null() { return *m_Null; }

    void AddClip(const std::string& name, float seconds)
    {
        const int rate = 1000;
        m_Audio->Clips().Add(
            engine::AudioClip(name, rate, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * rate), 1000)));
    }

    engine::AudioListener* AddListener(const engine::Vector3& position = engine::Vector3(0.f),
                                       const engine::Vector3& euler = engine::Vector3(0.f))
    {
        engine::GameObject* camera = Create("Camera");
        camera->GetTransform().SetPosition(position);
        camera->GetTransform().SetEulerAngles(euler);
        return camera->AddComponent<engine::AudioListener>();
    }

    engine::AudioSource* AddSource(const std::string& clip, const engine::Vector3& position = engine::Vector3(0.f))
    {
        engine::GameObject* object = Create("Speaker");
        object->GetTransform().SetPosition(position);
        auto* source = object->AddComponent<engine::AudioSource>();
        source->m_Clip = clip;
        return source;
    }

    // The parameters the backend currently plays the last started sound with; nullptr once it ended.
    const engine::VoiceParams* LastVoice() const
    {
        const auto* played = m_Null->LastPlay();
        return played ? m_Null->Current(played->voice) : nullptr;
    }

    bool LoggedContaining(const std::string& part)
    {
        const auto lines = Log().Lines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const engine::LogLine& l) { return l.text.find(part) != std::string::npos; });
    }

private:
    engine::AudioSystem* m_Audio = nullptr;
    engine::NullAudioBackend* m_Null = nullptr;
};

} // namespace vh::test
