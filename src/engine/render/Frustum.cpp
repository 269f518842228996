#include "engine/render/Frustum.h"

namespace vh::engine
{

Frustum::Frustum(const Matrix4& m)
{
    // Rows of the matrix (glm stores columns): the classic extraction for a -1..1 depth range.
    const Vector4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const Vector4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const Vector4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const Vector4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    m_Planes[0] = r3 + r0;
    m_Planes[1] = r3 - r0;
    m_Planes[2] = r3 + r1;
    m_Planes[3] = r3 - r1;
    m_Planes[4] = r3 + r2;
    m_Planes[5] = r3 - r2;
    for (Vector4& p : m_Planes)
    {
        const float len = glm::length(Vector3(p));
        if (len > 0.f)
            p /= len;
    }
}

bool Frustum::Intersects(const Bounds& box) const
{
    for (const Vector4& p : m_Planes)
    {
        const Vector3 n(p);
        // The box's reach towards the plane's side.
        const float r = glm::dot(box.extents, glm::abs(n));
        if (glm::dot(n, box.center) + p.w + r < 0.f)
            return false;
    }
    return true;
}

bool Frustum::Contains(const Vector3& point) const
{
    for (const Vector4& p : m_Planes)
        if (glm::dot(Vector3(p), point) + p.w < 0.f)
            return false;
    return true;
}

} // namespace vh::engine
