/*
 * Ties a game object to a slot in its surface's Detour crowd. The crowd does the moving;
 * AfterCrowdStep then copies the result to the transform, decides on arrival and turns the object.
 * The destination and the flags for path, arrival and stop live in the component, so a goal
 * survives the loss of the slot and can be asked for again in a new one. A slot index of 0 or more
 * has to mean that the surface and its crowd exist, since the methods that read the crowd check
 * nothing else; ForgetCrowd must therefore run before a crowd is destroyed.
 */
#include "engine/navigation/NavMeshAgent.h"

#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationSystem.h"

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>
#include <algorithm>
#include <cmath>
#include <limits>

namespace vh::engine
{

// Copies the settings and leaves the surface, slot, destination and flags at their defaults. With
// a shared slot index the copy would remove the original's agent from the crowd.
NavMeshAgent::NavMeshAgent(const NavMeshAgent& other)
    : Component(other), m_Speed(other.m_Speed), m_Acceleration(other.m_Acceleration),
      m_AngularSpeed(other.m_AngularSpeed), m_StoppingDistance(other.m_StoppingDistance), m_Radius(other.m_Radius),
      m_Height(other.m_Height), m_UpdateRotation(other.m_UpdateRotation)
{
}

NavMeshAgent::~NavMeshAgent() { LeaveSurface(); }

void NavMeshAgent::Configure(const Config& c)
{
    c.Read("m_Speed", m_Speed);
    c.Read("m_Acceleration", m_Acceleration);
    c.Read("m_AngularSpeed", m_AngularSpeed);
    c.Read("m_StoppingDistance", m_StoppingDistance);
    c.Read("m_Radius", m_Radius);
    c.Read("m_Height", m_Height);
    c.Read("m_UpdateRotation", m_UpdateRotation);
    // The negated comparisons also reject NaN.
    if (!(m_Speed >= 0.f))
        c.Fail("m_Speed", "must be 0 or more");
    if (!(m_Radius > 0.f) || !(m_Height > 0.f))
        c.Fail("m_Radius", "the agent must have a size");
}

void NavMeshAgent::OnEnable()
{
    NavigationSystem* system = NavigationSystem::Of(GetScene().GetEngine());
    NavMeshSurface* surface = system ? system->SurfaceFor(GetTransform().Position()) : nullptr;
    if (surface)
        JoinSurface(*surface);
    else if (system)
        system->WaitForBake(*this); // a surface of the same scene may not be awake yet
    else
        TellOffMesh();
}

void NavMeshAgent::TellOffMesh()
{
    if (m_ToldOffMesh)
        return;
    m_ToldOffMesh = true;
    Log::Warning("'" + GetGameObject().Name() + "' is not on the navigation mesh");
}

void NavMeshAgent::OnDisable() { LeaveSurface(); }

void NavMeshAgent::JoinSurface(NavMeshSurface& surface)
{
    LeaveSurface();
    // AddToCrowd reads m_Surface, so it is set first. The agent stays registered with the surface
    // even when it finds no place in the crowd, and Repath can try again later.
    m_Surface = &surface;
    surface.AddAgent(*this);
    if (AddToCrowd(GetTransform().Position()))
    {
        // A destination may have been set before there was a crowd, and the new slot knows nothing
        // of it.
        if (m_HasPath)
            RequestTarget();
    }
    else
        TellOffMesh();
}

void NavMeshAgent::LeaveSurface()
{
    // Reaches the crowd through m_Surface, so it has to come before the pointer is cleared.
    RemoveFromCrowd();
    if (m_Surface)
        m_Surface->RemoveAgent(*this);
    m_Surface = nullptr;
}

// Gives up any old slot, snaps `position` to the mesh within the usual reach and takes a new slot
// there. That slot has no target, so callers follow with RequestTarget when a path is wanted. On
// false the agent has no slot and the object has not been moved.
bool NavMeshAgent::AddToCrowd(const Vector3& position)
{
    RemoveFromCrowd();
    if (!m_Surface || !m_Surface->Crowd())
        return false;
    NavMeshHit hit;
    const Vector3 reach(NavMesh::kSearchHorizontal, NavMesh::kSearchVertical, NavMesh::kSearchHorizontal);
    if (!m_Surface->Mesh()->Nearest(position, reach, hit))
        return false;
    dtCrowdAgentParams params{};
    params.radius = m_Radius;
    params.height = m_Height;
    params.maxAcceleration = m_Acceleration;
    params.maxSpeed = m_Speed;
    // The ranges grow with the agent: a radius of 0.4 gives 4.8 units for neighbours and walls and
    // 12 for shortening the path.
    params.collisionQueryRange = m_Radius * 12.f;
    params.pathOptimizationRange = m_Radius * 30.f;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                         DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    params.obstacleAvoidanceType = 0;
    params.separationWeight = 2.f;
    m_CrowdIndex = m_Surface->Crowd()->addAgent(&hit.position.x, &params);
    // addAgent gives -1 when the crowd has no free slot.
    if (m_CrowdIndex < 0)
        return false;
    GetTransform().SetPosition(hit.position);
    m_ToldOffMesh = false;
    return true;
}

void NavMeshAgent::RemoveFromCrowd()
{
    if (m_CrowdIndex >= 0 && m_Surface && m_Surface->Crowd())
        m_Surface->Crowd()->removeAgent(m_CrowdIndex);
    // Reset even when there is no crowd to leave, so that no later call uses a stale index.
    m_CrowdIndex = -1;
}

// Turns m_Destination into a polygon and a point on it for the crowd. m_Destination itself is not
// moved onto the mesh, so each new request starts from the place that was asked for.
bool NavMeshAgent::RequestTarget()
{
    dtCrowd* crowd = m_Surface ? m_Surface->Crowd() : nullptr;
    if (!crowd || m_CrowdIndex < 0)
        return false;
    const float extents[3] = {NavMesh::kSearchHorizontal, NavMesh::kSearchVertical, NavMesh::kSearchHorizontal};
    dtPolyRef ref = 0;
    float nearest[3];
    crowd->getNavMeshQuery()->findNearestPoly(&m_Destination.x, extents, crowd->getFilter(0), &ref, nearest);
    if (!ref)
    {
        // Off the mesh: head for the reachable point nearest to it, as a partial path would.
        const float wide[3] = {50.f, 50.f, 50.f};
        crowd->getNavMeshQuery()->findNearestPoly(&m_Destination.x, wide, crowd->getFilter(0), &ref, nearest);
        if (!ref)
            return false;
    }
    // A new request cancels an earlier arrival. While the agent is stopped nothing is sent, and
    // true then means that a point on the mesh was found; SetStopped(false) asks again.
    m_Arrived = false;
    if (m_Stopped)
        return true;
    return crowd->requestMoveTarget(m_CrowdIndex, ref, nearest);
}

void NavMeshAgent::SetSpeed(float speed)
{
    m_Speed = std::max(speed, 0.f);
    if (!IsOnNavMesh())
        return;
    dtCrowd* crowd = m_Surface->Crowd();
    // updateAgentParameters replaces the whole set, so the change is made on a copy of the current
    // values.
    dtCrowdAgentParams params = crowd->getAgent(m_CrowdIndex)->params;
    params.maxSpeed = m_Speed;
    crowd->updateAgentParameters(m_CrowdIndex, &params);
}

bool NavMeshAgent::SetDestination(const Vector3& target)
{
    // Kept even when the result is false: an agent off the mesh asks for it once it gets a slot.
    m_Destination = target;
    m_HasPath = true;
    if (!IsOnNavMesh())
        return false;
    return RequestTarget();
}

bool NavMeshAgent::PathPending() const
{
    if (!IsOnNavMesh() || !m_HasPath)
        return false;
    const dtCrowdAgent* a = m_Surface->Crowd()->getAgent(m_CrowdIndex);
    return a->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           a->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           a->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

float NavMeshAgent::RemainingDistance() const
{
    if (!IsOnNavMesh() || !m_HasPath)
        return 0.f;
    if (PathPending())
        return std::numeric_limits<float>::infinity();
    const dtCrowdAgent* a = m_Surface->Crowd()->getAgent(m_CrowdIndex);
    Vector3 at(a->npos[0], a->npos[1], a->npos[2]);
    if (m_Arrived || a->ncorners == 0)
        return glm::length(m_Destination - at);
    float distance = 0.f;
    for (int i = 0; i < a->ncorners; ++i)
    {
        const Vector3 corner(a->cornerVerts[i * 3], a->cornerVerts[i * 3 + 1], a->cornerVerts[i * 3 + 2]);
        distance += glm::length(corner - at);
        at = corner;
    }
    // The crowd holds just the next few corners. Unless the last is the path's end, the rest
    // counts as a straight line, so later bends are not measured. From (0,0,0) with corners
    // (3,0,0) and (3,0,4) and the destination at (3,0,10) this gives 3 + 4 + 6 = 13.
    if (!(a->cornerFlags[a->ncorners - 1] & DT_STRAIGHTPATH_END))
        distance += glm::length(m_Destination - at);
    return distance;
}

Vector3 NavMeshAgent::Velocity() const
{
    if (!IsOnNavMesh())
        return Vector3(0.f);
    const dtCrowdAgent* a = m_Surface->Crowd()->getAgent(m_CrowdIndex);
    return Vector3(a->vel[0], a->vel[1], a->vel[2]);
}

void NavMeshAgent::SetStopped(bool stopped)
{
    if (m_Stopped == stopped)
        return;
    m_Stopped = stopped;
    if (!IsOnNavMesh())
        return;
    if (stopped)
    {
        // A velocity request takes the place of the move target, so the crowd forgets the goal.
        // That is why resuming has to request it again from m_Destination.
        const float zero[3] = {0.f, 0.f, 0.f};
        m_Surface->Crowd()->requestMoveVelocity(m_CrowdIndex, zero);
    }
    else if (m_HasPath)
        RequestTarget();
}

bool NavMeshAgent::Warp(const Vector3& position)
{
    if (!m_Surface)
    {
        // JoinSurface starts from the transform's position, so the object moves first. It stays
        // there even if no surface takes it.
        GetTransform().SetPosition(position);
        if (NavigationSystem* system = NavigationSystem::Of(GetScene().GetEngine()))
            if (NavMeshSurface* surface = system->SurfaceFor(position); surface && IsActiveAndEnabled())
                JoinSurface(*surface);
        return IsOnNavMesh();
    }
    // A warp takes a fresh slot at the new place, so the target has to be requested again below.
    if (!AddToCrowd(position))
    {
        GetTransform().SetPosition(position);
        return false;
    }
    if (m_HasPath)
        RequestTarget();
    return true;
}

void NavMeshAgent::ResetPath()
{
    m_HasPath = false;
    m_Arrived = false;
    if (IsOnNavMesh())
        m_Surface->Crowd()->resetMoveTarget(m_CrowdIndex);
}

void NavMeshAgent::Repath()
{
    if (!m_Surface)
        return;
    // The slot is missing after ForgetCrowd or a failed AddToCrowd; try again from where the
    // object stands.
    if (!IsOnNavMesh())
    {
        if (!AddToCrowd(GetTransform().Position()))
            return;
    }
    // An agent that has arrived is not sent off again.
    if (m_HasPath && !m_Arrived)
        RequestTarget();
}

void NavMeshAgent::AfterCrowdStep(float deltaTime)
{
    if (!IsOnNavMesh())
        return;
    dtCrowd* crowd = m_Surface->Crowd();
    const dtCrowdAgent* a = crowd->getAgent(m_CrowdIndex);
    const Vector3 position(a->npos[0], a->npos[1], a->npos[2]);
    Transform& transform = GetTransform();
    transform.SetPosition(position);
    // It stops a little inside its stopping distance, so that "within the stopping distance" holds once stopped.
    if (m_HasPath && !m_Arrived && !PathPending() &&
        RemainingDistance() <= std::max(m_StoppingDistance - kArrivalMargin, 0.05f))
    {
        // The limit is 1.85 for a stopping distance of 2, and 0.05 for the default of 0, where
        // subtracting the margin would make it negative and out of reach.
        m_Arrived = true;
        const float zero[3] = {0.f, 0.f, 0.f};
        crowd->requestMoveVelocity(m_CrowdIndex, zero);
        // Stops where it is rather than braking past the stopping distance.
        if (dtCrowdAgent* editable = crowd->getEditableAgent(m_CrowdIndex))
            for (int i = 0; i < 3; ++i)
                editable->vel[i] = editable->dvel[i] = editable->nvel[i] = 0.f;
    }
    // On arrival the lines above zeroed this same crowd agent, so it does not turn in that step.
    // Height is left out to keep slopes from affecting the heading, and the squared limit of 0.01
    // means 0.1 units per second.
    const Vector3 velocity(a->vel[0], 0.f, a->vel[2]);
    if (m_UpdateRotation && glm::dot(velocity, velocity) > 0.01f)
    {
        // Yaw from +Z towards +X: a velocity of (1,0,0) gives 90.
        const float want = glm::degrees(std::atan2(velocity.x, velocity.z));
        const float have = transform.EulerAngles().y;
        // remainder picks the short way round: wanting -170 from 170 gives 20, not -340. At 360
        // degrees per second and a step of 0.02 seconds the clamp then lets 7.2 of it through.
        float turn = std::remainder(want - have, 360.f);
        const float step = m_AngularSpeed * deltaTime;
        turn = std::clamp(turn, -step, step);
        // Builds the rotation from yaw alone, so pitch and roll are overwritten.
        transform.SetRotation(glm::angleAxis(glm::radians(have + turn), Vector3(0.f, 1.f, 0.f)));
    }
}

} // namespace vh::engine
