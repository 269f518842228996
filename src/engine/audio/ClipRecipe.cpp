#include "engine/audio/ClipRecipe.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>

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
constexpr WaveName kWaves[] = {
    {"sine", Waveform::Sine}, {"square", Waveform::Square}, {"triangle", Waveform::Triangle},
    {"saw", Waveform::Saw},   {"noise", Waveform::Noise},   {"crackle", Waveform::Crackle},
};

// Reads the fields of one JSON object, remembering which were read so the rest can be reported.
class FieldReader
{
public:
    FieldReader(const nlohmann::json& json, std::string where, std::vector<std::string>& problems)
        : m_Json(json), m_Where(std::move(where)), m_Problems(problems)
    {
    }

    void Problem(const std::string& field, const std::string& text)
    {
        m_Problems.push_back(m_Where + (field.empty() ? "" : ", field '" + field + "'") + ": " + text);
    }

    const nlohmann::json* Find(const char* field)
    {
        m_Read.insert(field);
        auto it = m_Json.find(field);
        return it == m_Json.end() ? nullptr : &*it;
    }

    // False only when the field is present and wrong; `out` then keeps its default.
    bool Number(const char* field, float& out, float min, float max, const char* range)
    {
        const nlohmann::json* value = Find(field);
        if (!value)
            return true;
        if (!value->is_number())
        {
            Problem(field, "expected a number");
            return false;
        }
        const double v = value->get<double>();
        if (!(v >= min && v <= max))
        {
            Problem(field, std::string("expected ") + range);
            return false;
        }
        out = static_cast<float>(v);
        return true;
    }

    void ReportUnread()
    {
        for (auto it = m_Json.begin(); it != m_Json.end(); ++it)
            if (!m_Read.count(it.key()))
                Problem(it.key(), "unknown field");
    }

private:
    const nlohmann::json& m_Json;
    std::string m_Where;
    std::vector<std::string>& m_Problems;
    std::set<std::string> m_Read;
};

bool ParseLayer(const nlohmann::json& json, FieldReader& reader, ClipLayer& layer)
{
    if (!json.is_object())
    {
        reader.Problem("", "expected an object");
        return false;
    }
    bool ok = true;
    if (const nlohmann::json* wave = reader.Find("wave"))
    {
        const auto found = std::find_if(std::begin(kWaves), std::end(kWaves), [&](const WaveName& w) {
            return wave->is_string() && wave->get<std::string>() == w.name;
        });
        if (found == std::end(kWaves))
        {
            reader.Problem("wave", "expected one of sine, square, triangle, saw, noise, crackle");
            ok = false;
        }
        else
            layer.wave = found->wave;
    }
    constexpr float kBig = 1e6f;
    ok &= reader.Number("frequency", layer.frequency, 1.f, 20000.f, "1..20000 Hz");
    ok &= reader.Number("frequencyEnd", layer.frequencyEnd, 1.f, 20000.f, "1..20000 Hz");
    ok &= reader.Number("volume", layer.volume, 0.f, 4.f, "0..4");
    ok &= reader.Number("start", layer.start, 0.f, ClipRecipe::kMaxDuration, "seconds within the clip");
    ok &= reader.Number("duration", layer.duration, 0.f, ClipRecipe::kMaxDuration, "seconds within the clip");
    ok &= reader.Number("attack", layer.attack, 0.f, kBig, "0 or more seconds");
    ok &= reader.Number("decay", layer.decay, 0.f, kBig, "0 or more seconds");
    ok &= reader.Number("sustain", layer.sustain, 0.f, 1.f, "0..1");
    ok &= reader.Number("release", layer.release, 0.f, kBig, "0 or more seconds");
    ok &= reader.Number("lowpass", layer.lowpass, 0.f, 24000.f, "0..24000 Hz");
    ok &= reader.Number("highpass", layer.highpass, 0.f, 24000.f, "0..24000 Hz");
    ok &= reader.Number("duty", layer.duty, 0.01f, 0.99f, "0.01..0.99");
    ok &= reader.Number("density", layer.density, 0.f, 10000.f, "0..10000 per second");
    ok &= reader.Number("vibratoRate", layer.vibratoRate, 0.f, 1000.f, "0..1000 Hz");
    ok &= reader.Number("vibratoDepth", layer.vibratoDepth, 0.f, 0.9f, "0..0.9");
    ok &= reader.Number("tremoloRate", layer.tremoloRate, 0.f, 1000.f, "0..1000 Hz");
    ok &= reader.Number("tremoloDepth", layer.tremoloDepth, 0.f, 1.f, "0..1");
    float seed = 0.f;
    ok &= reader.Number("seed", seed, 0.f, 1e9f, "a whole number of 0 or more");
    layer.seed = static_cast<std::uint32_t>(seed);
    reader.ReportUnread();
    return ok;
}

std::string WholeText(std::size_t value)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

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
    explicit NoiseSource(std::uint32_t seed) : m_State(seed ? seed : 0x9E3779B9u) {}
    float Unit()
    {
        m_State ^= m_State << 13;
        m_State ^= m_State >> 17;
        m_State ^= m_State << 5;
        return static_cast<float>(m_State >> 8) / 16777216.f;
    }
    float Signed() { return Unit() * 2.f - 1.f; }

private:
    std::uint32_t m_State;
};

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
    if (layer.duration >= 0.f)
        length = std::min(length, static_cast<std::size_t>(std::lround(layer.duration * sampleRate)));
    if (length == 0)
        return;

    const double rate = sampleRate;
    const double seconds = static_cast<double>(length) / rate;
    const double nyquistGuard = 0.45 * rate;
    double frequency = layer.frequency;
    const double endFrequency = layer.frequencyEnd > 0.f ? layer.frequencyEnd : layer.frequency;
    const double glide = length > 1 ? std::pow(endFrequency / frequency, 1.0 / static_cast<double>(length - 1)) : 1.0;
    const double lowA = layer.lowpass > 0.f ? OnePoleCoefficient(layer.lowpass, sampleRate) : 1.0;
    const double highA = layer.highpass > 0.f ? OnePoleCoefficient(layer.highpass, sampleRate) : 0.0;
    const double burstFade = std::exp(-1.0 / (0.004 * rate));
    const double burstChance = layer.density / rate;

    NoiseSource noise(seed);
    double phase = 0.0, low = 0.0, highLow = 0.0, burst = 0.0;
    for (std::size_t i = 0; i < length; ++i)
    {
        const double t = static_cast<double>(i) / rate;
        double f = frequency;
        if (layer.vibratoDepth > 0.f)
            f *= 1.0 + layer.vibratoDepth * std::sin(kTwoPi * layer.vibratoRate * t);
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
            x = 1.0 - 4.0 * std::abs(phase - 0.5);
            break;
        case Waveform::Saw:
            x = 2.0 * phase - 1.0;
            break;
        case Waveform::Noise:
            x = noise.Signed();
            break;
        case Waveform::Crackle:
            if (noise.Unit() < burstChance)
                burst = 0.4 + 0.6 * noise.Unit();
            x = noise.Signed() * burst;
            burst *= burstFade;
            break;
        }
        phase += f / rate;
        phase -= std::floor(phase);
        frequency *= glide;

        if (layer.lowpass > 0.f)
            x = low += lowA * (x - low);
        if (layer.highpass > 0.f)
        {
            highLow += highA * (x - highLow);
            x -= highLow;
        }
        double gain = Envelope(layer, t, seconds) * layer.volume;
        if (layer.tremoloDepth > 0.f)
            gain *= 1.0 - layer.tremoloDepth * (0.5 + 0.5 * std::sin(kTwoPi * layer.tremoloRate * t));
        mix[begin + i] += static_cast<float>(x * gain);
    }
}

} // namespace

bool ClipRecipe::Parse(const std::string& name, const nlohmann::json& json, ClipRecipe& out,
                       std::vector<std::string>& problems)
{
    out = ClipRecipe{};
    out.name = name;
    FieldReader reader(json, "clip '" + name + "'", problems);
    if (!json.is_object())
    {
        reader.Problem("", "expected an object");
        return false;
    }
    bool ok = true;
    if (const nlohmann::json* d = reader.Find("duration");
        !d || !d->is_number() || !(d->get<double>() > 0.0 && d->get<double>() <= kMaxDuration))
    {
        reader.Problem("duration", "expected more than 0 and at most 30 seconds");
        ok = false;
    }
    else
        out.duration = d->get<double>();
    ok &= reader.Number("volume", out.volume, 0.f, 1.f, "0..1");
    if (const nlohmann::json* loop = reader.Find("loop"))
    {
        if (loop->is_boolean())
            out.loop = loop->get<bool>();
        else
        {
            reader.Problem("loop", "expected true or false");
            ok = false;
        }
    }
    const nlohmann::json* layers = reader.Find("layers");
    if (!layers || !layers->is_array() || layers->empty())
    {
        reader.Problem("layers", "expected a list of at least one layer");
        ok = false;
    }
    else
    {
        for (std::size_t i = 0; i < layers->size(); ++i)
        {
            FieldReader layerReader((*layers)[i], "clip '" + name + "', layer " + WholeText(i + 1), problems);
            ClipLayer layer;
            ok &= ParseLayer((*layers)[i], layerReader, layer);
            out.layers.push_back(layer);
        }
    }
    reader.ReportUnread();
    return ok;
}

AudioClip ClipRecipe::Synthesise(int sampleRate) const
{
    sampleRate = std::max(sampleRate, 1000);
    const auto count = std::max<std::size_t>(1, static_cast<std::size_t>(std::llround(duration * sampleRate)));
    const std::size_t crossfade =
        loop ? std::min(static_cast<std::size_t>(std::lround(kLoopCrossfade * sampleRate)), count / 4) : 0;

    std::vector<float> mix(count + crossfade, 0.f);
    const std::uint32_t nameSeed = HashName(name);
    for (std::size_t i = 0; i < layers.size(); ++i)
        RenderLayer(layers[i], sampleRate,
                    nameSeed ^ static_cast<std::uint32_t>((i + 1) * 0x45D9F3Bu) ^ (layers[i].seed * 0x27D4EB2Du), mix);

    // The sample after the last is the first again: blend the rendered tail into the head.
    for (std::size_t i = 0; i < crossfade; ++i)
    {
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
