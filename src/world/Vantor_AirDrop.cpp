/*
 * Feels for the ground below a crate on each Update until it finds some, then changes the crate
 * over to its landed state once. Land can also be called directly, without the ray, to put a crate
 * into that state.
 */
#include "world/Vantor_AirDrop.h"

#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace vh
{

void Vantor_AirDrop::Configure(const engine::Config& c)
{
    c.ReadRef("GroundDetection", GroundDetection);
    c.ReadRef("Canopy", Canopy);
    c.ReadRef("m_Body", m_Body);
}

void Vantor_AirDrop::Awake()
{
    // A configured body wins; otherwise the one on this object is used.
    if (!m_Body.Get())
        m_Body = GetGameObject().GetComponent<engine::Rigidbody>();
}

void Vantor_AirDrop::Update()
{
    if (!Landed && GroundBelow())
        Land();
}

bool Vantor_AirDrop::GroundBelow() const
{
    const engine::Vector3 from = GetTransform().Position();
    // All hits are walked, because the crate's own colliders or the player may lie on the ray
    // before the ground does.
    for (const engine::RaycastHit& hit :
         engine::Physics::RaycastAll(from, {0.f, -1.f, 0.f}, GroundRay, engine::Physics::kDefaultRaycastLayers,
                                     engine::QueryTriggerInteraction::Ignore))
    {
        const engine::GameObject& other = hit.collider->GetGameObject();
        if (other.Name() == PlayerName || &other == &GetGameObject() || other.GetTransform().IsChildOf(GetTransform()))
            continue;
        return true;
    }
    return false;
}

void Vantor_AirDrop::Land()
{
    // Ends the ray tests in Update from the next frame on.
    Landed = true;
    if (engine::Rigidbody* body = m_Body.Get())
    {
        body->SetDrag(0.f);
        body->SetMass(LandedMass);
    }
    for (engine::GameObject* part : {GroundDetection.Get(), Canopy.Get()})
        if (part)
            GetScene().GetEngine().Destroy(part);
}

} // namespace vh
