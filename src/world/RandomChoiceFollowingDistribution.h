#pragma once

#include <string>
#include <vector>

namespace vh
{

// Picks a position of `weights` with a chance proportional to its weight: a draw from 0 to the sum of the
// weights (both ends included) picks the first position whose running sum reaches the draw and whose own
// weight is above 0, so a zero weight is never chosen, not even by a draw of exactly 0. -1 for a table that
// cannot be drawn from (see WeightsProblem).
int RandomChoiceFollowingDistribution(const std::vector<float>& weights);
// The same with the draw given (tests, and callers with a generator of their own).
int ChooseByRunningSum(const std::vector<float>& weights, float draw);

// Empty when a draw can be made from `weights`: none negative or not finite, and at least one above 0. An
// empty table is the caller's to judge (a resource without loot yields nothing).
std::string WeightsProblem(const std::vector<float>& weights);

} // namespace vh
