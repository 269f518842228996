#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/TerrainData.h"

#include <memory>

namespace vh::engine
{

// A height grid whose corner is at the object's position; the object's rotation and scale are not used.
// It can only be static. Content: "TerrainCollider" {m_Resolution, m_Size, m_Heights: [resolution *
// resolution values 0..1, row by row along z]}; the terrain generator usually hands over shared data with
// SetTerrainData. The collider reads the heights in place: after editing them raise `revision` and call
// Refresh().
class TerrainCollider : public Collider
{
public:
    void Configure(const Config& config) override;

    void SetTerrainData(std::shared_ptr<const TerrainData> data);
    const std::shared_ptr<const TerrainData>& GetTerrainData() const { return m_Data; }
    // Height of the collision surface in world units under a world position (the object's height when the
    // terrain has no data).
    float SampleHeight(const Vector3& worldPosition) const;

protected:
    Bounds LocalBounds() const override;
    bool BuildShape(detail::ShapeBuild& out, const Vector3& scale, bool onBody) const override;
    Matrix4 BoundsMatrix() const override;
    void ShapePose(Vector3& position, Quaternion& rotation) const override;

private:
    std::shared_ptr<const TerrainData> m_Data;
};

} // namespace vh::engine
