#pragma once

#include "engine/core/Time.h"

#include <cstdint>

namespace vh
{

// The 0.1 s steps of the burn and repair routines, counted from the moment they start: step k is due at
// start + k × interval of game time, so a frame that does not fall on a step neither loses nor gains time,
// and every step already due (a slow frame, a hitch) runs in the frame that finds it due.
class StepClock
{
public:
    explicit StepClock(double interval) : m_Interval(interval), m_Start(engine::Time::NowPrecise()) {}

    // The next step's time has come.
    bool Due() const { return engine::Time::NowPrecise() + kSlack >= DueTime(m_Next); }
    // Counts the due step as taken.
    void Take() { ++m_Next; }
    // Steps taken so far.
    std::int64_t Taken() const { return m_Next - 1; }
    double DueTime(std::int64_t step) const { return m_Start + static_cast<double>(step) * m_Interval; }

private:
    // Frame times add up in binary: 180 frames of 1/60 s may fall a hair short of 3 s.
    static constexpr double kSlack = 1e-7;

    double m_Interval;
    double m_Start;
    std::int64_t m_Next = 1;
};

} // namespace vh
