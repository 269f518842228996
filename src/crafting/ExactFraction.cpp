/*
 * Does exact arithmetic on reduced 128-bit fractions and turns repair costs, repair times and burn
 * times into whole numbers. Floats come in through Of, which reads their decimal digits, and leave
 * through one of the two rounding methods at the very end, so no binary rounding creeps in
 * between. Results of the arithmetic go through the two-argument constructor and its Reduce, and
 * comparison and rounding rely on the form this leaves: lowest terms, positive denominator.
 */
#include "crafting/ExactFraction.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace vh
{

namespace
{
using Wide = ExactFraction::Wide;

// Euclid's algorithm on the magnitudes. The result is at least 1, even for two zeros, so callers
// may divide by it; with 0 and 5 it is 5, which turns 0/5 into 0/1.
Wide Gcd(Wide a, Wide b)
{
    if (a < 0)
        a = -a;
    if (b < 0)
        b = -b;
    while (b != 0)
    {
        const Wide t = a % b;
        a = b;
        b = t;
    }
    return a == 0 ? 1 : a;
}

// Floor division for a positive divisor.
Wide FloorDiv(Wide num, Wide den)
{
    // Integer division cuts toward zero, so an inexact negative quotient is one too high: -7 / 2
    // gives -3, the floor is -4.
    Wide q = num / den;
    if ((num % den != 0) && (num < 0))
        --q;
    return q;
}
} // namespace

ExactFraction::ExactFraction(Wide num, Wide den) : m_Num(num), m_Den(den)
{
    if (m_Den == 0)
    {
        m_Num = 0;
        m_Den = 1;
    }
    Reduce();
}

void ExactFraction::Reduce()
{
    // The sign belongs on the numerator: operator< and both roundings need a positive denominator.
    if (m_Den < 0)
    {
        m_Den = -m_Den;
        m_Num = -m_Num;
    }
    const Wide g = Gcd(m_Num, m_Den);
    m_Num /= g;
    m_Den /= g;
}

ExactFraction ExactFraction::Of(float value)
{
    if (!std::isfinite(value))
        return ExactFraction();
    char text[64];
    // Without a precision argument to_chars writes the shortest digits that read back as the same
    // float. It adds no terminator, hence the string built up to result.ptr.
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
    const std::string s(text, result.ptr);
    // "d.ddddde±x": the digits and the power of ten.
    const std::size_t e = s.find('e');
    Wide mantissa = 0;
    int fractionDigits = 0;
    bool negative = false;
    bool afterPoint = false;
    for (std::size_t i = 0; i < e; ++i)
    {
        const char c = s[i];
        if (c == '-')
            negative = true;
        else if (c == '.')
            afterPoint = true;
        else
        {
            mantissa = mantissa * 10 + (c - '0');
            if (afterPoint)
                ++fractionDigits;
        }
    }
    // 18.75 is written "1.875e+01": mantissa 1875, three fraction digits, exponent 1 - 3 = -2, so
    // 1875/100, reduced to 75/4. At most one of the two loops below runs.
    const int exponent = std::atoi(s.c_str() + e + 1) - fractionDigits;
    Wide num = negative ? -mantissa : mantissa;
    Wide den = 1;
    for (int i = 0; i < exponent; ++i)
        num *= 10;
    for (int i = 0; i < -exponent; ++i)
        den *= 10;
    return ExactFraction(num, den);
}

ExactFraction ExactFraction::operator+(const ExactFraction& o) const
{
    return ExactFraction(m_Num * o.m_Den + o.m_Num * m_Den, m_Den * o.m_Den);
}

ExactFraction ExactFraction::operator-(const ExactFraction& o) const
{
    return ExactFraction(m_Num * o.m_Den - o.m_Num * m_Den, m_Den * o.m_Den);
}

ExactFraction ExactFraction::operator*(const ExactFraction& o) const
{
    // Cross-reduced first, so long chains stay far inside the range.
    const Wide g1 = Gcd(m_Num, o.m_Den);
    // For 3/4 × 2/9, g1 is 3 and g2 is 2, which leaves 1/2 × 1/3 = 1/6.
    const Wide g2 = Gcd(o.m_Num, m_Den);
    return ExactFraction((m_Num / g1) * (o.m_Num / g2), (m_Den / g2) * (o.m_Den / g1));
}

ExactFraction ExactFraction::operator/(const ExactFraction& o) const
{
    if (o.m_Num == 0)
        return ExactFraction();
    // The reciprocal of a negative divisor has a negative denominator, which Reduce turns round.
    return *this * ExactFraction(o.m_Den, o.m_Num);
}

bool ExactFraction::operator<(const ExactFraction& o) const { return m_Num * o.m_Den < o.m_Num * m_Den; }
// Comparing the fields is enough because equal values have the same reduced form.
bool ExactFraction::operator==(const ExactFraction& o) const { return m_Num == o.m_Num && m_Den == o.m_Den; }

// Compares twice the remainder above the floor with the denominator. 5/2 has floor 2, an even
// number, and stays 2; 7/2 has floor 3 and becomes 4; -5/2 has floor -3 and becomes -2.
std::int64_t ExactFraction::RoundHalfEven() const
{
    const Wide q = FloorDiv(m_Num, m_Den);
    const Wide twice = 2 * (m_Num - q * m_Den);
    if (twice > m_Den || (twice == m_Den && q % 2 != 0))
        return static_cast<std::int64_t>(q + 1);
    return static_cast<std::int64_t>(q);
}

std::int64_t ExactFraction::RoundHalfUp() const
{
    // Rounding the magnitude and restoring the sign sends halves away from zero: 5/2 gives (10 +
    // 2) / 4 = 3, and -5/2 gives -3.
    const bool negative = m_Num < 0;
    const Wide magnitude = negative ? -m_Num : m_Num;
    const Wide rounded = (2 * magnitude + m_Den) / (2 * m_Den);
    return static_cast<std::int64_t>(negative ? -rounded : rounded);
}

double ExactFraction::ToDouble() const { return static_cast<double>(m_Num) / static_cast<double>(m_Den); }

// Ratio 0.6, durability 25 of 100 and an amount of 10 give exactly 4.5, which rounds to 4, so 5
// are needed. An unworn item still needs 1.
int AnvilNeeds(float requirementRatio, float currentDurability, float defaultDurability, int recipeAmount)
{
    const ExactFraction worn = ExactFraction::Of(defaultDurability) - ExactFraction::Of(currentDurability);
    const ExactFraction share =
        ExactFraction::Of(requirementRatio) * worn * ExactFraction(recipeAmount) / ExactFraction::Of(defaultDurability);
    return static_cast<int>(share.RoundHalfEven()) + 1;
}

// 40 of 100 left and a duration of 5 s give 3 s, so 30 steps. A default durability of 0 gives 0
// steps through the division rule.
int RepairSteps(float currentDurability, float defaultDurability, int durationSeconds)
{
    const ExactFraction worn = ExactFraction::Of(defaultDurability) - ExactFraction::Of(currentDurability);
    const ExactFraction seconds = worn * ExactFraction(durationSeconds) / ExactFraction::Of(defaultDurability);
    return static_cast<int>((seconds * ExactFraction(10)).RoundHalfUp());
}

// 2.25 s is 22.5 steps and becomes 23.
int TimeSteps(float seconds)
{
    return static_cast<int>((ExactFraction::Of(seconds) * ExactFraction(10)).RoundHalfUp());
}

} // namespace vh
