/*
 * Checks what an AudioSource asks of the sound backend, from starting and stopping a clip to
 * fading it and placing it in space. A fresh AudioWorld per test or table row supplies the engine
 * and a null backend that keeps a record of started sounds. A test sets fields on the source,
 * calls it, and compares the recorded start parameters, or the current ones from LastVoice, with
 * worked values. Step and Advance move the game on, which is how later field changes and fades
 * reach a sound that is already playing.
 */
#include "AudioWorld.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <functional>
#include <gtest/gtest.h>

using namespace vh::engine;
using vh::test::AudioWorld;

TEST(AudioSourceTest, PlayStartsTheClipWithTheSourceSettings)
{
    AudioWorld world;
    AudioSource* source = world.AddSource("half");
    source->m_Volume = 0.4f;
    source->m_Pitch = 1.5f;
    source->Play();

    ASSERT_EQ(world.Null().Plays().size(), 1u);
    const auto& played = world.Null().Plays().back();
    EXPECT_EQ(played.clip, "half");
    EXPECT_FLOAT_EQ(played.params.volume, 0.4f);
    EXPECT_FLOAT_EQ(played.params.pitch, 1.5f);
    EXPECT_FALSE(played.params.loop);
    EXPECT_FLOAT_EQ(played.params.pan, 0.f);
    EXPECT_TRUE(source->IsPlaying());
}

TEST(AudioSourceTest, OneOffSoundEndsAfterItsLengthOverPitch)
{
    AudioWorld world;
    AudioSource* source = world.AddSource("half");
    source->m_Pitch = 2.f; // 0.25 s
    source->Play();
    // Playing time is length divided by pitch, 0.5 / 2 = 0.25 s, and the two checks fall on either
    // side of it, at 0.2 s and 0.3 s.
    world.Advance(0.2f);
    EXPECT_TRUE(source->IsPlaying());
    world.Advance(0.1f);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(world.Null().PlayingCount(), 0u);
}

TEST(AudioSourceTest, LoopPlaysUntilStopped)
{
    AudioWorld world;
    AudioSource* source = world.AddSource("half");
    source->m_Loop = true;
    source->Play();
    world.Advance(3.f);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_TRUE(world.Null().Plays().back().params.loop);

    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(world.Null().PlayingCount(), 0u);
}

TEST(AudioSourceTest, PlayAgainRestartsInsteadOfLayering)
{
    AudioWorld world;
    AudioSource* source = world.AddSource("second");
    source->Play();
    world.Advance(0.5f);
    source->Play();
    // At 1.2 s the first start would have run out, so the voice still playing is the second one,
    // 0.7 s into its clip.
    world.Advance(0.7f);
    EXPECT_EQ(world.Null().Plays().size(), 2u);
    EXPECT_EQ(world.Null().PlayingCount(), 1u);
    EXPECT_TRUE(source->IsPlaying());
}

TEST(AudioSourceTest, OneShotsLayerOverPlayAndDoNotCountAsPlaying)
{
    AudioWorld world;
    AudioSource* source = world.AddSource("second");
    source->m_Volume = 0.5f;
    source->PlayOneShot("half", 0.6f);
    EXPECT_FALSE(source->IsPlaying());
    // The one-shot's own volume is multiplied by the source's: 0.6 * 0.5 = 0.3.
    EXPECT_FLOAT_EQ(world.Null().Plays().back().params.volume, 0.3f);

    source->PlayOneShot("half");
    source->Play();
    // Two one-shots and the voice of Play. IsPlaying follows only the last of these, while Stop
    // below ends all three.
    EXPECT_EQ(world.Null().PlayingCount(), 3u);
    EXPECT_TRUE(source->IsPlaying());

    source->Stop();
    EXPECT_EQ(world.Null().PlayingCount(), 0u);
}

TEST(AudioSourceTest, SwitchingTheSourceOffSilencesEverythingItPlays)
{
    struct Case
    {
        const char* name;
        std::function<void(AudioWorld&, AudioSource&)> switchOff;
    };
    // Each row switches off a source that has a loop and a one-shot sounding, so both kinds of
    // voice have to end. The loop would not run out by itself.
    const Case cases[] = {
        {"disable the source", [](AudioWorld&, AudioSource& s) { s.SetEnabled(false); }},
        {"deactivate the object", [](AudioWorld&, AudioSource& s) { s.GetGameObject().SetActive(false); }},
        {"destroy the object",
         [](AudioWorld& w, AudioSource& s) {
             w.GetEngine().Destroy(&s.GetGameObject());
             // The step comes before the count is read. The source may be gone afterwards, so the
             // loop below touches only the world.
             w.Step();
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AudioWorld world;
        AudioSource* source = world.AddSource("second");
        source->m_Loop = true;
        source->Play();
        source->PlayOneShot("half");
        c.switchOff(world, *source);
        EXPECT_EQ(world.Null().PlayingCount(), 0u);
    }
}

TEST(AudioSourceTest, InactiveSourceWarnsOnceAndPlaysNothing)
{
    AudioWorld world;
    AudioSource* source = world.AddSource("half");
    source->GetGameObject().SetActive(false);
    source->Play();
    source->PlayOneShot("half");
    EXPECT_TRUE(world.Null().Plays().empty());
    EXPECT_EQ(world.Log().Count("AudioSource on '/Speaker' cannot play while it is disabled or inactive"), 1);
}

TEST(AudioSourceTest, VolumeChangesReachAPlayingSoundNextFrame)
{
    AudioWorld world;
    AudioSource* source = world.AddSource("second");
    source->m_Loop = true;
    source->Play();
    // Zero comes last to show that a loop turned down to nothing keeps its voice.
    for (float volume : {0.75f, 0.25f, 0.f})
    {
        source->m_Volume = volume;
        world.Step();
        ASSERT_NE(world.LastVoice(), nullptr);
        EXPECT_FLOAT_EQ(world.LastVoice()->volume, volume);
    }
    EXPECT_TRUE(source->IsPlaying());
}

TEST(AudioSourceTest, SpatialSourceFollowsItsObjectAndTheListener)
{
    AudioWorld world;
    AudioListener* listener = world.AddListener();
    AudioSource* source = world.AddSource("second", Vector3(10.f, 0.f, 0.f));
    source->m_Spatial = true;
    source->m_Loop = true;
    source->m_MaxDistance = 21.f;
    source->Play();
    // Volume falls in a straight line from full at the near distance, here 1 m, to zero at
    // m_MaxDistance: (21 - 10) / (21 - 1) = 0.55.
    EXPECT_NEAR(world.LastVoice()->volume, 0.55f, 1e-4f);
    EXPECT_GT(world.LastVoice()->pan, 0.5f);

    source->GetTransform().SetPosition(Vector3(-5.f, 0.f, 0.f));
    world.Step();
    // Now 5 m away on the left: (21 - 5) / 20 = 0.8. The step carries the new place to the voice
    // that is already playing.
    EXPECT_NEAR(world.LastVoice()->volume, 0.8f, 1e-4f);
    EXPECT_LT(world.LastVoice()->pan, -0.5f);

    listener->GetTransform().SetPosition(Vector3(-30.f, 0.f, 0.f));
    world.Step();
    EXPECT_FLOAT_EQ(world.LastVoice()->volume, 0.f);
    EXPECT_TRUE(source->IsPlaying()) << "a loop out of earshot keeps its place";
}

TEST(AudioSourceTest, ContentConfiguresTheSourceAndPlayOnAwakeStartsIt)
{
    AudioWorld world;
    GameObject* fire = world.Build(R"({"name": "Campfire", "components": [{"type": "AudioSource",
        "m_Clip": "second", "m_Volume": 0.6, "m_Pitch": 0.9, "m_Loop": true, "m_Spatial": true,
        "m_PlayOnAwake": true, "m_MinDistance": 2, "m_MaxDistance": 30}]})");
    ASSERT_NE(fire, nullptr);
    AudioSource* source = fire->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->m_Clip, "second");
    EXPECT_FLOAT_EQ(source->m_MinDistance, 2.f);
    EXPECT_FLOAT_EQ(source->m_MaxDistance, 30.f);
    EXPECT_TRUE(source->IsPlaying());
    const auto& played = world.Null().Plays().back();
    EXPECT_FLOAT_EQ(played.params.pitch, 0.9f);
    EXPECT_TRUE(played.params.loop);
    EXPECT_FLOAT_EQ(played.params.volume, 0.6f);

    // A copy has the settings but is its own player.
    GameObject* copy = ContentLoader::Instantiate(*fire, Vector3(0.f), Quaternion(1.f, 0.f, 0.f, 0.f));
    ASSERT_NE(copy, nullptr);
    // The copy starts itself through m_PlayOnAwake, so two voices sound, and stopping the original
    // must leave the other alone.
    EXPECT_EQ(world.Null().PlayingCount(), 2u);
    source->Stop();
    EXPECT_TRUE(copy->GetComponent<AudioSource>()->IsPlaying());
}

TEST(AudioSourceTest, OutOfRangeSettingsAreContentErrors)
{
    struct Case
    {
        const char* fields;
        const char* problem;
    };
    // Each fragment is spliced into an otherwise plain AudioSource. The fourth row breaks a rule
    // between two fields, not the range of one.
    const Case cases[] = {
        {R"("m_Volume": 1.5)", "field 'm_Volume': expected 0..1"},
        {R"("m_Pitch": 0)", "field 'm_Pitch': expected 0.1..4"},
        {R"("m_MinDistance": -1)", "field 'm_MinDistance': expected 0 or more metres"},
        {R"("m_MinDistance": 10, "m_MaxDistance": 5)",
         "field 'm_MaxDistance': expected more metres than m_MinDistance"},
        {R"("m_Clip": 3)", "field 'm_Clip': expected a string"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fields);
        AudioWorld world;
        EXPECT_EQ(
            world.Build(std::string(R"({"name": "S", "components": [{"type": "AudioSource", )") + c.fields + "}]}"),
            nullptr);
        EXPECT_TRUE(world.LoggedContaining(c.problem));
    }
}

TEST(AudioSourceTest, FadeMovesTheVolumeOverGameTimeAndCanStopAtZero)
{
    AudioWorld world;
    AudioSource* source = world.AddSource("half");
    source->m_Loop = true;
    source->m_Volume = 0.f;
    source->FadeTo(0.6f, 3.f);
    EXPECT_TRUE(source->IsPlaying()); // a fade in starts the loop
    world.Advance(1.5f);
    // Half of the 3 s gives half of 0.6. The tolerance allows for the fade moving in whole frames:
    // at 0.2 per second, 0.02 is a tenth of a second.
    EXPECT_NEAR(source->m_Volume, 0.3f, 0.02f);
    world.Advance(1.6f);
    EXPECT_FLOAT_EQ(source->m_Volume, 0.6f);
    EXPECT_FALSE(source->IsFading());

    source->FadeTo(0.f, 3.f, true);
    world.Advance(1.f);
    source->FadeTo(0.f, 3.f, true); // a second fade replaces the first and starts from where it got to
    // One second of the first fade took 0.2 off 0.6. The new fade has its own full 3 s from here,
    // which the 3.1 s below cover.
    EXPECT_NEAR(source->m_Volume, 0.4f, 0.02f);
    world.Advance(3.1f);
    EXPECT_FLOAT_EQ(source->m_Volume, 0.f);
    // The true passed to FadeTo is what ends the loop. Setting m_Volume to 0 directly leaves a
    // loop playing.
    EXPECT_FALSE(source->IsPlaying());
}
