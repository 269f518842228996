#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace vh::engine
{

class Config;

enum class Waveform
{
    Sine,
    Square,
    Triangle,
    Saw,
    Noise,
    // Sparse short bursts of noise: fire, crunching, bubbling.
    Crackle,
};

// One voice of a recipe. The envelope rises over `attack`, falls exponentially to `sustain` within `decay`,
// holds, and fades out over the last `release` seconds of the layer.
struct ClipLayer
{
    Waveform wave = Waveform::Sine;
    float frequency = 440.f;   // Hz at the layer's start
    float frequencyEnd = -1.f; // Hz at its end (an exponential glide); negative: no glide
    float volume = 1.f;
    float start = 0.f;        // s into the clip
    float duration = -1.f;    // s; negative: to the end of the clip
    float attack = 0.002f;    // s
    float decay = 0.f;        // s; 0: no decay
    float sustain = 1.f;      // level after the decay
    float release = 0.005f;   // s
    float lowpass = 0.f;      // cut-off Hz; 0: off
    float highpass = 0.f;     // cut-off Hz; 0: off
    float duty = 0.5f;        // square waves: fraction of the period spent high
    float density = 30.f;     // crackle: bursts per second
    float vibratoRate = 0.f;  // Hz
    float vibratoDepth = 0.f; // fraction of the frequency
    float tremoloRate = 0.f;  // Hz
    float tremoloDepth = 0.f; // 0..1
    std::uint32_t seed = 0;   // varies the noise of otherwise equal layers
};

// A short description of a sound, synthesised into a clip at start. In content/audio.json:
//   {"clips": {"name": {"duration": s, "volume": 0..1, "loop": false, "layers": [{"wave": "sine", ...}]}}}
// Layer fields are those of ClipLayer, written as in it ("frequencyEnd", "lowpass", ...); "wave" is one of
// "sine", "square", "triangle", "saw", "noise", "crackle". A looping clip is rendered a little longer and its
// tail is cross-faded into its head, so it repeats without a click.
struct ClipRecipe
{
    static constexpr float kMaxDuration = 30.f;

    std::string name;
    double duration = 0.0; // s
    float volume = 1.f;    // level of the loudest sample; layer volumes only weigh the layers against each other
    bool loop = false;
    std::vector<ClipLayer> layers;

    // Reads one recipe from its entry of the file; every problem (a misspelt field too) is an error of the
    // entry's content, and false means the recipe is not to be synthesised.
    static bool Parse(const std::string& name, const Config& fields, ClipRecipe& out);

    // Mono 16-bit PCM of `duration` seconds at `sampleRate`. Deterministic: noise is seeded from the name.
    AudioClip Synthesise(int sampleRate) const;
};

} // namespace vh::engine
