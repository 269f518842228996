#pragma once

#include <cstdint>

namespace vh
{

// A fraction computed exactly from the shortest decimal forms of floats ("0.6", "35", "18.75"), so that costs
// and step counts come out as the numbers on the screen say, not as binary floats happen to round: 0.6f is
// 0.60000002384 as a double, and 0.6 × 7.5 would land just above the half it is meant to be.
class ExactFraction
{
public:
    __extension__ using Wide = __int128;

    ExactFraction() = default;
    ExactFraction(std::int64_t whole) : m_Num(whole), m_Den(1) {}

    // The float's shortest decimal form that reads back as the same float; NaN and infinities are 0.
    static ExactFraction Of(float value);

    ExactFraction operator+(const ExactFraction& other) const;
    ExactFraction operator-(const ExactFraction& other) const;
    ExactFraction operator*(const ExactFraction& other) const;
    // A zero divisor gives 0.
    ExactFraction operator/(const ExactFraction& other) const;
    bool operator<(const ExactFraction& other) const;
    bool operator==(const ExactFraction& other) const;

    // The nearest whole number; an exact half goes to the even neighbour.
    std::int64_t RoundHalfEven() const;
    // The nearest whole number; an exact half goes away from zero.
    std::int64_t RoundHalfUp() const;
    double ToDouble() const;

private:
    ExactFraction(Wide num, Wide den);
    void Reduce();

    Wide m_Num = 0;
    Wide m_Den = 1;
};

// The materials one ingredient of a repair needs: halfEven(ratio × (default − current) × amount / default)
// + 1.
int AnvilNeeds(float requirementRatio, float currentDurability, float defaultDurability, int recipeAmount);
// Whole 0.1 s steps of a repair: (default − current) / default × duration seconds, to the nearest step.
int RepairSteps(float currentDurability, float defaultDurability, int durationSeconds);
// Whole 0.1 s steps left in a time in seconds (a "Burn Time" or "Fuel Time" current value), to the nearest
// step.
int TimeSteps(float seconds);

} // namespace vh
