#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace vh::engine
{

const std::shared_ptr<LifeToken>& Transform::Life() const { return m_GameObject->Life(); }

void Transform::SetParent(Transform* parent, bool worldPositionStays)
{
    if (parent == m_Parent || parent == this || (parent && parent->IsChildOf(*this)))
        return;
    const Vector3 worldPos = Position();
    const Quaternion worldRot = Rotation();
    const Vector3 worldScale = LossyScale();
    if (m_Parent)
        std::erase(m_Parent->m_Children, this);
    m_Parent = parent;
    if (parent)
        parent->m_Children.push_back(this);
    if (worldPositionStays)
    {
        if (parent)
        {
            m_LocalPosition = parent->InverseTransformPoint(worldPos);
            m_LocalRotation = glm::normalize(glm::inverse(parent->Rotation()) * worldRot);
            const Vector3 ps = parent->LossyScale();
            m_LocalScale = {ps.x != 0.f ? worldScale.x / ps.x : 0.f, ps.y != 0.f ? worldScale.y / ps.y : 0.f,
                            ps.z != 0.f ? worldScale.z / ps.z : 0.f};
        }
        else
        {
            m_LocalPosition = worldPos;
            m_LocalRotation = worldRot;
            m_LocalScale = worldScale;
        }
    }
    MarkDirty();
    m_GameObject->OnParentChanged();
}

Transform* Transform::Find(std::string_view path) const
{
    const Transform* current = this;
    while (!path.empty())
    {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty())
            continue;
        const Transform* next = nullptr;
        for (Transform* child : current->m_Children)
            if (child->GetGameObject().Name() == part)
            {
                next = child;
                break;
            }
        if (!next)
            return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform& ancestor) const
{
    for (const Transform* t = this; t; t = t->m_Parent)
        if (t == &ancestor)
            return true;
    return false;
}

Transform& Transform::Root()
{
    Transform* t = this;
    while (t->m_Parent)
        t = t->m_Parent;
    return *t;
}

std::size_t Transform::SiblingIndex() const
{
    if (!m_Parent)
        return 0;
    auto& siblings = m_Parent->m_Children;
    return static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(std::size_t index)
{
    if (!m_Parent)
        return;
    auto& siblings = m_Parent->m_Children;
    std::erase(siblings, this);
    index = std::min(index, siblings.size());
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), this);
}

void Transform::SetAsLastSibling()
{
    if (m_Parent)
        SetSiblingIndex(m_Parent->m_Children.size());
}

Vector3 Transform::LocalEulerAngles() const { return Math::EulerAngles(m_LocalRotation); }

void Transform::SetLocalPosition(const Vector3& p)
{
    m_LocalPosition = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& q)
{
    m_LocalRotation = glm::normalize(q);
    MarkDirty();
}

void Transform::SetLocalScale(const Vector3& s)
{
    m_LocalScale = s;
    MarkDirty();
}

void Transform::SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Math::Euler(degrees)); }

void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q)
{
    m_LocalPosition = p;
    m_LocalRotation = glm::normalize(q);
    MarkDirty();
}

Vector3 Transform::Position() const
{
    UpdateWorld();
    return Vector3(m_World[3]);
}

Quaternion Transform::Rotation() const
{
    UpdateWorld();
    return m_WorldRotation;
}

Vector3 Transform::EulerAngles() const { return Math::EulerAngles(Rotation()); }

Vector3 Transform::LossyScale() const
{
    UpdateWorld();
    // Only the axis lengths; a skewed parent chain cannot be represented by a scale anyway.
    const glm::mat3 rs(m_World);
    const glm::mat3 r = glm::mat3_cast(m_WorldRotation);
    return {glm::dot(rs[0], r[0]), glm::dot(rs[1], r[1]), glm::dot(rs[2], r[2])};
}

void Transform::SetPosition(const Vector3& p)
{
    m_LocalPosition = m_Parent ? m_Parent->InverseTransformPoint(p) : p;
    MarkDirty();
}

void Transform::SetRotation(const Quaternion& q)
{
    m_LocalRotation = glm::normalize(m_Parent ? glm::inverse(m_Parent->Rotation()) * q : q);
    MarkDirty();
}

void Transform::SetEulerAngles(const Vector3& degrees) { SetRotation(Math::Euler(degrees)); }

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q)
{
    SetPosition(p);
    SetRotation(q);
}

const Matrix4& Transform::LocalToWorldMatrix() const
{
    UpdateWorld();
    return m_World;
}

Matrix4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

Vector3 Transform::TransformPoint(const Vector3& p) const
{
    UpdateWorld();
    return Vector3(m_World * Vector4(p, 1.f));
}

Vector3 Transform::TransformVector(const Vector3& v) const
{
    UpdateWorld();
    return glm::mat3(m_World) * v;
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const
{
    return Vector3(WorldToLocalMatrix() * Vector4(p, 1.f));
}

void Transform::Translate(const Vector3& offset, Space relativeTo)
{
    SetPosition(Position() + (relativeTo == Space::Self ? TransformDirection(offset) : offset));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space relativeTo)
{
    const Quaternion q = Math::Euler(eulerDegrees);
    if (relativeTo == Space::Self)
        SetLocalRotation(m_LocalRotation * q);
    else
        SetRotation(q * Rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees)
{
    const Quaternion q = Math::AngleAxis(degrees, axis);
    SetPosition(point + q * (Position() - point));
    SetRotation(q * Rotation());
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& worldUp)
{
    const Vector3 d = worldTarget - Position();
    if (glm::dot(d, d) > 1e-12f)
        SetRotation(Math::LookRotation(d, worldUp));
}

void Transform::MarkDirty()
{
    // Every descendant counts the change too, so that each observer sees it on its own version.
    ++m_Version;
    m_Dirty = true;
    if (m_Observer)
        m_Observer->OnTransformMoved(*this);
    for (Transform* child : m_Children)
        child->MarkDirty();
}

void Transform::UpdateWorld() const
{
    if (!m_Dirty)
        return;
    const Matrix4 local = Math::TRS(m_LocalPosition, m_LocalRotation, m_LocalScale);
    if (m_Parent)
    {
        m_World = m_Parent->LocalToWorldMatrix() * local;
        m_WorldRotation = glm::normalize(m_Parent->m_WorldRotation * m_LocalRotation);
    }
    else
    {
        m_World = local;
        m_WorldRotation = m_LocalRotation;
    }
    m_Dirty = false;
}

} // namespace vh::engine
