/*
 * Holds shared height data and builds a Bullet height field from it. Configure and SetTerrainData
 * check the data before storing it, and the other methods treat null as no terrain. The bounds,
 * the shape pose and SampleHeight use the object's position alone, so rotation and scale have no
 * effect on the terrain.
 */
#include "engine/physics/TerrainCollider.h"

#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsState.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <string>

namespace vh::engine
{

void TerrainCollider::Configure(const Config& config)
{
    Collider::Configure(config);
    auto data = std::make_shared<TerrainData>();
    const bool a = config.Read("m_Resolution", data->resolution);
    const bool b = config.Read("m_Size", data->size);
    const bool c = config.Read("m_Heights", data->heights);
    // With none of the three keys read, the current data stays. Otherwise a new TerrainData
    // replaces it as a whole, and keys not given keep that type's defaults.
    if (!a && !b && !c)
        return;
    std::string problem;
    if (!data->IsValid(&problem))
    {
        config.Fail("m_Heights", problem);
        return;
    }
    m_Data = std::move(data);
}

void TerrainCollider::SetTerrainData(std::shared_ptr<const TerrainData> data)
{
    std::string problem;
    // Null is accepted and removes the terrain. Invalid data ends up as null too, so Refresh runs
    // in either case and the old terrain does not linger.
    if (data && !data->IsValid(&problem))
    {
        Log::Error("TerrainCollider '" + GetGameObject().Path() + "': " + problem + "; the terrain is not used");
        data.reset();
    }
    m_Data = std::move(data);
    Refresh();
}

float TerrainCollider::SampleHeight(const Vector3& worldPosition) const
{
    const Vector3 origin = GetTransform().Position();
    // SetTerrainData and Configure only keep valid data.
    if (!m_Data)
        return origin.y;
    return origin.y + m_Data->SampleHeight(worldPosition.x - origin.x, worldPosition.z - origin.z);
}

Bounds TerrainCollider::LocalBounds() const
{
    if (!m_Data || m_Data->heights.empty())
        return Bounds{};
    // The stored heights are multiples of size.y, and the terrain starts at the object's position
    // as its corner, not its centre.
    return Bounds::FromMinMax(Vector3(0.f, m_Data->MinHeight() * m_Data->size.y, 0.f),
                              Vector3(m_Data->size.x, m_Data->MaxHeight() * m_Data->size.y, m_Data->size.z));
}

Matrix4 TerrainCollider::BoundsMatrix() const
{
    return Math::TRS(GetTransform().Position(), Math::Identity(), Vector3(1.f));
}

void TerrainCollider::ShapePose(Vector3& position, Quaternion& rotation) const
{
    position = GetTransform().Position();
    rotation = Math::Identity();
}

bool TerrainCollider::BuildShape(detail::ShapeBuild& out, const Vector3&, bool onBody) const
{
    if (!m_Data || !m_Data->IsValid())
        return false;
    if (onBody)
    {
        Log::Warning("TerrainCollider '" + GetGameObject().Path() +
                     "' can't move with a Rigidbody; it stays out of the physics world");
        return false;
    }
    const TerrainData& d = *m_Data;
    const float lo = d.MinHeight(), hi = d.MaxHeight();
    auto shape = std::make_unique<btHeightfieldTerrainShape>(d.resolution, d.resolution, d.heights.data(), 1.f, lo, hi,
                                                             1, PHY_FLOAT, false);
    // A row of samples has one cell fewer than samples: resolution 65 over a size.x of 128 gives
    // 64 cells, each 2 units wide.
    const float cells = static_cast<float>(d.resolution - 1);
    shape->setLocalScaling(btVector3(d.size.x / cells, d.size.y, d.size.z / cells));
    // Contacts and sweeps keep this much off the triangles.
    shape->setMargin(0.005f);
    if (d.resolution > 64)
        shape->buildAccelerator();
    // Bullet centres a height field on its bounding box.
    out.offset.setIdentity();
    // Moves the centred shape back so that its corner lies at the object's position. For size
    // (100, 20, 100) with heights from 0.2 to 0.6, the offset is (50, 8, 50).
    out.offset.setOrigin(btVector3(d.size.x * 0.5f, (lo + hi) * 0.5f * d.size.y, d.size.z * 0.5f));
    out.shape = std::move(shape);
    // Bullet reads the heights in place without copying them, so the build result shares ownership
    // of the data. The samples must live as long as the shape, even after SetTerrainData swaps
    // m_Data.
    out.data = m_Data;
    // The height counts as at least 1, so flat terrain still reports a volume above zero.
    out.volume = d.size.x * d.size.z * std::max(d.size.y, 1.f);
    return true;
}

} // namespace vh::engine
