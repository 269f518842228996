#pragma once

#include <cstdint>

namespace vh::engine
{

// The clock of one engine. Game code reads it through the static Time accessors.
class TimeState
{
public:
    double now = 0.0;         // scaled seconds since start
    double unscaledNow = 0.0; // real seconds since start
    double fixedNow = 0.0;
    float delta = 0.f;
    float unscaledDelta = 0.f;
    float timeScale = 1.f;
    float fixedDelta = 0.02f;
    // A long frame (a hitch, a debugger stop) counts as at most this much real time.
    float maximumDelta = 1.f / 3.f;
    // And a frame moves game time by at most this much, whatever the time scale, so one frame runs at most
    // this many seconds of fixed steps; the rest is dropped. Time scale 100 at 60 frames a second fits.
    float maximumScaledDelta = 2.f;
    std::uint64_t frame = 0;
    bool inFixedStep = false;
    double fixedAccumulator = 0.0;
};

class Time
{
public:
    // Scaled frame time; inside FixedUpdate it is the fixed step.
    static float Delta();
    static float UnscaledDelta();
    static float Now();
    static double NowPrecise();
    static float UnscaledNow();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static float FixedDelta();
    static std::uint64_t Frame();
};

} // namespace vh::engine
