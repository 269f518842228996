/*
 * Draws an index from a table of weights by turning the weights into running sums and searching
 * those for a random number. Both choosing functions first put the table through WeightsProblem,
 * because the search needs sums that never fall.
 */
#include "world/RandomChoiceFollowingDistribution.h"

#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>

namespace vh
{

namespace
{
std::vector<float> RunningSums(const std::vector<float>& weights)
{
    std::vector<float> sums(weights.size());
    float total = 0.f;
    for (std::size_t i = 0; i < weights.size(); ++i)
        sums[i] = total += weights[i];
    return sums;
}
} // namespace

std::string WeightsProblem(const std::vector<float>& weights)
{
    bool positive = false;
    for (float w : weights)
    {
        if (!std::isfinite(w) || w < 0.f)
            return "a weight is negative or not a number";
        positive = positive || w > 0.f;
    }
    if (!weights.empty() && !positive)
        return "every weight is 0, so nothing can be chosen";
    return {};
}

int ChooseByRunningSum(const std::vector<float>& weights, float draw)
{
    if (weights.empty() || !WeightsProblem(weights).empty())
        return -1;
    // Weights {0, 2, 3} give sums {0, 2, 5}: a draw of 2 picks index 1, 2.5 picks 2, and 0 lands
    // on index 0 and moves on to 1.
    const std::vector<float> sums = RunningSums(weights);
    // Bisection: the first running sum at or above the draw.
    auto it = std::lower_bound(sums.begin(), sums.end(), draw);
    if (it == sums.end())
        return -1;
    std::size_t i = static_cast<std::size_t>(it - sums.begin());
    // Only leading zero weights share a running sum with the draw of 0: step over them.
    while (i < weights.size() && weights[i] <= 0.f)
        ++i;
    return i < weights.size() ? static_cast<int>(i) : -1;
}

int RandomChoiceFollowingDistribution(const std::vector<float>& weights)
{
    if (weights.empty() || !WeightsProblem(weights).empty())
        return -1;
    // Added in the same order as RunningSums, so the top of the draw matches the last running sum;
    // a draw above that sum gives -1.
    float total = 0.f;
    for (float w : weights)
        total += w;
    return ChooseByRunningSum(weights, engine::Random::Range(0.f, total));
}

} // namespace vh
