/*
 * Moves an upright capsule through the physics world by sweeps. Move first pushes the capsule out
 * of overlaps, then Run splits the motion into an up, a sideways and a down pass, each a SlidePass
 * that stops at or slides along what it hits. A move blocked on walkable ground is tried again,
 * lifted by the step offset, and the better Attempt is kept. Only then are the transform, flags
 * and velocity written and the hits reported. EnsureShapes has to succeed before a sweep, since it
 * builds the shape that is swept.
 */
#include "engine/physics/CharacterController.h"

#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/ControllerColliderHit.h"
#include "engine/physics/PhysicsState.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vh::engine
{

namespace
{
// Room left between the grown capsule and what it stopped at, so the next sweep starts outside.
constexpr float kContactOffset = 0.001f;
// Bounds the sweeps of one pass; motion still left after the fifth is dropped.
constexpr int kMaxSlides = 5;

// The passes in the order Run makes them; SlidePass answers a hit differently in each.
enum Pass
{
    kUp,
    kSide,
    kDown,
};

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
} // namespace

// One surface met by a sweep, kept until the move is complete. The distance travelled is summed
// over the passes of its attempt, up to this hit.
struct CharacterController::Contact
{
    Vector3 point{0.f};
    Vector3 normal{0.f};
    Collider* collider = nullptr;
    float travelled = 0.f;
};

// Outcome of one trial. Run fills it without touching the transform, so Move can compare two
// trials and drop one.
struct CharacterController::Attempt
{
    Vector3 end{0.f};
    CollisionFlags flags = CollisionFlags::None;
    bool blocked = false;        // a wall (or a slope too steep) stopped the sideways part
    bool groundHit = false;      // the downward part touched something
    bool landedWalkable = false; // ... and it can be stood on
    Vector3 groundPoint{0.f};    // where it stands then
    float travelled = 0.f;
    std::vector<Contact> contacts;
};

CharacterController::CharacterController() = default;

// Beyond what Collider copies, only the settings are taken over. The sweep shape is not shared, so
// EnsureShapes builds the copy its own.
CharacterController::CharacterController(const CharacterController& other)
    : Collider(other), m_Height(other.m_Height), m_Radius(other.m_Radius), m_Center(other.m_Center),
      m_SlopeLimit(other.m_SlopeLimit), m_StepOffset(other.m_StepOffset), m_SkinWidth(other.m_SkinWidth)
{
}

CharacterController::~CharacterController() = default;

void CharacterController::Configure(const Config& config)
{
    // A negative value ends as 0 even where 0 is refused; Dimensions later lifts a radius of 0 to
    // 0.001.
    auto positive = [&](const char* field, float& value, bool allowZero) {
        if (config.Read(field, value) && (value < 0.f || (!allowZero && value == 0.f)))
        {
            config.Fail(field, allowZero ? "expected a number of 0 or more" : "expected a number above 0");
            value = std::max(value, 0.f);
        }
    };
    positive("m_Height", m_Height, true);
    positive("m_Radius", m_Radius, false);
    config.Read("m_Center", m_Center);
    positive("m_SlopeLimit", m_SlopeLimit, true);
    positive("m_StepOffset", m_StepOffset, true);
    positive("m_SkinWidth", m_SkinWidth, true);
}

void CharacterController::SetHeight(float height)
{
    m_Height = height;
    EnsureShapes();
}

void CharacterController::SetRadius(float radius)
{
    m_Radius = radius;
    EnsureShapes();
}

void CharacterController::SetCenter(const Vector3& center)
{
    m_Center = center;
    // The size does not depend on the centre, so the object is only placed again and no shape is
    // rebuilt.
    if (InWorld())
    {
        m_State->world->PlaceObject(*this);
        m_State->world->MarkPlaced(*this);
    }
}

// World size of the upright capsule: the wider of the x and z scales applies to the radius, y to
// the height. Radius 0.5 and height 2 at scale (1, 0.4, 1) give max(0.8, 1) = 1, a sphere, so the
// cylinder part is never negative.
void CharacterController::Dimensions(float& radius, float& height) const
{
    const Vector3 s = glm::abs(GetTransform().LossyScale());
    radius = std::max(std::abs(m_Radius) * std::max(s.x, s.z), 0.001f);
    height = std::max(std::abs(m_Height) * s.y, 2.f * radius);
}

Vector3 CharacterController::CapsuleCenter() const
{
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * (m_Center * t.LossyScale());
}

Vector3 CharacterController::Bottom() const
{
    float r = 0.f, h = 0.f;
    Dimensions(r, h);
    return CapsuleCenter() - Math::Up() * (h * 0.5f);
}

Vector3 CharacterController::Top() const
{
    float r = 0.f, h = 0.f;
    Dimensions(r, h);
    return CapsuleCenter() + Math::Up() * (h * 0.5f);
}

void CharacterController::ShapePose(Vector3& position, Quaternion& rotation) const
{
    // The capsule stays upright whichever way the object turns.
    position = CapsuleCenter();
    rotation = Math::Identity();
}

Bounds CharacterController::LocalBounds() const
{
    float r = 0.f, h = 0.f;
    Dimensions(r, h);
    const Vector3 s = glm::abs(GetTransform().LossyScale());
    const Vector3 e(r, h * 0.5f, r);
    // Back to local units, with extent 0 on an axis whose scale is 0.
    return Bounds{m_Center,
                  Vector3(s.x > 0.f ? e.x / s.x : 0.f, s.y > 0.f ? e.y / s.y : 0.f, s.z > 0.f ? e.z / s.z : 0.f)};
}

bool CharacterController::BuildShape(detail::ShapeBuild& out, const Vector3&, bool) const
{
    float r = 0.f, h = 0.f;
    Dimensions(r, h);
    out.shape = std::make_unique<btCapsuleShape>(r, h - 2.f * r);
    // No offset here: CapsuleCenter, which ShapePose uses, already contains m_Center.
    out.offset.setIdentity();
    out.volume = Math::Pi * r * r * (h - 2.f * r) + 4.f / 3.f * Math::Pi * r * r * r;
    return true;
}

// Compares the current size with the one last built, so a scale changed on the transform is picked
// up by the next Move without a setter call. False means there is no object in the world to move.
bool CharacterController::EnsureShapes()
{
    float r = 0.f, h = 0.f;
    Dimensions(r, h);
    const float skin = std::max(m_SkinWidth, 0.001f);
    const bool sizeChanged = r != m_BuiltRadius || h != m_BuiltHeight;
    if (sizeChanged || skin != m_BuiltSkin || !m_SweepShape)
    {
        // Only the radius grows by the skin, which widens the capsule on all sides: radius 0.5
        // with skin 0.08 sweeps at 0.58 and stops with the real capsule about a skin's width away.
        // The world's own shape has no skin, so a new skin alone does not reshape it.
        m_SweepShape = std::make_unique<btCapsuleShape>(r + skin, h - 2.f * r);
        if (sizeChanged && InWorld())
            m_State->world->Reshape(*this);
        m_BuiltRadius = r;
        m_BuiltHeight = h;
        m_BuiltSkin = skin;
    }
    return InWorld() && m_State->object;
}

// Pushes the centre out of the deepest overlap, then asks again, because leaving one collider can
// lead into another. After four rounds any overlap left is accepted, which bounds the cost in
// tight places.
void CharacterController::Recover(Vector3& center)
{
    auto* shape = static_cast<const btConvexShape*>(m_State->build.shape.get());
    for (int i = 0; i < 4; ++i)
    {
        const auto found = m_State->world->Penetrations(*this, *shape, center);
        if (found.empty())
            return;
        const auto deepest = std::max_element(found.begin(), found.end(),
                                              [](const auto& a, const auto& b) { return a.depth < b.depth; });
        center += deepest->normal * (deepest->depth + kContactOffset);
    }
}

// Sweeps from at.end and, at each hit, turns the rest of the motion along the surface. It
// continues from where the previous pass ended, so the order of the passes matters.
void CharacterController::SlidePass(Attempt& at, const Vector3& motion, int pass) const
{
    // Slopes are compared by the normal's y: a limit of 45 degrees makes a surface walkable from
    // about 0.707 upwards.
    const float cosLimit = std::cos(std::clamp(m_SlopeLimit, 0.f, 90.f) * Math::Deg2Rad);
    const Vector3 along = Math::Normalized(motion);
    Vector3 remaining = motion;
    Vector3 planes[3];
    int planeCount = 0;
    for (int i = 0; i < kMaxSlides; ++i)
    {
        const float length = glm::length(remaining);
        if (length < 1e-5f)
            return;
        const PhysicsWorld::SweepHit hit = m_State->world->Sweep(*this, *m_SweepShape, at.end, at.end + remaining);
        if (!hit.hit)
        {
            at.end += remaining;
            at.travelled += length;
            return;
        }
        // Off the surface again: sideways along its normal; up and down straight back, so that standing
        // on a slope does not creep down it.
        at.end += remaining * hit.fraction + (pass == kSide ? hit.normal : -along) * kContactOffset;
        at.travelled += length * hit.fraction;
        at.contacts.push_back({hit.point, hit.normal, hit.collider, at.travelled});
        Vector3 n = hit.normal;
        const bool walkable = n.y >= cosLimit - 1e-4f;
        if (pass == kUp)
        {
            // A ceiling ends the rise; there is no sliding along it.
            at.flags |= CollisionFlags::Above;
            return;
        }
        if (pass == kDown)
        {
            at.groundHit = true;
            at.flags |= CollisionFlags::Below;
            // Resting on an edge gives a slanted normal, so StandsOn looks at the face itself
            // before the ground counts as too steep.
            if (walkable || StandsOn(at.end, hit.point, cosLimit))
            {
                at.landedWalkable = true;
                at.groundPoint = hit.point;
                return;
            }
            // Too steep to stand on: slide down along it.
        }
        else if (walkable)
            at.flags |= CollisionFlags::Below;
        else
        {
            // Walls and slopes too steep to climb stop the sideways move like upright walls.
            at.flags |= n.y < -0.01f ? CollisionFlags::Above : CollisionFlags::Sides;
            at.blocked = true;
            // With the normal flattened, the slide stays level instead of being led up the steep
            // slope. A normal without a horizontal part gives no direction to slide in, so the
            // pass ends.
            const Vector3 flat(n.x, 0.f, n.z);
            if (glm::dot(flat, flat) < 1e-8f)
                return;
            n = glm::normalize(flat);
        }
        // Only the unused share goes on, less the part pointing into the surface. With (1, 0, 0)
        // left and a normal of (-0.6, 0, 0.8), the dot product is -0.6 and (0.64, 0, 0.48)
        // remains.
        remaining *= 1.f - hit.fraction;
        if (const float into = glm::dot(remaining, n); into < 0.f)
            remaining -= n * into;
        // In a corner: follow the crease of the two planes, or stop where three meet.
        for (int p = 0; p < planeCount; ++p)
            if (glm::dot(remaining, planes[p]) < -1e-6f)
            {
                const Vector3 crease = glm::cross(planes[p], n);
                // A cross product near zero means the planes are parallel and have no crease to
                // follow.
                if (planeCount >= 2 || glm::dot(crease, crease) < 1e-8f)
                    return;
                const Vector3 c = glm::normalize(crease);
                remaining = c * glm::dot(remaining, c);
                break;
            }
        if (planeCount < 3)
            planes[planeCount++] = n;
        // Ends the pass once the slide no longer gains ground in the direction first asked for;
        // otherwise it could go to and fro in a corner.
        if (glm::dot(remaining, along) <= 1e-6f)
            return;
    }
}

bool CharacterController::StandsOn(const Vector3& center, const Vector3& point, float cosLimit) const
{
    // The capsule rests on an edge (of a step, a ledge) at a slant; what counts is the face the edge tops.
    Vector3 inward(point.x - center.x, 0.f, point.z - center.z);
    // Shifts the probe 0.02 away from the capsule's axis, past the edge and onto the face. A point
    // straight below the centre gives no direction and is used as it is.
    inward = glm::dot(inward, inward) > 1e-8f ? glm::normalize(inward) * 0.02f : Vector3(0.f);
    Vector3 face;
    return m_State->world->SurfaceBelow(*this, point + inward + Math::Up() * 0.05f, 0.1f, face) &&
           face.y >= cosLimit - 1e-4f;
}

// One trial of the whole motion. The lift of stepUp is added to the rise and taken back in the
// fall, so it does not remain as height gained.
CharacterController::Attempt CharacterController::Run(const Vector3& start, const Vector3& horizontal, float vertical,
                                                      float stepUp) const
{
    Attempt at;
    at.end = start;
    const float rise = std::max(vertical, 0.f);
    if (rise + stepUp > 0.f)
    {
        SlidePass(at, Math::Up() * (rise + stepUp), kUp);
        // Running into a ceiling while only stepping up is no contact of the move.
        if (rise <= 0.f)
        {
            at.flags = CollisionFlags::None;
            at.contacts.clear();
        }
    }
    // Measures the lift really reached, beyond the rise asked for: with no rise, a step of 0.3 and
    // a ceiling met after 0.2, the fall grows by about 0.2 only.
    const float stepped = std::max(0.f, at.end.y - start.y - rise);
    if (glm::dot(horizontal, horizontal) > 0.f)
        SlidePass(at, horizontal, kSide);
    const float fall = std::max(-vertical, 0.f) + stepped;
    if (fall > 0.f)
        SlidePass(at, Math::Down() * fall, kDown);
    return at;
}

CollisionFlags CharacterController::Move(const Vector3& motion)
{
    if (!EnsureShapes())
    {
        m_Flags = CollisionFlags::None;
        m_Velocity = Vector3(0.f);
        return m_Flags;
    }
    // Stopped before it can reach the transform; flags and velocity keep their values from the
    // last move.
    if (!Finite(motion))
    {
        Log::Error("CharacterController '" + GetGameObject().Path() +
                   "': Move was given a motion that is not a number");
        return m_Flags;
    }
    PhysicsWorld& world = *m_State->world;
    world.PrepareQuery();
    // The transform may have been changed since the last placing, and the world's object has to
    // follow before the sweeps start.
    if (world.Moved(*this))
    {
        world.PlaceObject(*this);
        world.MarkPlaced(*this);
    }
    const Vector3 start = CapsuleCenter();
    Vector3 center = start;
    Recover(center);

    const Vector3 horizontal(motion.x, 0.f, motion.z);
    Attempt result = Run(center, horizontal, motion.y, 0.f);
    // The first trial has a down pass only if motion.y is below 0, so a purely level motion never
    // finds ground here and climbs no step. Callers need some downward motion, such as gravity, in
    // each move.
    if (result.blocked && result.landedWalkable && m_StepOffset > 0.f && motion.y <= 0.f)
    {
        // Blocked on the ground: try again lifted by the step offset, and keep that if it got further and
        // stands on something walkable no more than a step above the ground (or stepped over into the air).
        Attempt stepped = Run(center, horizontal, motion.y, m_StepOffset);
        // Only the sideways pass sets blocked, so horizontal is not zero here and can be
        // normalized.
        const Vector3 dir = glm::normalize(horizontal);
        // With a step offset of 0.3, a ledge 0.25 above the ground is accepted and one at 0.35 is
        // not.
        const bool lands = stepped.landedWalkable ? stepped.groundPoint.y - result.groundPoint.y <= m_StepOffset + 0.01f
                                                  : !stepped.groundHit;
        // The lifted trial must get further by a small margin, so a tie keeps the plain one.
        if (lands && glm::dot(stepped.end - center, dir) > glm::dot(result.end - center, dir) + 1e-4f)
            result = std::move(stepped);
    }

    Transform& t = GetTransform();
    // Applied as a difference because the transform's origin need not be the capsule's centre.
    // CapsuleCenter still gives the old place here, so the push from Recover is carried over too.
    t.SetPosition(t.Position() + (result.end - CapsuleCenter()));
    world.PlaceObject(*this);
    world.MarkPlaced(*this);
    m_Flags = result.flags;
    const TimeState& time = GetScene().GetEngine().GetTime();
    const float dt = time.inFixedStep ? time.fixedDelta : time.delta;
    // Taken from the distance really covered, the push out of overlaps included, and not from the
    // motion asked for.
    m_Velocity = dt > 0.f ? (result.end - start) / dt : Vector3(0.f);

    if (result.contacts.empty())
        return m_Flags;
    // Contacts go out once the move is complete, so handlers see the controller where it ended.
    const Vector3 direction = Math::Normalized(motion);
    std::vector<ControllerColliderHit> hits;
    hits.reserve(result.contacts.size());
    for (const Contact& c : result.contacts)
    {
        ControllerColliderHit h;
        h.controller = this;
        h.collider = c.collider;
        h.rigidbody = c.collider->AttachedRigidbody();
        h.gameObject = &c.collider->GetGameObject();
        h.point = c.point;
        h.normal = c.normal;
        h.moveDirection = direction;
        h.moveLength = c.travelled;
        hits.push_back(h);
    }
    // Handlers may add or remove components, so the receivers are listed beforehand and held by
    // Ref; one that is gone or disabled by its turn is skipped.
    std::vector<Ref<Component>> receivers;
    for (const auto& c : GetGameObject().Components())
        receivers.emplace_back(c.get());
    // A handler may call Move again and overwrite m_Flags; the caller still gets the flags of this
    // move.
    const CollisionFlags flags = m_Flags;
    for (const ControllerColliderHit& h : hits)
        for (const Ref<Component>& ref : receivers)
            if (Component* c = ref.Get(); c && c->Enabled() && !GetGameObject().IsDestroying())
                c->OnControllerColliderHit(h);
    return flags;
}

} // namespace vh::engine
