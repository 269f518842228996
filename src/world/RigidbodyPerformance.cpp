/*
 * Switches a rigidbody between dynamic and kinematic as its object comes into and goes out of
 * view. Awake settles which body that is, or disables the component on a mineable resource.
 */
#include "world/RigidbodyPerformance.h"

#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "world/MineableObject.h"

namespace vh
{

void RigidbodyPerformance::Configure(const engine::Config& c) { c.ReadRef("body", body); }

void RigidbodyPerformance::Awake()
{
    if (GetGameObject().GetComponentInParent<MineableObject>())
    {
        engine::Log::Warning("RigidbodyPerformance on the resource '" + GetGameObject().Path() +
                             "' is switched off: a resource stays solid wherever the camera looks");
        SetEnabled(false);
        return;
    }
    if (!body)
        body = GetGameObject().GetComponent<engine::Rigidbody>();
}

void RigidbodyPerformance::OnBecameVisible()
{
    // Enabled is tested because Awake's refusal leaves a configured body bound, and this call
    // would otherwise still switch it.
    if (engine::Rigidbody* b = body.Get(); b && Enabled())
        b->SetIsKinematic(false);
}

void RigidbodyPerformance::OnBecameInvisible()
{
    if (engine::Rigidbody* b = body.Get(); b && Enabled())
        b->SetIsKinematic(true);
}

} // namespace vh
