/*
 * Drives the player's capsule with a velocity kept between frames. Update moves the capsule first,
 * publishes the grounding and the measured velocity, then lets one mode (swimming, ground, falling
 * or ladder) work out the velocity for the next move. Start hooks tryers into the player's Jump,
 * Run and Crouch; those for jumping and crouching also change the velocity or start a height
 * change when they approve. Collision callbacks supply the surface normal used for slopes, and
 * trigger callbacks maintain the list of ladders that selects the ladder mode.
 */
#include "player/CCDrivenController.h"

#include "core/PlayerEventHandler.h"
#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ControllerColliderHit.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "items/inventory/InventoryController.h"

#include <algorithm>
#include <cmath>

namespace vh
{
namespace
{
// Stick x becomes local x and stick y becomes local z, so (0, 1) means straight ahead.
engine::Vector3 Flat(const engine::Vector2& v) { return {v.x, 0.f, v.y}; }

engine::Vector2 ClampedInput(const PlayerEventHandler& player)
{
    engine::Vector2 input = player.MovementInput.Get();
    const float length = glm::length(input);
    // Only longer inputs are shortened: (1, 1) becomes about (0.71, 0.71), so diagonals gain no
    // speed, while a half-pushed (0, 0.5) stays as it is and moves at half speed.
    if (length > 1.f)
        input /= length;
    return input;
}

// Every layer but the player's own: the casts start inside the player's capsule.
std::uint32_t AllButPlayer()
{
    return engine::Physics::kAllLayers & ~engine::Layers::Bit(engine::Layers::NameToLayer("Player"));
}
} // namespace

void CCDrivenController::Configure(const engine::Config& c)
{
    c.Read("m_Acceleration", m_Acceleration);
    c.ReadRef("NormalJump", NormalJump);
    c.ReadRef("BigJump", BigJump);
    c.Read("m_Damping", m_Damping);
    c.Read("m_AirControl", m_AirControl);
    c.Read("m_ForwardSpeed", m_ForwardSpeed);
    c.Read("m_SidewaysSpeed", m_SidewaysSpeed);
    c.Read("m_BackwardSpeed", m_BackwardSpeed);
    c.Read("m_SlopeMultiplier", m_SlopeMultiplier);
    c.Read("m_AntiBumpFactor", m_AntiBumpFactor);
    c.Read("m_EnableRunning", m_EnableRunning);
    c.Read("m_RunSpeedMultiplier", m_RunSpeedMultiplier);
    c.Read("m_EnableJumping", m_EnableJumping);
    c.Read("m_JumpHeight", m_JumpHeight);
    c.Read("m_JumpSpeedFromLadder", m_JumpSpeedFromLadder);
    c.Read("m_EnableCrouching", m_EnableCrouching);
    c.Read("m_CrouchSpeedMultiplier", m_CrouchSpeedMultiplier);
    c.Read("m_CrouchHeight", m_CrouchHeight);
    c.Read("m_CrouchDuration", m_CrouchDuration);
    c.Read("m_SpeedOnLadder", m_SpeedOnLadder);
    c.Read("m_EnableSliding", m_EnableSliding);
    c.Read("m_SlideLimit", m_SlideLimit);
    c.Read("m_SlidingSpeed", m_SlidingSpeed);
    c.Read("m_PushForce", m_PushForce);
    c.Read("m_Gravity", m_Gravity);
    c.ReadRef("m_LookRoot", m_LookRoot);
    if (m_CrouchHeight <= 0.f)
        c.Fail("m_CrouchHeight", "expected a height above 0");
    // Zero is accepted, since C_ChangeHeight handles it without dividing by it.
    if (m_CrouchDuration < 0.f)
        c.Fail("m_CrouchDuration", "expected a number of 0 or more");
}

void CCDrivenController::Start()
{
    m_Controller = GetGameObject().GetComponent<engine::CharacterController>();
    if (!m_Controller)
    {
        engine::Log::Error("CCDrivenController on '" + GetGameObject().Path() +
                           "' needs a CharacterController on its object; it stays still");
        SetEnabled(false);
        return;
    }
    // The capsule must be at standing height here: this value is what TryStop_Crouch returns to
    // and what SetHeight measures the eye offset from.
    m_UncrouchedHeight = m_Controller->m_Height;
    // Found once: looking for a missing singleton would search the scene every frame.
    m_Inventory = InventoryController::Instance();
    if (engine::Transform* look = m_LookRoot.Get())
        m_StandingEyeHeight = look->LocalPosition().y;
    PlayerEventHandler* player = Player();
    if (!player)
    {
        engine::Log::Warning("CCDrivenController on '" + GetGameObject().Path() + "' found no player");
        return;
    }
    // Remembered so that OnDestroy unhooks from the same player; while it is unset, Update and the
    // tryers do nothing.
    m_Hooked = player;
    m_JumpTryer = player->Jump.AddStartTryer([this] { return TryStart_Jump(); });
    m_RunTryer = player->Run.AddStartTryer([this] { return TryStart_Run(); });
    m_CrouchTryer = player->Crouch.AddStartTryer([this] { return TryStart_Crouch(); });
    m_CrouchStopTryer = player->Crouch.AddStopTryer([this] { return TryStop_Crouch(); });
    m_SleepStopped = player->Sleep.AddStopListener([this] { m_CurrentVelocity = engine::Vector3(0.f); });
}

void CCDrivenController::OnDestroy()
{
    // The callbacks capture this object, so they have to be gone before it is. A player that no
    // longer exists has nothing left to unhook from.
    if (PlayerEventHandler* player = m_Hooked.Get())
    {
        player->Jump.RemoveStartTryer(m_JumpTryer);
        player->Run.RemoveStartTryer(m_RunTryer);
        player->Crouch.RemoveStartTryer(m_CrouchTryer);
        player->Crouch.RemoveStopTryer(m_CrouchStopTryer);
        player->Sleep.RemoveStopListener(m_SleepStopped);
    }
}

bool CCDrivenController::InventoryIsClosed() const
{
    const InventoryController* inventory = m_Inventory.Get();
    // Without an inventory the player counts as free to move.
    return !inventory || inventory->IsClosed();
}

bool CCDrivenController::Grounded() const
{
    const engine::CharacterController* controller = m_Controller.Get();
    return controller && controller->IsGrounded();
}

// Runs every frame outside water, so each object is switched only when its state differs from the
// wanted one.
void CCDrivenController::ShowJump(bool big)
{
    if (engine::GameObject* normal = NormalJump.Get(); normal && normal->ActiveSelf() == big)
        normal->SetActive(!big);
    if (engine::GameObject* ladder = BigJump.Get(); ladder && ladder->ActiveSelf() != big)
        ladder->SetActive(big);
}

// The ladder entered first wins. Entries that no longer refer to an object are dropped until a
// live one is in front, so this can change the player's list even though the method is const.
engine::Transform* CCDrivenController::FrontLadder(PlayerEventHandler& player) const
{
    while (!player.NearLadders.empty() && !player.NearLadders.front())
        player.NearLadders.pop_front();
    return player.NearLadders.empty() ? nullptr : &player.NearLadders.front()->GetTransform();
}

float CCDrivenController::SlopeAngle() const
{
    // The normal starts as zero, which has no direction to measure an angle from; this counts as
    // flat.
    if (glm::dot(m_LastSurfaceNormal, m_LastSurfaceNormal) < 1e-12f)
        return 0.f;
    return engine::Math::Angle(engine::Math::Up(), m_LastSurfaceNormal);
}

void CCDrivenController::Update()
{
    engine::CharacterController* controller = m_Controller.Get();
    PlayerEventHandler* player = m_Hooked.Get();
    if (!controller || !player)
        return;
    const float dt = engine::Time::Delta();

    // Moving comes first so that the flags, grounding and velocity read below belong to this
    // frame's motion.
    m_LastCollisionFlags = controller->Move(m_CurrentVelocity * dt);
    const bool grounded = controller->IsGrounded();
    // A landing is contact below after a frame that ended off the ground; m_PreviouslyGrounded
    // still holds the last frame's state here.
    if (engine::HasFlag(m_LastCollisionFlags, engine::CollisionFlags::Below) && !m_PreviouslyGrounded)
    {
        if (player->Jump.Active())
            player->Jump.ForceStop();
        // Downwards only: being pushed up out of something (a bag dropped at the feet) is no landing.
        player->Land.Send(std::max(0.f, -player->Velocity.Get().y));
    }
    player->IsGrounded.Set(grounded);
    // Has to follow the landing above, which reads the velocity published a frame earlier: a y of
    // -8 there sends a landing speed of 8, whereas the new velocity may already have been stopped
    // by the ground.
    player->Velocity.Set(controller->Velocity());

    // Water takes precedence over ladders and falling.
    if (player->Swim.Active())
    {
        player->Walk.ForceStop();
        player->Run.ForceStop();
        Swim(*player, dt);
    }
    else if (!FrontLadder(*player))
    {
        ShowJump(false);
        // When the capsule is still grounded but a jump is active, neither branch runs. The upward
        // speed set by TryStart_Jump thus reaches the next Move without being damped by Approach.
        if (!grounded)
        {
            player->Walk.ForceStop();
            player->Run.ForceStop();
            Fall(dt);
        }
        else if (!player->Jump.Active())
            MoveOnGround(*player, dt);
    }
    else
    {
        ShowJump(true);
        player->Walk.ForceStop();
        player->Run.ForceStop();
        if (player->Crouch.Active())
            player->Crouch.TryStop();
        // A jump begun on the ground ends on reaching a ladder; one begun from the ladder
        // (m_JumpedFrom is 1) is left running.
        if (player->Jump.Active() && m_JumpedFrom == 0)
            player->Jump.ForceStop();
        ClimbLadder(*player, dt);
    }
    // Stored last, because both the landing test and Fall compare against the previous frame.
    m_PreviouslyGrounded = grounded;
}

engine::Vector3 CCDrivenController::TargetVelocity(PlayerEventHandler& player)
{
    const engine::Vector2 input = ClampedInput(player);
    engine::Vector3 direction(0.f);
    float speed = 0.f;
    const float forward = m_ForwardSpeed * player.MovementSpeedFactor.Get();
    if (glm::length(input) > 0.f)
    {
        direction = GetTransform().TransformDirection(Flat(input));
        speed = forward;
        // Any sideways part selects the sideways speed, and any backward part then overrides it.
        // With the defaults, (0.7, 0.7) uses 3.5 and (0.7, -0.7) uses 3.
        if (input.x != 0.f)
            speed = m_SidewaysSpeed;
        if (input.y < 0.f)
            speed = m_BackwardSpeed;
    }
    else
    {
        // A running player keeps going the way it moves; a zero velocity gives no direction at all.
        direction = engine::Math::Normalized(m_Controller->Velocity());
        speed = player.Run.Active() ? forward : 0.f;
    }
    // With the defaults and a speed factor of 1, running ahead gives 4 * 1.8 = 7.2; the backward
    // speed of 3 matches neither value and stays.
    if (player.Run.Active() && (speed == m_ForwardSpeed || speed == m_SidewaysSpeed))
        speed *= m_RunSpeedMultiplier;
    if (player.Crouch.Active())
        speed *= m_CrouchSpeedMultiplier;
    m_DesiredSpeed = speed;
    // Kept in a member because Fall goes on steering with it after the player leaves the ground.
    // The direction keeps the stick's length, so half a push at speed 4 gives 2.
    m_DesiredVelocity = direction * speed;
    return m_DesiredVelocity;
}

// Closes a share of the remaining gap each frame: at rate 5 and dt 0.02 that is 10 percent, or 16
// percent at the default damping of 8 when the target is zero. The clamp stops a long frame from
// overshooting the target.
void CCDrivenController::Approach(const engine::Vector3& target, float dt)
{
    const bool moving = glm::dot(target, target) > 0.f;
    const float rate = moving ? m_Acceleration : m_Damping;
    m_CurrentVelocity = engine::Math::Lerp(m_CurrentVelocity, target, std::clamp(rate * dt, 0.f, 1.f));
}

void CCDrivenController::MoveOnGround(PlayerEventHandler& player, float dt)
{
    engine::Vector3 target = TargetVelocity(player);
    // A zero target brakes the player through m_Damping rather than stopping it dead.
    if (!InventoryIsClosed())
        target = engine::Vector3(0.f);
    const float slope = SlopeAngle();
    const float limit = m_Controller->m_SlopeLimit;
    // The curve is read at the share of the slope limit in use: 22.5 degrees under a limit of 45
    // reads it at 0.5. A limit of zero reads it at 0 and avoids the division.
    target *= m_SlopeMultiplier.Evaluate(limit > 0.f ? slope / limit : 0.f);
    Approach(target, dt);

    // Walk follows the wanted speed, not the measured one. The threshold is on the squared length,
    // so 0.1 means a speed of about 0.32, and a running player is not walking as well.
    const float targetSquared = glm::dot(target, target);
    if (!player.Walk.Active() && targetSquared > 0.1f && !player.Run.Active())
        player.Walk.ForceStart();
    else if (player.Walk.Active() && (targetSquared < 0.1f || player.Run.Active()))
        player.Walk.ForceStop();

    // Releasing the stick does not by itself end a run, because TargetVelocity then still reports
    // the forward speed.
    if (player.Run.Active() &&
        (player.Stamina.Get() <= 0.f || player.MovementInput.Get().y < 0.f || m_DesiredSpeed == 0.f))
        player.Run.ForceStop();

    if (m_EnableSliding && !player.Swim.Active())
    {
        // The normal plus down points downhill: a 45 degree normal (0.71, 0.71, 0) gives (0.71,
        // -0.29, 0), while flat ground gives zero. The slide builds up while the ground is steeper
        // than the limit and fades out afterwards instead of ending at once.
        if (slope > m_SlideLimit)
            m_SlideVelocity += (m_LastSurfaceNormal + engine::Math::Down()) * m_SlidingSpeed * dt;
        else
            m_SlideVelocity =
                engine::Math::Lerp(m_SlideVelocity, engine::Vector3(0.f), std::clamp(10.f * dt, 0.f, 1.f));
        m_CurrentVelocity += m_SlideVelocity;
    }
    // A small constant downward speed replaces the vertical part and keeps the capsule pressed to
    // the ground over bumps and down slopes. A jump is exempt, as this would cancel it.
    if (!player.Jump.Active() && !player.Swim.Active())
        m_CurrentVelocity.y = -m_AntiBumpFactor;
}

// In water the whole velocity, up and down included, approaches what the stick asks for at the swimming
// speeds; then the light gravity and the upward pushes act. The falling branch would never steer, and a dive
// would never slow down.
void CCDrivenController::Swim(PlayerEventHandler& player, float dt)
{
    engine::Vector3 target = TargetVelocity(player);
    // With the inventory open the swimmer is braked, but gravity below still acts.
    if (!InventoryIsClosed())
        target = engine::Vector3(0.f);
    Approach(target, dt);
    m_CurrentVelocity.y -= m_Gravity * dt;
}

void CCDrivenController::Fall(float dt)
{
    const PlayerEventHandler* player = m_Hooked.Get();
    // Walking off an edge would otherwise start the fall with the downward speed that MoveOnGround
    // sets to hold the capsule down.
    if (m_PreviouslyGrounded && player && !player->Jump.Active())
        m_CurrentVelocity.y = 0.f;
    // The stick is not read in the air; this uses the last velocity asked for in another mode. By
    // default a wanted speed of 4 adds 4 * 5 * 0.15 = 3 per second, on top of the current velocity
    // rather than approaching a target.
    m_CurrentVelocity += m_DesiredVelocity * m_Acceleration * m_AirControl * dt;
    m_CurrentVelocity.y -= m_Gravity * dt;
}

void CCDrivenController::ClimbLadder(PlayerEventHandler& player, float dt)
{
    engine::Vector2 input = ClampedInput(player);
    engine::Vector3 target(0.f);
    const engine::Transform* ladder = FrontLadder(player);
    if (InventoryIsClosed() && ladder)
    {
        const engine::Vector3 look = player.LookDirection.Get();
        const float d = glm::dot(ladder->Forward(), look);
        // At the foot of the ladder, pulling back while looking along its forward, or pushing
        // ahead while looking against it, walks at up to 3 along the body's forward instead of
        // climbing. Without this the player could not step away from the ladder on the ground.
        if (((d >= 0.f && input.y < 0.f) || (d < 0.f && input.y > 0.f)) && Grounded())
            target = GetTransform().Forward() * input.y * 3.f;
        else
        {
            const engine::Vector3 right = ladder->Right(), up = ladder->Up(), forward = ladder->Forward();
            // Sideways movement runs at half the ladder speed and is mirrored when looking against
            // the ladder's forward, so that stick right stays right on the screen.
            engine::Vector3 v =
                right * (input.x * m_SpeedOnLadder / 2.f) * (d < 0.f ? -1.f : 1.f) + look * (input.y * m_SpeedOnLadder);
            // Onto the ladder's up axis, keeping the sideways part.
            const engine::Vector3 side = right * glm::dot(v, right);
            // The whole remaining length is turned onto the ladder's axis, so looking at a slant
            // costs no speed: with a ladder speed of 1, a full push and a look of (0, 0.6, 0.8)
            // along an upright ladder climb at 1, not 0.6. The sign of v.y alone chooses up or
            // down, and a level look climbs.
            const engine::Vector3 planar = v - side;
            const float length = glm::length(planar);
            const engine::Vector3 axis = v.y < 0.f ? -up : up;
            v = side + axis * length;
            // While the stick is used, a push along the ladder's forward, opposite to the way a
            // ladder jump leaves, holds the body against it.
            if (glm::length(input) > 0.f)
                v += forward;
            target = v;
        }
    }
    // Fall steers with this if the player comes off the ladder. No gravity is applied here, so
    // with an idle stick the player slows down and hangs still.
    m_DesiredVelocity = target;
    Approach(target, dt);
}

bool CCDrivenController::TryStart_Jump()
{
    PlayerEventHandler* player = m_Hooked.Get();
    if (!player || !m_Controller)
        return false;
    // Stamina has to be above 5; exactly 5 refuses the jump.
    if (player->Swim.Active() || !m_EnableJumping || player->Stamina.Get() <= 5.f)
        return false;
    const engine::Transform* ladder = FrontLadder(*player);
    if (!Grounded() && !ladder)
        return false;
    // Tested last because a successful stop already starts the stand-up. A refusal, under a low
    // ceiling or too soon after the last toggle, refuses the jump too.
    if (player->Crouch.Active() && !player->Crouch.TryStop())
        return false;
    // Drops the downward speed from walking or falling, so that it takes nothing from the jump.
    m_CurrentVelocity.y = 0.f;
    if (!ladder)
    {
        // The take-off speed that rises to m_JumpHeight under m_Gravity: the defaults give sqrt(2
        // * 20 * 1), about 6.3.
        m_CurrentVelocity += engine::Math::Up() * std::sqrt(2.f * m_Gravity * m_JumpHeight);
        m_JumpedFrom = 0;
    }
    else
    {
        // Pushes away from the ladder with no upward speed added. The 1 below tells Update not to
        // end this jump while the ladder is still near.
        m_CurrentVelocity += -ladder->Forward() * m_JumpSpeedFromLadder;
        m_JumpedFrom = 1;
    }
    return true;
}

// Only approves and changes nothing itself: the extra speed comes from TargetVelocity once Run is
// active, and MoveOnGround ends the run.
bool CCDrivenController::TryStart_Run()
{
    const PlayerEventHandler* player = m_Hooked.Get();
    return player && m_EnableRunning && InventoryIsClosed() && player->MovementInput.Get().y > 0.f &&
           player->Stamina.Get() > 0.f && Grounded() && !player->Crouch.Active() && !player->Aim.Active();
}

bool CCDrivenController::TryStart_Crouch()
{
    PlayerEventHandler* player = m_Hooked.Get();
    // The wait since the last toggle lets one height change finish before the next begins; with
    // the default duration, a request 0.2 seconds after the last toggle is refused.
    if (!player || !m_EnableCrouching || FrontLadder(*player) ||
        engine::Time::Now() - m_LastTimeToggledCrouching <= m_CrouchDuration || !Grounded() || player->Run.Active())
        return false;
    StartHeightChange(m_CrouchHeight);
    m_LastTimeToggledCrouching = engine::Time::Now();
    return true;
}

bool CCDrivenController::TryStop_Crouch()
{
    engine::CharacterController* controller = m_Controller.Get();
    if (!controller || engine::Time::Now() - m_LastTimeToggledCrouching <= m_CrouchDuration)
        return false;
    // The object's position is at the feet, as SetHeight centres the capsule at half its height.
    // The sphere is swept up by the height to be regained: 0.8 when going from 1 to 1.8.
    const engine::Vector3 top = GetTransform().Position() + engine::Math::Up() * controller->m_Height;
    const float radius = controller->m_Radius;
    const std::uint32_t mask = AllButPlayer();
    engine::RaycastHit hit;
    // A sphere that already touches a ceiling sees nothing when cast, so a ceiling that close blocks too.
    if (engine::Physics::CheckSphere(top, radius, mask, engine::QueryTriggerInteraction::Ignore) ||
        engine::Physics::SphereCast(top, radius, engine::Math::Up(), hit, std::abs(m_CrouchHeight - m_UncrouchedHeight),
                                    mask, engine::QueryTriggerInteraction::Ignore))
        return false;
    StartHeightChange(m_UncrouchedHeight);
    m_LastTimeToggledCrouching = engine::Time::Now();
    return true;
}

void CCDrivenController::StartHeightChange(float height)
{
    // Stopping the earlier change first keeps two routines from pulling the height towards
    // different targets.
    StopRoutine(m_HeightChange);
    m_HeightChange = StartRoutine(C_ChangeHeight(height));
}

engine::Routine CCDrivenController::C_ChangeHeight(float target)
{
    engine::CharacterController* controller = m_Controller.Get();
    if (!controller)
        co_return;
    // The speed comes from the distance still to go, so a change takes m_CrouchDuration wherever
    // it starts: 1.8 to 1 in 0.3 seconds is about 2.7 per second. A duration of zero uses a speed
    // so large that the first step with any elapsed time covers the distance.
    const float speed = m_CrouchDuration > 0.f ? std::abs(target - controller->m_Height) / m_CrouchDuration : 1e9f;
    while (true)
    {
        // Fetched again after each wait, since the controller may be gone by the next frame.
        controller = m_Controller.Get();
        if (!controller)
            co_return;
        SetHeight(engine::Math::MoveTowards(controller->m_Height, target, speed * engine::Time::Delta()));
        // The exact comparison relies on MoveTowards returning the target itself on its last step.
        if (controller->m_Height == target)
            co_return;
        co_await engine::NextFrame();
    }
}

void CCDrivenController::SetHeight(float height)
{
    // Not checked for null here: C_ChangeHeight, the caller, does so just before the call.
    engine::CharacterController* controller = m_Controller.Get();
    controller->SetHeight(height);
    // A centre at half the height keeps the feet in place while the top moves.
    controller->SetCenter({0.f, height * 0.5f, 0.f});
    if (engine::Transform* look = m_LookRoot.Get())
    {
        engine::Vector3 p = look->LocalPosition();
        // The eyes sink by as much as the capsule does: a standing eye height of 1.6 with the
        // capsule lowered from 1.8 to 1 gives 0.8.
        p.y = m_StandingEyeHeight - (m_UncrouchedHeight - height);
        look->SetLocalPosition(p);
    }
}

void CCDrivenController::OnControllerColliderHit(const engine::ControllerColliderHit& hit)
{
    // Recorded before the body test, because plain ground without a rigidbody has to supply the
    // slope too.
    m_LastSurfaceNormal = hit.normal;
    engine::Rigidbody* body = hit.rigidbody;
    if (!body || body->m_IsKinematic || !m_Controller)
        return;
    const float speed = glm::length(m_Controller->Velocity());
    // The push grows with the player's speed, so standing still pushes nothing; at speed 4 the
    // default factor is 60 * 4 = 240. The added upward part tilts the push upwards.
    body->AddForceAtPosition((hit.moveDirection + engine::Math::Up() * 0.35f) * m_PushForce * speed, hit.point);
}

void CCDrivenController::OnTriggerEnter(engine::Collider& other)
{
    engine::GameObject& object = other.GetGameObject();
    if (!object.CompareTag(LadderTag))
        return;
    // Appended at the back, so a ladder entered earlier stays the one in use.
    if (PlayerEventHandler* player = m_Hooked.Get())
        player->NearLadders.emplace_back(&object);
}

void CCDrivenController::OnTriggerExit(engine::Collider& other)
{
    engine::GameObject& object = other.GetGameObject();
    PlayerEventHandler* player = m_Hooked.Get();
    if (!player || !object.CompareTag(LadderTag))
        return;
    // That very ladder: leaving one ladder while inside another must not forget the other.
    auto& ladders = player->NearLadders;
    auto it = std::find_if(ladders.begin(), ladders.end(),
                           [&](const engine::Ref<engine::GameObject>& l) { return l.Get() == &object; });
    if (it != ladders.end())
        ladders.erase(it);
}

void CCDrivenController::Teleport(const engine::Vector3& position)
{
    GetTransform().SetPosition(position);
    // The wanted velocity is cleared too, or Fall would go on steering with it at the new place.
    m_CurrentVelocity = m_DesiredVelocity = m_SlideVelocity = engine::Vector3(0.f);
    m_DesiredSpeed = 0.f;
    // Update takes the landing speed from this published value, so an old fall must not count as a
    // hard landing after the move.
    if (PlayerEventHandler* player = m_Hooked.Get())
        player->Velocity.Set(engine::Vector3(0.f));
}

} // namespace vh
