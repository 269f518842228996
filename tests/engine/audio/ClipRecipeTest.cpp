/*
 * Checks how JSON recipes become sample data and how bad recipes are reported. Recipe parses a
 * fragment that must be valid, Synthesise renders it at a chosen rate, and the small measuring
 * helpers reduce the samples to a peak, a level, a crossing count or a largest step that can be
 * compared with worked numbers. The later tests go through AudioClips instead, where a failed
 * recipe is logged and left out while its neighbours still load. Those that check for content
 * errors also need a TestWorld, whose engine records the failure.
 */
#include "engine/audio/ClipRecipe.h"

#include "engine/audio/AudioClips.h"
#include "engine/core/Config.h"
#include "engine/core/Content.h"
#include "engine/core/Random.h"
#include "support/LogCapture.h"
#include "support/TestWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace vh::engine;
using vh::test::LogCapture;

namespace
{

// For recipes that are meant to be valid. EXPECT is used because the ASSERT macros need a function
// that returns void. The error text is only evaluated when the check fails, so front() is not
// called on an empty list.
ClipRecipe Recipe(const std::string& json, const std::string& name = "test")
{
    ClipRecipe recipe;
    ConfigContext context("test.json");
    const nlohmann::json fields = nlohmann::json::parse(json);
    EXPECT_TRUE(ClipRecipe::Parse(name, Config(fields, context, "clip '" + name + "'"), recipe));
    EXPECT_FALSE(context.Failed()) << context.Errors().front();
    return recipe;
}

// Loudest sample in [from, to) as a fraction of full scale. An end past the last sample is cut
// short, and an empty range gives 0. Widening to int keeps the absolute value of -32768 in range.
float Peak(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to)
{
    int peak = 0;
    for (std::size_t i = from; i < to && i < s.size(); ++i)
        peak = std::max(peak, std::abs(static_cast<int>(s[i])));
    return static_cast<float>(peak) / 32767.f;
}

// Root of the mean square, a measure of loudness that one stray peak cannot raise much. The
// divisor is at least 1, so an empty clip gives 0.
float Rms(const std::vector<std::int16_t>& s)
{
    double sum = 0.0;
    for (std::int16_t v : s)
        sum += (v / 32767.0) * (v / 32767.0);
    return static_cast<float>(std::sqrt(sum / static_cast<double>(std::max<std::size_t>(s.size(), 1))));
}

// Counts sign changes in [from, to), with 0 taken as positive; a plain wave gives two per period.
// Unlike Peak it does not check the end, so to must not exceed the sample count.
int ZeroCrossings(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to)
{
    int crossings = 0;
    for (std::size_t i = from + 1; i < to; ++i)
        crossings += (s[i - 1] < 0) != (s[i] < 0);
    return crossings;
}

int MaxStep(const std::vector<std::int16_t>& s)
{
    int step = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
        step = std::max(step, std::abs(s[i] - s[i - 1]));
    return step;
}

} // namespace

TEST(ClipRecipeTest, EverySoundTheGameNeedsIsThereLastsItsDurationAndIsAudible)
{
    // Every sound the design asks for, and the item consume sounds of content/items.json.
    const char* needed[] = {
        "ui_click",
        "wheel_tick",
        "wheel_select",
        "inventory_open",
        "inventory_close",
        "container_open",
        "container_close",
        "door_open",
        "door_close",
        "item_pickup",
        "item_drop",
        "equip",
        "dismantle",
        "craft_done",
        "anvil_hammer",
        "hit_wood",
        "hit_stone",
        "hit_flesh",
        "bullet_impact",
        "swing",
        "gunshot",
        "reload",
        "unload",
        "empty_click",
        "footstep",
        "jump",
        "land",
        "hurt",
        "death",
        "eat",
        "bandage",
        "drink",
        "refill",
        "splash",
        "swim_loop",
        "underwater_loop",
        "build_place",
        "build_destroy",
        "message_blip",
        "coin",
        "creature_scream",
        "creature_growl",
        "airplane_drone",
        "fire_crackle_loop",
    };
    const auto document = Content::ReadJson("audio.json");
    ASSERT_TRUE(document.has_value());
    for (int rate : {48000, 22050})
    {
        SCOPED_TRACE(rate);
        LogCapture log;
        AudioClips clips;
        clips.LoadFile("audio.json", rate);
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
        for (const char* name : needed)
        {
            SCOPED_TRACE(name);
            const AudioClip* clip = clips.Get(name);
            ASSERT_NE(clip, nullptr);
            // The clip check above has to come first: operator[] on a const json needs a key that
            // exists, and a loaded clip shows that its recipe is there.
            const double duration = (*document)["clips"][name]["duration"].get<double>();
            // The length is rounded to the nearest whole sample, so a duration of 0.1 s at 22050
            // Hz means 2205 samples.
            EXPECT_EQ(clip->SampleCount(), static_cast<std::size_t>(std::lround(duration * rate)));
            EXPECT_EQ(clip->SampleRate(), rate);
            EXPECT_GT(clip->Peak(), 0.1f);
            EXPECT_GT(Rms(clip->Samples()), 0.01f);
        }
        for (const char* loop : {"swim_loop", "underwater_loop", "airplane_drone", "fire_crackle_loop"})
            EXPECT_TRUE((*document)["clips"][loop].value("loop", false)) << loop;
    }
}

TEST(ClipRecipeTest, LoopingClipJoinsItsEndToItsStartWithoutAClick)
{
    // 12.34 periods: played back to back without the cross-fade, the seam jumps.
    const std::string layers = R"("layers": [{"wave": "sine", "frequency": 100, "attack": 0, "release": 0}])";
    const AudioClip once = Recipe(R"({"duration": 0.1234, )" + layers + "}").Synthesise(48000);
    const AudioClip loop = Recipe(R"({"duration": 0.1234, "loop": true, )" + layers + "}").Synthesise(48000);
    ASSERT_EQ(loop.SampleCount(), once.SampleCount());

    const auto seam = [](const AudioClip& c) { return std::abs(c.Samples().front() - c.Samples().back()); };
    // The plain sine starts at 0 and stops 0.34 into a period, at about 0.84 of its peak.
    // Neighbouring samples differ by at most 2 * pi * 100 / 48000 = 0.013 of the peak, so the seam
    // stands out clearly.
    EXPECT_GT(seam(once), 10 * MaxStep(once.Samples()));
    // Looped, the seam may be no larger than an ordinary step within the clip, with 2 allowed for
    // rounding. The equal counts above show that the cross-fade does not change the length.
    EXPECT_LE(seam(loop), MaxStep(loop.Samples()) + 2);
}

TEST(ClipRecipeTest, LayersSoundOnlyWithinTheirStartAndDuration)
{
    const AudioClip clip = Recipe(R"({"duration": 1, "layers": [
        {"wave": "square", "frequency": 50, "start": 0.25, "duration": 0.5, "attack": 0, "release": 0}]})")
                               .Synthesise(8000);
    // At 8000 Hz the layer runs from sample 0.25 * 8000 = 2000 for 4000 samples. Attack and
    // release are 0 so that no ramp blurs the two edges.
    EXPECT_EQ(Peak(clip.Samples(), 0, 2000), 0.f);
    EXPECT_GT(Peak(clip.Samples(), 2000, 6000), 0.9f);
    EXPECT_EQ(Peak(clip.Samples(), 6000, 8000), 0.f);
}

TEST(ClipRecipeTest, GlideEndsAtItsEndFrequency)
{
    const AudioClip clip =
        Recipe(R"({"duration": 1, "layers": [{"wave": "sine", "frequency": 200, "frequencyEnd": 800}]})")
            .Synthesise(48000);
    // Two zero crossings per period, over a tenth of a second.
    EXPECT_NEAR(ZeroCrossings(clip.Samples(), 0, 4800), 2 * 20 * 1.07, 4);
    // A glide by a constant ratio from 200 to 800 Hz rises by 4^0.1 = 1.15 in each tenth of a
    // second. The first tenth then averages about 1.07 * 200 Hz and the last about 0.93 * 800 Hz,
    // which gives the factors in both checks.
    EXPECT_NEAR(ZeroCrossings(clip.Samples(), 43200, 48000), 2 * 80 * 0.93, 6);
}

TEST(ClipRecipeTest, EnvelopeShapesTheLevel)
{
    const AudioClip clip = Recipe(R"({"duration": 1, "layers": [{"wave": "square", "frequency": 100,
        "attack": 0.1, "decay": 0.2, "sustain": 0.5, "release": 0.2}]})")
                               .Synthesise(10000);
    // At 10000 Hz the attack ends at sample 1000, the decay at 3000, and the release starts at
    // 8000. Sample 200 is thus at 0.2, and sample 9900 at 0.5 * 100 / 2000 = 0.025, just under the
    // limits below.
    const auto& s = clip.Samples();
    EXPECT_LT(Peak(s, 0, 200), 0.25f);             // still rising
    EXPECT_GT(Peak(s, 900, 1100), 0.9f);           // peak at the end of the attack
    EXPECT_NEAR(Peak(s, 4000, 6000), 0.5f, 0.02f); // sustained
    EXPECT_LT(Peak(s, 9900, 10000), 0.03f);        // released
}

TEST(ClipRecipeTest, LayersAddingPastFullScaleAreScaledNotClipped)
{
    const std::string layer = R"({"wave": "sine", "frequency": 300})";
    const AudioClip one = Recipe(R"({"duration": 0.5, "volume": 0.9, "layers": [)" + layer + "]}").Synthesise(48000);
    const AudioClip three =
        Recipe(R"({"duration": 0.5, "volume": 0.9, "layers": [)" + layer + "," + layer + "," + layer + "]}")
            .Synthesise(48000);
    EXPECT_NEAR(three.Peak(), 0.9f, 1e-3f);
    ASSERT_EQ(three.SampleCount(), one.SampleCount());
    // Three equal layers add up to three times one, so scaling the sum back to the recipe's volume
    // must give the single layer again, within one unit of rounding. Clipping would flatten the
    // tops and fail here.
    for (std::size_t i = 0; i < one.SampleCount(); ++i)
        ASSERT_NEAR(three.Samples()[i], one.Samples()[i], 1) << "sample " << i;
}

TEST(ClipRecipeTest, NoiseIsRepeatableAndLeavesTheGamesRandomAlone)
{
    const ClipRecipe recipe = Recipe(R"({"duration": 0.2, "layers": [{"wave": "noise"}, {"wave": "crackle"}]})");
    Random::Seed(7);
    const std::uint64_t expected = Random::NextBits();
    Random::Seed(7);
    const AudioClip a = recipe.Synthesise(48000);
    const AudioClip b = recipe.Synthesise(48000);
    // The same seed must still give the same first number after two renders, so synthesis has
    // drawn nothing from the shared generator.
    EXPECT_EQ(Random::NextBits(), expected);
    EXPECT_EQ(a.Samples(), b.Samples());
    EXPECT_GT(a.Peak(), 0.5f);
}

TEST(ClipRecipeTest, BadRecipesAreContentErrorsAndAreLeftOut)
{
    struct Case
    {
        const char* recipe;
        const char* problem;
    };
    // Layers are numbered from 1 in the messages. An empty layer {} is valid because its fields
    // have defaults, which lets each row carry one mistake only. Unknown fields are errors too, so
    // a misspelt name does not pass unnoticed.
    const Case cases[] = {
        {R"({"layers": [{}]})", "clip 'bad', field 'duration': missing; expected more than 0 and at most 30 seconds"},
        {R"({"duration": 0, "layers": [{}]})",
         "clip 'bad', field 'duration': expected more than 0 and at most 30 seconds"},
        {R"({"duration": 31, "layers": [{}]})",
         "clip 'bad', field 'duration': expected more than 0 and at most 30 seconds"},
        {R"({"duration": 0.1})", "clip 'bad', field 'layers': missing; expected a list of at least one layer"},
        {R"({"duration": 0.1, "layers": []})", "clip 'bad', field 'layers': expected a list of at least one layer"},
        {R"({"duration": 0.1, "layers": [{"wave": "pulse"}]})",
         "clip 'bad', layer 1, field 'wave': expected one of sine, square, triangle, saw, noise, crackle"},
        {R"({"duration": 0.1, "layers": [{}, {"sustain": 2}]})", "clip 'bad', layer 2, field 'sustain': expected 0..1"},
        {R"({"duration": 0.1, "layers": [{"frequency": "high"}]})",
         "clip 'bad', layer 1, field 'frequency': expected a number"},
        {R"({"duration": 0.1, "loop": 1, "layers": [{}]})", "clip 'bad', field 'loop': expected true or false"},
        {R"([0.1])", "clip 'bad': expected an object"},
        {R"({"duration": 0.1, "layers": [{"freq": 300}]})", "clip 'bad', layer 1, field 'freq': no such field"},
        {R"({"duration": 0.1, "pitch": 2, "layers": [{}]})", "clip 'bad', field 'pitch': no such field"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.recipe);
        vh::test::TestWorld world;
        AudioClips clips;
        const auto document = nlohmann::json::parse(std::string(R"({"clips": {"bad": )") + c.recipe +
                                                    R"(, "good": {"duration": 0.1, "layers": [{}]}}})");
        // Returns the number of clips loaded: the good neighbour counts, the bad one does not.
        EXPECT_EQ(clips.Load(document, 8000, "sounds.json"), 1);
        EXPECT_TRUE(world.Log().Contains(LogLevel::Error, std::string("sounds.json: ") + c.problem));
        EXPECT_EQ(world.Log().Lines().size(), 1u) << "one line for one problem";
        EXPECT_TRUE(world.GetEngine().ContentFailed());
        EXPECT_FALSE(clips.Has("bad"));
        EXPECT_TRUE(clips.Has("good"));
    }
}

TEST(ClipRecipeTest, ABrokenRecipeFileIsAContentError)
{
    // In turn: no JSON at all, JSON cut off midway, a list where an object belongs, and an unknown
    // key beside clips.
    for (const char* text : {"", "{\"clips\": {", "{\"clips\": []}", "{\"clips\": {}, \"clip\": {}}"})
    {
        SCOPED_TRACE(text);
        const std::string dir = ::testing::TempDir() + "/vh_broken_audio";
        std::filesystem::create_directories(dir);
        // The stream is a temporary, so it is closed at the end of this statement and the text is
        // on disk before LoadFile reads it.
        std::ofstream(dir + "/audio.json", std::ios::binary) << text;
        const std::string previous = Content::Directory();
        Content::SetDirectory(dir);
        vh::test::TestWorld world;
        AudioClips clips;
        EXPECT_EQ(clips.LoadFile("audio.json", 8000), 0);
        // Restored before the ASSERT below, which leaves the test on failure and would otherwise
        // hand the broken directory to later tests.
        Content::SetDirectory(previous);
        ASSERT_EQ(world.Log().Lines().size(), 1u);
        // rfind with position 0 can only match at the start, so this checks that the line begins
        // with the file name.
        EXPECT_EQ(world.Log().Lines()[0].text.rfind("audio.json: ", 0), 0u) << world.Log().Lines()[0].text;
        EXPECT_TRUE(world.GetEngine().ContentFailed());
    }
}

TEST(ClipRecipeTest, MissingRecipeFileLeavesTheGameSilentWithAWarning)
{
    LogCapture log;
    AudioClips clips;
    EXPECT_EQ(clips.LoadFile("no-such-audio.json", 48000), 0);
    EXPECT_EQ(clips.Count(), 0u);
    // A file that is absent gives a warning, while one that is present but broken is a content
    // error.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Audio: no sound recipes at " + Content::Path("no-such-audio.json") +
                                                    "; every sound is silent"));
}

TEST(ClipRecipeTest, FirstClipOfANameStays)
{
    LogCapture log;
    AudioClips clips;
    EXPECT_TRUE(clips.Add(AudioClip("beep", 1000, std::vector<std::int16_t>(10, 1))));
    EXPECT_FALSE(clips.Add(AudioClip("beep", 1000, std::vector<std::int16_t>(20, 1))));
    // The two clips differ in length, so 10 samples show that the second Add did not replace the
    // first.
    EXPECT_EQ(clips.Get("beep")->SampleCount(), 10u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Audio: clip 'beep' is defined twice; the first is kept"));
}
