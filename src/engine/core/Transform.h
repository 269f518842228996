#pragma once

#include "engine/math/Math.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace vh::engine
{

class GameObject;
struct LifeToken;

enum class Space
{
    World,
    Self,
};

class Transform;

// Told whenever the world pose of a transform it watches may have changed (the transform or an ancestor
// moved), so that it need not compare every Version() it keeps to find the few that moved.
class TransformObserver
{
public:
    virtual void OnTransformMoved(Transform& moved) = 0;

protected:
    ~TransformObserver() = default;
};

// Position, rotation and scale of a game object, and its place in the hierarchy. World values are cached and
// recomputed lazily after the object or an ancestor moved.
class Transform
{
public:
    explicit Transform(GameObject& owner) : m_GameObject(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return *m_GameObject; }
    const std::shared_ptr<LifeToken>& Life() const;

    // Hierarchy
    Transform* Parent() const { return m_Parent; }
    // Keeps the world pose by default, like re-parenting by hand in an editor.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    std::size_t ChildCount() const { return m_Children.size(); }
    Transform* GetChild(std::size_t index) const { return index < m_Children.size() ? m_Children[index] : nullptr; }
    const std::vector<Transform*>& Children() const { return m_Children; }
    // A child by name or by a relative path "a/b/c"; nullptr if none.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;
    Transform& Root();
    std::size_t SiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    void SetAsLastSibling();

    // Local pose
    const Vector3& LocalPosition() const { return m_LocalPosition; }
    const Quaternion& LocalRotation() const { return m_LocalRotation; }
    const Vector3& LocalScale() const { return m_LocalScale; }
    Vector3 LocalEulerAngles() const;
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(const Vector3& s);
    void SetLocalEulerAngles(const Vector3& degrees);
    void SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q);

    // World pose
    Vector3 Position() const;
    Quaternion Rotation() const;
    Vector3 EulerAngles() const;
    Vector3 LossyScale() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    void SetEulerAngles(const Vector3& degrees);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    const Matrix4& LocalToWorldMatrix() const;
    Matrix4 WorldToLocalMatrix() const;

    Vector3 Forward() const { return Rotation() * Math::Forward(); }
    Vector3 Right() const { return Rotation() * Math::Right(); }
    Vector3 Up() const { return Rotation() * Math::Up(); }

    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return Rotation() * d; }
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 InverseTransformDirection(const Vector3& d) const { return glm::inverse(Rotation()) * d; }

    void Translate(const Vector3& offset, Space relativeTo = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& worldTarget, const Vector3& worldUp = Math::Up());

    // Rises whenever the world pose of this transform may have changed; observers (physics, rendering)
    // compare it with the value they last synchronised at.
    std::uint32_t Version() const { return m_Version; }
    // One observer per transform (the physics world of its colliders); null for none.
    void SetObserver(TransformObserver* observer) { m_Observer = observer; }
    TransformObserver* Observer() const { return m_Observer; }

private:
    friend class Scene;
    void MarkDirty();
    void UpdateWorld() const;

    GameObject* m_GameObject;
    Transform* m_Parent = nullptr;
    std::vector<Transform*> m_Children;

    Vector3 m_LocalPosition{0.f};
    Quaternion m_LocalRotation{1.f, 0.f, 0.f, 0.f};
    Vector3 m_LocalScale{1.f};

    mutable bool m_Dirty = true;
    mutable Matrix4 m_World{1.f};
    mutable Quaternion m_WorldRotation{1.f, 0.f, 0.f, 0.f};
    std::uint32_t m_Version = 1;
    TransformObserver* m_Observer = nullptr;
};

} // namespace vh::engine
