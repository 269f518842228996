#pragma once

namespace vh::engine
{
class GameObject;
}

namespace vh
{

struct HealthEventData;

// Anything a blow or a shot can hurt: creature body parts, dummies. A component of the hit object.
class IDamageable
{
public:
    virtual ~IDamageable() = default;
    virtual void ReceiveDamage(const HealthEventData& data) = 0;
};

// The hit object's enabled damage receiver, or nullptr.
IDamageable* FindDamageable(const engine::GameObject& object);

} // namespace vh
