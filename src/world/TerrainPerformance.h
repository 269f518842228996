#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace vh::engine
{
class BoxCollider;
}

namespace vh
{

// Spares physics the box collider of an object no camera sees: off while its renderer is invisible to every
// camera, on when it is seen. Not for trees or rocks (refused with a warning): a collider switched off
// behind the player could be walked through.
class TerrainPerformance : public engine::Component
{
public:
    // Found on the object when not configured.
    engine::Ref<engine::BoxCollider> box;

    void Configure(const engine::Config& config) override;
    void Awake() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;
};

} // namespace vh
