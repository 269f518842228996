/*
 * Switches a box collider on and off as its object comes into and goes out of view. Awake settles
 * which box that is, or disables the component on a mineable resource, which must keep its
 * collider.
 */
#include "world/TerrainPerformance.h"

#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "world/MineableObject.h"

namespace vh
{

void TerrainPerformance::Configure(const engine::Config& c) { c.ReadRef("box", box); }

void TerrainPerformance::Awake()
{
    if (GetGameObject().GetComponentInParent<MineableObject>())
    {
        engine::Log::Warning("TerrainPerformance on the resource '" + GetGameObject().Path() +
                             "' is switched off: a resource stays solid wherever the camera looks");
        SetEnabled(false);
        return;
    }
    if (!box)
        box = GetGameObject().GetComponent<engine::BoxCollider>();
}

void TerrainPerformance::OnBecameVisible()
{
    if (engine::BoxCollider* b = box.Get(); b && Enabled())
        b->SetEnabled(true);
}

void TerrainPerformance::OnBecameInvisible()
{
    // Enabled is tested because a box set by configuration stays bound after Awake's refusal and
    // would otherwise still be switched off.
    if (engine::BoxCollider* b = box.Get(); b && Enabled())
        b->SetEnabled(false);
}

} // namespace vh
