#pragma once

namespace vh
{
// Detection, AIMovement, GoalPlanner, Chase, Attack, Patrol, RunAway, Eat, AIAnimator and AIDeathHandler, by
// their own names.
void RegisterCreaturesComponents();
} // namespace vh
