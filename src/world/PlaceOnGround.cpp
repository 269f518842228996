/*
 * Sets its object's height from the terrain as it wakes, leaving x and z alone. Without a terrain,
 * or outside its area, the object stays put.
 */
#include "world/PlaceOnGround.h"

#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Terrain.h"
#include "world/IslandGenerator.h"

namespace vh
{

void PlaceOnGround::Configure(const engine::Config& c) { c.Read("m_Height", m_Height); }

void PlaceOnGround::Awake()
{
    engine::Terrain* terrain = engine::Terrain::Active();
    if (!terrain)
        terrain = GetScene().FindObjectOfType<engine::Terrain>();
    if (!terrain)
        return;
    // Must precede the sampling below, which needs the finished ground.
    if (IslandGenerator* generator = terrain->GetGameObject().GetComponent<IslandGenerator>())
        generator->EnsureGenerated();
    engine::Transform& t = GetTransform();
    engine::Vector3 p = t.Position();
    if (!terrain->Contains(p))
        return;
    // Ground at 12 and m_Height 0.5 give 12.5.
    p.y = terrain->SampleHeight(p) + m_Height;
    t.SetPosition(p);
}

} // namespace vh
