/*
 * Adds hunger state and four activities to the entity hub, all public for other code to use.
 */
#pragma once

#include "core/EntityEventHandler.h"

namespace vh
{

// A creature's hub.
class AIEventHandler : public EntityEventHandler
{
public:
    Value<bool> IsHungry{false};
    Value<float> LastFedTime{0.f};
    Activity Patrol;
    Activity Chase;
    Activity Attack;
    Activity RunAway;
};

} // namespace vh
