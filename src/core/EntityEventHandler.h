#pragma once

#include "core/Activity.h"
#include "core/Attempt.h"
#include "core/HealthEventData.h"
#include "core/Message.h"
#include "core/Value.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace vh
{

// The hub every entity's components meet on: they try, read and listen; the component owning a rule installs
// itself as the approver or filter.
class EntityEventHandler : public engine::Component
{
public:
    Value<float> Health{100.f};
    Attempt<const HealthEventData&> ChangeHealth;
    Value<bool> IsGrounded{true};
    Value<engine::Vector3> Velocity{engine::Vector3(0.f)};
    Message<float> Land;
    Message<> Death;
    Message<> Respawn;
};

} // namespace vh
