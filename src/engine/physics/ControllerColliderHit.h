#pragma once

#include "engine/math/Math.h"

namespace vh::engine
{

class CharacterController;
class Collider;
class GameObject;
class Rigidbody;

// One contact of a CharacterController::Move, delivered to the controller's object with
// OnControllerColliderHit once the move is complete. The pointers are valid during the callback.
struct ControllerColliderHit
{
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr; // the touched collider's body, if it has one
    GameObject* gameObject = nullptr;
    Vector3 point{0.f};         // on the touched surface
    Vector3 normal{0.f};        // of the touched surface, pointing towards the controller
    Vector3 moveDirection{0.f}; // of the whole move, length 1
    float moveLength = 0.f;     // how far the capsule had travelled in this move when it touched
};

} // namespace vh::engine
