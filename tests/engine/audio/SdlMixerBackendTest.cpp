/*
 * Plays synthesised tones through the mixer backend and checks which ear gets the sound, what
 * happens without a usable device, and how voice ids behave when channels run out. Each test sets
 * the backend's public fields before Open, and synthesises its clip afterwards, because the clip
 * needs the sample rate of the opened device. Playback runs in real time, so the end of a sound is
 * awaited by polling. A driver that cannot be opened skips the test.
 */
#include "engine/audio/SdlMixerBackend.h"

#include "engine/audio/ClipRecipe.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace vh::engine;

namespace
{

AudioClip Tone(int sampleRate, float seconds)
{
    ClipRecipe recipe;
    recipe.name = "tone";
    recipe.duration = seconds;
    recipe.layers.push_back(ClipLayer{});
    return recipe.Synthesise(sampleRate);
}

// Polls every 10 ms up to a deadline on the steady clock, which changes to the system time do not
// move. The final query is made afresh, so a voice that ends just at the deadline still counts as
// silent.
bool WaitUntilSilent(const SdlMixerBackend& backend, VoiceId voice, double seconds)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (backend.IsPlaying(voice) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return !backend.IsPlaying(voice);
}

} // namespace

TEST(SdlMixerBackendTest, DiskDriverReceivesTheSoundInTheEarItIsPannedTo)
{
    // mkstemp overwrites the six X characters in place, so the name must be a writable string. The
    // descriptor is closed at once because only the path is needed.
    std::string name = (std::filesystem::temp_directory_path() / "vh_audio_disk_XXXXXX").string();
    const int fd = mkstemp(name.data());
    ASSERT_GE(fd, 0);
    close(fd);
    const std::filesystem::path file = name;
    // Must be set before Open, since SDL's disk driver takes its output path from the environment
    // when the device is opened.
    setenv("SDL_DISKAUDIOFILE", name.c_str(), 1);

    double left = 0.0, right = 0.0;
    {
        SdlMixerBackend backend;
        backend.m_Driver = "disk";
        backend.m_ChunkSize = 512;
        std::string problem;
        if (!backend.Open(problem) || backend.DriverName() != "disk")
        {
            std::filesystem::remove(file);
            GTEST_SKIP() << "SDL's disk audio driver is not available: " << problem;
        }

        const AudioClip tone = Tone(backend.SampleRate(), 0.15f);
        VoiceParams params;
        params.pan = 1.f;
        const VoiceId voice = backend.Play(tone, params);
        ASSERT_NE(voice, kNoVoice);
        EXPECT_TRUE(backend.IsPlaying(voice));
        EXPECT_TRUE(WaitUntilSilent(backend, voice, 2.0)) << "a one-off sound ends";
        // Closing ends the writing, so the file can be read back whole below; a voice id from
        // before the close must then report not playing.
        backend.Close();
        EXPECT_FALSE(backend.IsPlaying(voice));
    }

    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    std::filesystem::remove(file);
    // Interleaved stereo in the machine's byte order.
    std::vector<std::int16_t> samples(bytes.size() / sizeof(std::int16_t));
    // Copying the bytes avoids reading them through a misaligned pointer. The division above
    // rounds down, so an odd last byte is left out.
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(std::int16_t));
    for (std::size_t i = 0; i + 1 < samples.size(); i += 2)
    {
        left += std::abs(samples[i]);
        right += std::abs(samples[i + 1]);
    }
    // The bound equals 1000 samples at a tenth of full scale, 3,276,700 in all, so stray noise
    // cannot pass for the tone.
    EXPECT_GT(right, 1000.0 * 32767.0 * 0.1) << "the tone reached the file";
    EXPECT_LT(left, right * 0.01) << "a sound panned right is not in the left ear";
}

TEST(SdlMixerBackendTest, WithoutADeviceItMixesOnTheDummyDriver)
{
    SdlMixerBackend backend;
    // An unknown driver name makes the backend fall back: Open still succeeds, but on the dummy
    // driver.
    backend.m_Driver = "no-such-driver";
    std::string problem;
    if (!backend.Open(problem))
        GTEST_SKIP() << "SDL's dummy audio driver is not available: " << problem;
    EXPECT_TRUE(backend.OnDummyDriver());
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(backend.Describe().rfind("Audio: no sound device (", 0), 0u) << backend.Describe();

    const AudioClip tone = Tone(backend.SampleRate(), 0.05f);
    VoiceParams looping;
    looping.loop = true;
    const VoiceId loop = backend.Play(tone, looping);
    const VoiceId once = backend.Play(tone, VoiceParams{});
    ASSERT_NE(loop, kNoVoice);
    ASSERT_NE(once, kNoVoice);
    EXPECT_NE(loop, once);
    EXPECT_TRUE(WaitUntilSilent(backend, once, 2.0));
    EXPECT_TRUE(backend.IsPlaying(loop));
    backend.Stop(loop);
    EXPECT_FALSE(backend.IsPlaying(loop));
}

TEST(SdlMixerBackendTest, VoicesRunOutWithoutFailing)
{
    SdlMixerBackend backend;
    backend.m_Driver = "dummy";
    // Two channels and a one-second tone: both are still busy when the third Play comes, which
    // must return kNoVoice.
    backend.m_Voices = 2;
    std::string problem;
    if (!backend.Open(problem))
        GTEST_SKIP() << "SDL's dummy audio driver is not available: " << problem;
    const AudioClip tone = Tone(backend.SampleRate(), 1.f);
    VoiceParams params;
    params.pitch = 1.3f;
    const VoiceId a = backend.Play(tone, params);
    const VoiceId b = backend.Play(tone, params);
    EXPECT_NE(a, kNoVoice);
    EXPECT_NE(b, kNoVoice);
    EXPECT_EQ(backend.Play(tone, params), kNoVoice);
    backend.Stop(a);
    const VoiceId c = backend.Play(tone, params);
    EXPECT_NE(c, kNoVoice);
    // If the id were reused, the holder of the stopped voice would see the new sound as its own.
    EXPECT_NE(c, a) << "a reused channel gives a new voice";
    EXPECT_FALSE(backend.IsPlaying(a));
}
