#pragma once

#include "core/ListenerHandle.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Math.h"
#include "engine/physics/CollisionFlags.h"
#include "player/PlayerComponent.h"

namespace vh::engine
{
class CharacterController;
}

namespace vh
{

// Moves the player's body on the capsule character controller: walking, running, crouching, jumping,
// climbing ladders, falling, sliding down steep ground and pushing loose bodies. It reads MovementInput,
// approves Run, Jump and Crouch, keeps Walk in step with the motion and publishes IsGrounded and Velocity.
// The velocity computed in a frame is applied in the next.
class InventoryController;

class CCDrivenController : public PlayerComponent
{
public:
    float m_Acceleration = 5.f;
    float m_Damping = 8.f;
    float m_AirControl = 0.15f;
    float m_ForwardSpeed = 4.f;
    float m_SidewaysSpeed = 3.5f;
    float m_BackwardSpeed = 3.f;
    // Speed factor by the ground's slope ÷ the capsule's slope limit.
    engine::AnimationCurve m_SlopeMultiplier = engine::AnimationCurve::Linear(0.f, 1.f, 1.f, 1.f);
    float m_AntiBumpFactor = 1.f;
    bool m_EnableRunning = true;
    float m_RunSpeedMultiplier = 1.8f;
    bool m_EnableJumping = true;
    float m_JumpHeight = 1.f;
    float m_JumpSpeedFromLadder = 5.f;
    bool m_EnableCrouching = true;
    float m_CrouchSpeedMultiplier = 0.7f;
    float m_CrouchHeight = 1.f;
    float m_CrouchDuration = 0.3f;
    float m_SpeedOnLadder = 1.f;
    bool m_EnableSliding = true;
    float m_SlideLimit = 32.f;
    float m_SlidingSpeed = 15.f;
    float m_PushForce = 60.f;
    float m_Gravity = 20.f;
    // The camera pivot, lowered with the capsule while crouching; unset: nothing follows the height.
    engine::Ref<engine::Transform> m_LookRoot;
    // The build menu's two jump controls: the normal one, and the big one shown near a ladder.
    engine::Ref<engine::GameObject> NormalJump;
    engine::Ref<engine::GameObject> BigJump;

    float m_DesiredSpeed = 0.f;
    engine::Vector3 m_CurrentVelocity{0.f};
    engine::Vector3 m_DesiredVelocity{0.f};
    engine::Vector3 m_SlideVelocity{0.f};
    engine::Vector3 m_LastSurfaceNormal{0.f};
    engine::CollisionFlags m_LastCollisionFlags = engine::CollisionFlags::None;
    float m_UncrouchedHeight = 0.f;
    bool m_PreviouslyGrounded = false;
    float m_LastTimeToggledCrouching = 0.f;
    int m_JumpedFrom = 0;

    static constexpr const char* LadderTag = "Ladder";

    void Configure(const engine::Config& config) override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;
    void OnControllerColliderHit(const engine::ControllerColliderHit& hit) override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    bool TryStart_Jump();
    bool TryStart_Run();
    bool TryStart_Crouch();
    bool TryStop_Crouch();

    // Puts the feet at `position` and stops every motion.
    void Teleport(const engine::Vector3& position);
    engine::CharacterController* Controller() const { return m_Controller.Get(); }
    // The angle in degrees between world up and the last contact's normal; 0 without a contact.
    float SlopeAngle() const;

private:
    void MoveOnGround(PlayerEventHandler& player, float dt);
    void Swim(PlayerEventHandler& player, float dt);
    void Fall(float dt);
    void ClimbLadder(PlayerEventHandler& player, float dt);
    // Sets m_DesiredSpeed and m_DesiredVelocity from the input; returns the target.
    engine::Vector3 TargetVelocity(PlayerEventHandler& player);
    void Approach(const engine::Vector3& target, float dt);
    bool InventoryIsClosed() const;
    bool Grounded() const;
    engine::Transform* FrontLadder(PlayerEventHandler& player) const;
    void ShowJump(bool big);
    void StartHeightChange(float height);
    engine::Routine C_ChangeHeight(float target);
    void SetHeight(float height);

    engine::Ref<engine::CharacterController> m_Controller;
    engine::Ref<PlayerEventHandler> m_Hooked;
    engine::Ref<InventoryController> m_Inventory;
    ListenerHandle m_JumpTryer, m_RunTryer, m_CrouchTryer, m_CrouchStopTryer, m_SleepStopped;
    engine::RoutineHandle m_HeightChange;
    float m_StandingEyeHeight = 0.f;
};

} // namespace vh
