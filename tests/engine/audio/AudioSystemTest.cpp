/*
 * Checks the parts of audio that lie outside a single source: one-shots placed in the world or
 * played flat, the choice of listener, the global volume, log messages, pausing and the fallback
 * when no device opens. The static Audio and AudioListener calls act on the audio system of the
 * test's current world, so the world has to exist before they are made. Results are read from the
 * null backend's record of plays and from the captured log. AbsentDevice stands for hardware that
 * cannot be opened and counts the plays that reach it.
 */
#include "AudioWorld.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClips.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

using namespace vh::engine;
using vh::test::AudioWorld;
using vh::test::TestWorld;

TEST(AudioSystemTest, OneShotAtAPointFadesWithDistance)
{
    struct Case
    {
        float distance;
        float volume;
    };
    // Default near 1 m, far 50 m.
    const Case cases[] = {{0.f, 1.f}, {0.5f, 1.f}, {1.f, 1.f}, {25.5f, 0.5f}, {49.f, 1.f / 49.f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.distance);
        AudioWorld world;
        world.AddListener(Vector3(3.f, 1.f, 2.f));
        ASSERT_TRUE(Audio::PlayClipAtPoint("half", Vector3(3.f, 1.f, 2.f + c.distance), 0.8f));
        // Full volume up to 1 m, then a straight line to zero at 50 m: at 25.5 m it is (50 - 25.5)
        // / 49 = 0.5. The 0.8 given to the call multiplies that.
        EXPECT_NEAR(world.Null().LastPlay()->params.volume, 0.8f * c.volume, 1e-5f);
    }
}

TEST(AudioSystemTest, OneShotOutOfEarshotIsNotStarted)
{
    AudioWorld world;
    world.AddListener();
    EXPECT_FALSE(Audio::PlayClipAtPoint("half", Vector3(0.f, 0.f, 60.f)));
    EXPECT_TRUE(world.Null().Plays().empty());
}

TEST(AudioSystemTest, PanFollowsTheListenersFacing)
{
    struct Case
    {
        const char* name;
        Vector3 listenerEuler;
        Vector3 offset;
        float pan;
    };
    // Pan is 0.8 times the sideways part of the direction to the sound, as the listener faces; a
    // longer distance does not raise it. For (3, 0, 3) that part is 3 / sqrt(18) = 0.707. A yaw of
    // 90 turns the listener towards +x, so +x is then ahead and +z is on the left.
    const Case cases[] = {
        {"right", {0, 0, 0}, {5, 0, 0}, 0.8f},
        {"left", {0, 0, 0}, {-5, 0, 0}, -0.8f},
        {"ahead", {0, 0, 0}, {0, 0, 5}, 0.f},
        {"behind", {0, 0, 0}, {0, 0, -5}, 0.f},
        {"above", {0, 0, 0}, {0, 5, 0}, 0.f},
        {"ahead-right", {0, 0, 0}, {3, 0, 3}, 0.8f * 0.70710678f},
        {"turned right, east is ahead", {0, 90, 0}, {5, 0, 0}, 0.f},
        {"turned right, north is left", {0, 90, 0}, {0, 0, 5}, -0.8f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AudioWorld world;
        world.AddListener(Vector3(10.f, 0.f, 10.f), c.listenerEuler);
        ASSERT_TRUE(Audio::PlayClipAtPoint("half", Vector3(10.f, 0.f, 10.f) + c.offset));
        EXPECT_NEAR(world.Null().LastPlay()->params.pan, c.pan, 1e-4f);
    }
}

TEST(AudioSystemTest, TwoDimensionalOneShotIgnoresTheListener)
{
    AudioWorld world;
    // Far past the 50 m reach of a placed sound, so any use of the distance would show up as
    // silence.
    world.AddListener(Vector3(500.f, 0.f, 0.f));
    ASSERT_TRUE(Audio::PlayOneShot2D("half", 0.6f, 1.2f));
    const auto& played = world.Null().Plays().back();
    EXPECT_FLOAT_EQ(played.params.volume, 0.6f);
    EXPECT_FLOAT_EQ(played.params.pan, 0.f);
    EXPECT_FLOAT_EQ(played.params.pitch, 1.2f);
}

TEST(AudioSystemTest, WithoutAListenerSoundsAreHeardFromTheOriginAndThatIsSaidOnce)
{
    AudioWorld world;
    EXPECT_TRUE(Audio::PlayClipAtPoint("half", Vector3(25.5f, 0.f, 0.f)));
    EXPECT_TRUE(Audio::PlayClipAtPoint("half", Vector3(25.5f, 0.f, 0.f)));
    EXPECT_NEAR(world.Null().LastPlay()->params.volume, 0.5f, 1e-5f);
    EXPECT_EQ(world.Log().Count("Audio: no AudioListener is enabled; sounds in the world are heard from its origin"),
              1);
}

TEST(AudioSystemTest, LastEnabledListenerHears)
{
    AudioWorld world;
    world.AddListener(Vector3(0.f));
    AudioListener* second = world.AddListener(Vector3(100.f, 0.f, 0.f));
    ASSERT_TRUE(Audio::PlayClipAtPoint("half", Vector3(100.f, 0.f, 0.f)));
    EXPECT_FLOAT_EQ(world.Null().LastPlay()->params.volume, 1.f);

    // With the second listener off, the first one at the origin hears again. It is 100 m from the
    // sound, so nothing is started.
    second->SetEnabled(false);
    EXPECT_FALSE(Audio::PlayClipAtPoint("half", Vector3(100.f, 0.f, 0.f)));
}

TEST(AudioSystemTest, GlobalVolumeIsClampedAndAppliesToPlayingSounds)
{
    struct Case
    {
        float set;
        float read;
    };
    const Case cases[] = {{0.f, 0.f}, {0.5f, 0.5f}, {1.f, 1.f}, {-1.f, 0.f}, {2.f, 1.f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.set);
        AudioWorld world;
        AudioSource* source = world.AddSource("half");
        source->m_Loop = true;
        source->Play();
        AudioListener::SetVolume(c.set);
        EXPECT_FLOAT_EQ(AudioListener::Volume(), c.read);
        // The clamped value goes to the backend as its master volume and the voice stays at 1. If
        // it were in both, 0.5 would be heard as 0.25.
        EXPECT_FLOAT_EQ(world.Null().MasterVolume(), c.read);
        world.Step();
        EXPECT_TRUE(source->IsPlaying());
        EXPECT_FLOAT_EQ(world.LastVoice()->volume, 1.f) << "the global volume is not folded into each sound";
    }
}

TEST(AudioSystemTest, GlobalVolumeWithoutAnAudioSystemReadsFull)
{
    TestWorld world;
    // A plain TestWorld has no audio system to hold the volume, so the 0 is dropped and 1 is read
    // back.
    AudioListener::SetVolume(0.f);
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 1.f);
    EXPECT_FALSE(Audio::PlayOneShot2D("half"));
}

TEST(AudioSystemTest, MissingClipIsLoggedOnceAndPlaysNothing)
{
    AudioWorld world;
    AudioSource* source = world.AddSource("thunder");
    source->Play();
    source->Play();
    source->PlayOneShot("thunder");
    EXPECT_FALSE(Audio::PlayOneShot2D("thunder"));
    EXPECT_FALSE(Audio::PlayClipAtPoint("thunder", Vector3(0.f)));
    EXPECT_EQ(AudioClips::Find("thunder"), nullptr);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(world.Null().Plays().empty());
    // Five play requests and a Find for the same missing name leave a single line, so a sound
    // asked for every frame does not flood the log.
    EXPECT_EQ(world.Log().Count("Audio: no clip named 'thunder'; nothing is played"), 1);

    source->m_Clip.clear();
    source->Play();
    source->Play();
    EXPECT_EQ(world.Log().Count("Audio: a sound was asked for without a clip name"), 1);
}

TEST(AudioSystemTest, ApplicationPauseHoldsSoundsUntilResumed)
{
    AudioWorld world;
    world.AddListener();
    AudioSource* source = world.AddSource("half");
    source->Play();
    world.GetEngine().NotifyApplicationPause(true);
    EXPECT_TRUE(world.Null().Paused());
    // Twice the clip's length passes without ending it, because paused time does not count. The
    // whole 0.5 s is still to come after the resume, and 0.6 s see it out.
    world.Advance(1.f);
    EXPECT_TRUE(source->IsPlaying());

    world.GetEngine().NotifyApplicationPause(false);
    world.Advance(0.6f);
    EXPECT_FALSE(source->IsPlaying());
}

namespace
{
// A device that is never there.
class AbsentDevice : public NullAudioBackend
{
public:
    // The count lives in the test and is held by reference, because ownership of the device moves
    // into the AudioSystem.
    explicit AbsentDevice(int& plays) : m_Plays(plays) {}
    std::string_view Name() const override { return "absent"; }
    bool Open(std::string& problem) override
    {
        problem = "no card";
        return false;
    }
    VoiceId Play(const AudioClip& clip, const VoiceParams& params) override
    {
        ++m_Plays;
        return NullAudioBackend::Play(clip, params);
    }

private:
    int& m_Plays;
};
} // namespace

TEST(AudioSystemTest, WithoutADeviceTheGamePlaysSilentlyOnTheNullBackend)
{
    TestWorld world;
    int devicePlays = 0;
    AudioSystem* audio =
        world.GetEngine().AddSystem(std::make_unique<AudioSystem>(std::make_unique<AbsentDevice>(devicePlays), ""));
    EXPECT_TRUE(audio->FellBack());
    EXPECT_EQ(audio->Backend().Name(), "null");
    ASSERT_EQ(world.Log().Lines().size(), 1u);
    EXPECT_TRUE(world.Log().Contains(LogLevel::Info, "Audio: no sound device (no card); the game plays without sound"));

    audio->Clips().Add(AudioClip("beep", 1000, std::vector<std::int16_t>(100, 500)));
    // The fallback is a working backend, so the call reports success although nothing is heard.
    // The count below shows that the device that failed to open was not asked to play.
    EXPECT_TRUE(Audio::PlayOneShot2D("beep"));
    world.Step(3);
    EXPECT_EQ(devicePlays, 0);
}
