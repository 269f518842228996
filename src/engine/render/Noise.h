#pragma once

#include <array>
#include <cstdint>

namespace vh::engine
{

// Seeded gradient noise: smooth values in about [-1, 1], the same for the same seed on every machine.
class Noise
{
public:
    explicit Noise(std::uint64_t seed = 0);

    float At(float x, float y) const;
    float At(float x, float y, float z) const;
    // Octaves of At, each at twice the frequency and `gain` times the amplitude; normalised to about [-1, 1].
    float Fractal(float x, float y, int octaves, float gain = 0.5f) const;
    // 1 on the ridges, falling to 0 in between: mountain chains.
    float Ridged(float x, float y, int octaves, float gain = 0.5f) const;

    // A stateless hash of (seed, a, b) in [0, 1): for jitter that must not depend on drawing order.
    static float Hash01(std::uint64_t seed, std::int64_t a, std::int64_t b = 0);

private:
    std::array<std::uint8_t, 512> m_Perm{};
};

// A small deterministic generator for content that must not disturb the game's own random sequence.
class SplitMix
{
public:
    explicit SplitMix(std::uint64_t seed) : m_State(seed) {}
    std::uint64_t Next();
    // [0, 1)
    float Value();
    float Range(float lo, float hi) { return lo + (hi - lo) * Value(); }

private:
    std::uint64_t m_State;
};

} // namespace vh::engine
