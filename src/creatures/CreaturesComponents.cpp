/*
 * Enters the creature component types in the engine's component registry, each under a text name
 * by which it can then be asked for.
 */
#include "creatures/CreaturesComponents.h"

#include "creatures/AIAnimator.h"
#include "creatures/AIDeathHandler.h"
#include "creatures/AIMovement.h"
#include "creatures/Attack.h"
#include "creatures/Chase.h"
#include "creatures/Detection.h"
#include "creatures/Eat.h"
#include "creatures/GoalPlanner.h"
#include "creatures/Patrol.h"
#include "creatures/RunAway.h"
#include "engine/core/ComponentRegistry.h"

namespace vh
{
void RegisterCreaturesComponents()
{
    // The registry is one shared instance, so this has to run before anything asks it for one of
    // these names.
    auto& r = engine::ComponentRegistry::Instance();
    r.Register<Detection>("Detection");
    r.Register<AIMovement>("AIMovement");
    r.Register<GoalPlanner>("GoalPlanner");
    r.Register<Chase>("Chase");
    r.Register<Attack>("Attack");
    r.Register<Patrol>("Patrol");
    r.Register<RunAway>("RunAway");
    r.Register<Eat>("Eat");
    r.Register<AIAnimator>("AIAnimator");
    r.Register<AIDeathHandler>("AIDeathHandler");
}
} // namespace vh
