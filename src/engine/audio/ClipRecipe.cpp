/*
 * Turns a clip description into 16-bit samples. Parse reads a config object into a recipe and
 * collects its errors. Synthesise adds the layers into one float buffer, blends the end of a loop
 * into its beginning, scales the loudest sample to the recipe's volume and converts the result.
 * Randomness comes from the clip name, the layer's index and its seed, so the same recipe at the
 * same rate repeats its noise.
 */
#include "engine/audio/ClipRecipe.h"

#include "engine/core/Config.h"
#include "engine/core/NumberText.h"

#include <algorithm>
#include <cmath>

namespace vh::engine
{
namespace
{

constexpr double kTwoPi = 6.283185307179586;
// Long enough to hide the seam of a loop, short enough not to smear its rhythm.
constexpr double kLoopCrossfade = 0.03;

struct WaveName
{
    const char* name;
    Waveform wave;
};
// A new wave also needs a case in RenderLayer and a place in ParseLayer's error message, which
// lists the names by hand.
constexpr WaveName kWaves[] = {
    {"sine", Waveform::Sine}, {"square", Waveform::Square}, {"triangle", Waveform::Triangle},
    {"saw", Waveform::Saw},   {"noise", Waveform::Noise},   {"crackle", Waveform::Crackle},
};

// A number of `field` within [min, max]; `out` keeps its default when the field is absent or wrong.
void ReadNumber(const Config& fields, const char* field, float& out, float min, float max, const char* range)
{
    float value = out;
    if (!fields.Read(field, value))
        return;
    // The negated test refuses NaN as well.
    if (!(value >= min && value <= max))
        fields.Fail(field, std::string("expected ") + range);
    else
        out = value;
}

void ParseLayer(const Config& fields, ClipLayer& layer)
{
    if (!fields.Json().is_object())
    {
        fields.FailEntry("expected an object");
        return;
    }
    if (const nlohmann::json* wave = fields.Raw("wave"))
    {
        // The type is tested first because get<std::string>() throws on other JSON types; a wrong
        // type and an unknown name end in the same error.
        const auto found = std::find_if(std::begin(kWaves), std::end(kWaves), [&](const WaveName& w) {
            return wave->is_string() && wave->get<std::string>() == w.name;
        });
        if (found == std::end(kWaves))
            fields.Fail("wave", "expected one of sine, square, triangle, saw, noise, crackle");
        else
            layer.wave = found->wave;
    }
    constexpr float kBig = 1e6f;
    ReadNumber(fields, "frequency", layer.frequency, 1.f, 20000.f, "1..20000 Hz");
    ReadNumber(fields, "frequencyEnd", layer.frequencyEnd, 1.f, 20000.f, "1..20000 Hz");
    ReadNumber(fields, "volume", layer.volume, 0.f, 4.f, "0..4");
    ReadNumber(fields, "start", layer.start, 0.f, ClipRecipe::kMaxDuration, "seconds within the clip");
    ReadNumber(fields, "duration", layer.duration, 0.f, ClipRecipe::kMaxDuration, "seconds within the clip");
    ReadNumber(fields, "attack", layer.attack, 0.f, kBig, "0 or more seconds");
    ReadNumber(fields, "decay", layer.decay, 0.f, kBig, "0 or more seconds");
    ReadNumber(fields, "sustain", layer.sustain, 0.f, 1.f, "0..1");
    ReadNumber(fields, "release", layer.release, 0.f, kBig, "0 or more seconds");
    ReadNumber(fields, "lowpass", layer.lowpass, 0.f, 24000.f, "0..24000 Hz");
    ReadNumber(fields, "highpass", layer.highpass, 0.f, 24000.f, "0..24000 Hz");
    ReadNumber(fields, "duty", layer.duty, 0.01f, 0.99f, "0.01..0.99");
    ReadNumber(fields, "density", layer.density, 0.f, 10000.f, "0..10000 per second");
    ReadNumber(fields, "vibratoRate", layer.vibratoRate, 0.f, 1000.f, "0..1000 Hz");
    ReadNumber(fields, "vibratoDepth", layer.vibratoDepth, 0.f, 0.9f, "0..0.9");
    ReadNumber(fields, "tremoloRate", layer.tremoloRate, 0.f, 1000.f, "0..1000 Hz");
    ReadNumber(fields, "tremoloDepth", layer.tremoloDepth, 0.f, 1.f, "0..1");
    float seed = 0.f;
    ReadNumber(fields, "seed", seed, 0.f, 1e9f, "a whole number of 0 or more");
    // The upper limit of 1e9 fits in 32 bits, so the cast cannot overflow.
    layer.seed = static_cast<std::uint32_t>(seed);
    // Has to come after all the reads, since a field not read by then is reported.
    fields.FailUnreadFields();
}

// FNV-1a rather than std::hash, whose results differ between standard libraries and would change a
// clip's noise.
std::uint32_t HashName(const std::string& name)
{
    std::uint32_t h = 2166136261u;
    for (unsigned char c : name)
        h = (h ^ c) * 16777619u;
    return h;
}

// Its own generator: synthesis must not disturb the game's seeded draws.
class NoiseSource
{
public:
    // A xorshift state of 0 would stay 0 for good, so a zero seed is replaced.
    explicit NoiseSource(std::uint32_t seed) : m_State(seed ? seed : 0x9E3779B9u) {}
    float Unit()
    {
        m_State ^= m_State << 13;
        m_State ^= m_State >> 17;
        m_State ^= m_State << 5;
        // The upper 24 bits fit a float exactly, which keeps the result from 0 to just below 1.
        return static_cast<float>(m_State >> 8) / 16777216.f;
    }
    float Signed() { return Unit() * 2.f - 1.f; }

private:
    std::uint32_t m_State;
};

// Rises in a line from 0 to 1 during the attack, then falls exponentially towards sustain; without
// a decay it goes to sustain at once. After `decay` seconds e^-5, under 1 %, of the drop is left:
// sustain 0.5 has reached about 0.503. The release is a separate factor over the last seconds of
// the layer, so it may overlap the other stages: length 1, release 0.2 and t 0.9 halve the level.
float Envelope(const ClipLayer& layer, double t, double length)
{
    double level;
    if (layer.attack > 0.f && t < layer.attack)
        level = t / layer.attack;
    else if (layer.decay > 0.f)
        level = layer.sustain + (1.0 - layer.sustain) * std::exp(-5.0 * (t - layer.attack) / layer.decay);
    else
        level = layer.sustain;
    if (layer.release > 0.f)
        level *= std::clamp((length - t) / layer.release, 0.0, 1.0);
    return static_cast<float>(level);
}

// Share of the distance to the input that a one-pole filter covers per sample: 1000 Hz at 48000
// gives about 0.123. The cutoff is held just under half the sample rate.
double OnePoleCoefficient(float cutoff, int sampleRate)
{
    return 1.0 - std::exp(-kTwoPi * std::min<double>(cutoff, 0.49 * sampleRate) / sampleRate);
}

void RenderLayer(const ClipLayer& layer, int sampleRate, std::uint32_t seed, std::vector<float>& mix)
{
    const std::size_t total = mix.size();
    const auto begin = static_cast<std::size_t>(std::lround(layer.start * sampleRate));
    if (begin >= total)
        return;
    std::size_t length = total - begin;
    // A duration below zero, which ParseLayer does not accept from content, lets the layer run to
    // the end of the buffer.
    if (layer.duration >= 0.f)
        length = std::min(length, static_cast<std::size_t>(std::lround(layer.duration * sampleRate)));
    if (length == 0)
        return;

    const double rate = sampleRate;
    const double seconds = static_cast<double>(length) / rate;
    const double nyquistGuard = 0.45 * rate;
    double frequency = layer.frequency;
    const double endFrequency = layer.frequencyEnd > 0.f ? layer.frequencyEnd : layer.frequency;
    // A constant factor per sample moves the pitch by equal ratios: 400 to 100 Hz passes 200 Hz
    // half-way. There are length - 1 steps, so a single sample must skip the division.
    const double glide = length > 1 ? std::pow(endFrequency / frequency, 1.0 / static_cast<double>(length - 1)) : 1.0;
    const double lowA = layer.lowpass > 0.f ? OnePoleCoefficient(layer.lowpass, sampleRate) : 1.0;
    const double highA = layer.highpass > 0.f ? OnePoleCoefficient(layer.highpass, sampleRate) : 0.0;
    // A burst falls to about 37 % in 4 ms, whatever the sample rate.
    const double burstFade = std::exp(-1.0 / (0.004 * rate));
    // Chance per sample, so that bursts average `density` a second: 100 at 48000 gives about
    // 0.002.
    const double burstChance = layer.density / rate;

    NoiseSource noise(seed);
    double phase = 0.0, low = 0.0, highLow = 0.0, burst = 0.0;
    for (std::size_t i = 0; i < length; ++i)
    {
        const double t = static_cast<double>(i) / rate;
        double f = frequency;
        if (layer.vibratoDepth > 0.f)
            f *= 1.0 + layer.vibratoDepth * std::sin(kTwoPi * layer.vibratoRate * t);
        // Above half the sample rate a tone would fold back as a lower one.
        f = std::min(f, nyquistGuard);

        double x = 0.0;
        switch (layer.wave)
        {
        case Waveform::Sine:
            x = std::sin(kTwoPi * phase);
            break;
        case Waveform::Square:
            x = phase < layer.duty ? 1.0 : -1.0;
            break;
        case Waveform::Triangle:
            // Runs from -1 at phase 0 up to 1 at 0.5 and back.
            x = 1.0 - 4.0 * std::abs(phase - 0.5);
            break;
        case Waveform::Saw:
            x = 2.0 * phase - 1.0;
            break;
        case Waveform::Noise:
            x = noise.Signed();
            break;
        case Waveform::Crackle:
            // A new burst replaces what is left of the last one, at a level from 0.4 to 1.
            if (noise.Unit() < burstChance)
                burst = 0.4 + 0.6 * noise.Unit();
            x = noise.Signed() * burst;
            burst *= burstFade;
            break;
        }
        // Adding up cycles keeps the wave continuous while f changes; computing it from f * t
        // would make it jump. The wrap to 0..1 is what the square, triangle and saw formulas
        // expect.
        phase += f / rate;
        phase -= std::floor(phase);
        frequency *= glide;

        if (layer.lowpass > 0.f)
            x = low += lowA * (x - low);
        if (layer.highpass > 0.f)
        {
            // highLow follows the slow part of the signal, and subtracting it leaves the highs.
            highLow += highA * (x - highLow);
            x -= highLow;
        }
        double gain = Envelope(layer, t, seconds) * layer.volume;
        // Tremolo can only lower the level: a depth of 0.5 swings between 0.5 and 1.
        if (layer.tremoloDepth > 0.f)
            gain *= 1.0 - layer.tremoloDepth * (0.5 + 0.5 * std::sin(kTwoPi * layer.tremoloRate * t));
        mix[begin + i] += static_cast<float>(x * gain);
    }
}

} // namespace

bool ClipRecipe::Parse(const std::string& name, const Config& fields, ClipRecipe& out)
{
    out = ClipRecipe{};
    out.name = name;
    // The context may already hold errors from elsewhere, so success means that none were added
    // here. Parsing goes on after a bad field, to report the others in the same run.
    const std::size_t errorsBefore = fields.Context().Errors().size();
    if (!fields.Json().is_object())
    {
        fields.FailEntry("expected an object");
        return false;
    }
    const char* durationRange = "more than 0 and at most 30 seconds";
    if (!fields.Has("duration"))
        fields.FailMissing("duration", durationRange);
    else if (fields.Read("duration", out.duration) && !(out.duration > 0.0 && out.duration <= kMaxDuration))
        fields.Fail("duration", std::string("expected ") + durationRange);
    ReadNumber(fields, "volume", out.volume, 0.f, 1.f, "0..1");
    fields.Read("loop", out.loop);
    const char* layersExpected = "a list of at least one layer";
    if (!fields.Has("layers"))
        fields.FailMissing("layers", layersExpected);
    else if (const nlohmann::json* layers = fields.List("layers", layersExpected); layers && layers->empty())
        fields.Fail("layers", std::string("expected ") + layersExpected);
    else if (layers)
        for (std::size_t i = 0; i < layers->size(); ++i)
        {
            ClipLayer layer;
            ParseLayer(fields.Element((*layers)[i], "layer " + NumberText::Whole(i + 1)), layer);
            out.layers.push_back(layer);
        }
    fields.FailUnreadFields();
    return fields.Context().Errors().size() == errorsBefore;
}

AudioClip ClipRecipe::Synthesise(int sampleRate) const
{
    // Keeps the divisions by the rate valid even for 0 or a negative value.
    sampleRate = std::max(sampleRate, 1000);
    const auto count = std::max<std::size_t>(1, static_cast<std::size_t>(std::llround(duration * sampleRate)));
    // At 48000 a loop of 2 s gets 1440 samples of blend; one of 0.05 s has 2400 samples and gets a
    // quarter, 600.
    const std::size_t crossfade =
        loop ? std::min(static_cast<std::size_t>(std::lround(kLoopCrossfade * sampleRate)), count / 4) : 0;

    std::vector<float> mix(count + crossfade, 0.f);
    const std::uint32_t nameSeed = HashName(name);
    // The index, counted from 1, gives layers of one clip different noise even when their seeds
    // are equal.
    for (std::size_t i = 0; i < layers.size(); ++i)
        RenderLayer(layers[i], sampleRate,
                    nameSeed ^ static_cast<std::uint32_t>((i + 1) * 0x45D9F3Bu) ^ (layers[i].seed * 0x27D4EB2Du), mix);

    // The sample after the last is the first again: blend the rendered tail into the head.
    for (std::size_t i = 0; i < crossfade; ++i)
    {
        // At i = 0 the head is entirely the rendered continuation of the last sample, so the jump
        // back is smooth; the weight then shifts to the head itself. The tail must still be there,
        // so the buffer is cut afterwards.
        const float w = static_cast<float>(i) / static_cast<float>(crossfade);
        mix[i] = mix[i] * w + mix[count + i] * (1.f - w);
    }
    mix.resize(count);

    float peak = 0.f;
    for (float s : mix)
        peak = std::max(peak, std::abs(s));
    // Filters and layers make the raw level hard to predict, so the loudest moment is set to `volume`.
    const float gain = peak > 0.f ? volume / peak : 0.f;

    std::vector<std::int16_t> pcm(count);
    for (std::size_t i = 0; i < count; ++i)
        pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(mix[i] * gain, -1.f, 1.f) * 32767.f));
    return AudioClip(name, sampleRate, std::move(pcm));
}

} // namespace vh::engine
