#pragma once

#include "engine/math/Math.h"

namespace vh::engine
{

// The six planes of a view-projection matrix, pointing inwards; for culling boxes.
class Frustum
{
public:
    Frustum() = default;
    explicit Frustum(const Matrix4& viewProjection);

    // False only when the box lies wholly outside one plane (so it may say true for a box just outside a corner).
    bool Intersects(const Bounds& box) const;
    bool Contains(const Vector3& point) const;

private:
    Vector4 m_Planes[6]{};
};

} // namespace vh::engine
