#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

#include <memory>

namespace vh::engine
{
class Collider;
}

namespace vh
{

class InteractableObject;

// Where the interaction ray hit.
struct RaycastHitInfo
{
    engine::Vector3 point{0.f};
    engine::Vector3 normal{0.f};
    float distance = 0.f;
    engine::Ref<engine::Collider> collider;
};

// One hit of the interaction ray, as published on the player's hub.
struct RaycastData
{
    bool ObjectIsInteractable = false;
    engine::Ref<engine::GameObject> GameObject;
    engine::Ref<vh::InteractableObject> InteractableObject;
    RaycastHitInfo HitInfo;
};

// The hub publishes hits by pointer: "none" is an empty pointer, and a new hit is a new object, so listeners
// see a change even when the same object is hit again.
using RaycastDataPtr = std::shared_ptr<const RaycastData>;

} // namespace vh
