#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace vh::engine
{
class Rigidbody;
}

namespace vh
{

// Spares physics the bodies no camera sees: kinematic while its object's renderer is invisible to every
// camera, dynamic again when it is seen. Not for trees or rocks (refused with a warning): a resource must
// stay solid behind the player.
class RigidbodyPerformance : public engine::Component
{
public:
    // Found on the object when not configured.
    engine::Ref<engine::Rigidbody> body;

    void Configure(const engine::Config& config) override;
    void Awake() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;
};

} // namespace vh
