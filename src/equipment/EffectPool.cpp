/*
 * Shows the effects of shots: decals, particle bursts, tracers and flying shells, all parented to
 * one pool object per scene that For finds or creates. Decals and shells go through Take, which
 * recycles the oldest object once a limit is reached. Bursts and tracers are made fresh through
 * ShortLived and destroyed after a set time. Both deques are ordered from oldest to most recently
 * used.
 */
#include "equipment/EffectPool.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

#include <cmath>

namespace vh
{
namespace
{
// A zero vector counts as up. LookRotation needs an up vector that is not parallel to the view
// direction, so within about 8 degrees of vertical (|y| > 0.99) Forward takes that role.
engine::Quaternion Facing(const engine::Vector3& normal)
{
    const engine::Vector3 n = glm::length(normal) > 0.f ? glm::normalize(normal) : engine::Math::Up();
    const engine::Vector3 up = std::abs(n.y) > 0.99f ? engine::Math::Forward() : engine::Math::Up();
    return engine::Math::LookRotation(n, up);
}

engine::MeshRenderer* Unlit(engine::GameObject& object, const char* mesh, const engine::Color& color)
{
    auto* renderer = object.AddComponent<engine::MeshRenderer>();
    renderer->SetMesh(mesh);
    renderer->SetColor(color);
    renderer->SetMaterial(engine::MaterialKind::Unlit);
    renderer->m_CastShadows = false;
    return renderer;
}
} // namespace

EffectPool& EffectPool::For(engine::Scene& scene)
{
    if (EffectPool* pool = scene.Singleton<EffectPool>())
        return *pool;
    return *scene.CreateObject("Effects")->AddComponent<EffectPool>();
}

// Returns a recycled object, or null after appending a new bare one, which the caller must fetch
// from the back of the pool and equip. With `most` 3 and A, B, C in the pool, it returns A and
// leaves B, C, A. `most` must be at least 1.
engine::GameObject* EffectPool::Take(std::deque<engine::Ref<engine::GameObject>>& pool, std::size_t most,
                                     const char* name)
{
    // Only dead refs at the front are dropped; one further back counts towards the limit until it
    // gets there. The front is therefore alive when it is recycled below.
    while (!pool.empty() && !pool.front())
        pool.pop_front();
    if (pool.size() >= most)
    {
        engine::Ref<engine::GameObject> oldest = pool.front();
        pool.pop_front();
        pool.push_back(oldest);
        return oldest.Get();
    }
    engine::GameObject* made = GetScene().CreateObject(name, &GetTransform());
    pool.emplace_back(made);
    return nullptr;
}

void EffectPool::Decal(const engine::Vector3& point, const engine::Vector3& normal, const engine::Color& color)
{
    engine::GameObject* decal = Take(m_Decals, kMaxDecals, "Bullet Decal");
    if (!decal)
    {
        decal = m_Decals.back().Get();
        Unlit(*decal, "Quad", color);
        decal->GetTransform().SetLocalScale(engine::Vector3(0.06f));
    }
    else if (auto* renderer = decal->GetComponent<engine::MeshRenderer>())
        renderer->SetColor(color);
    // The lift keeps the quad from flickering against the surface. It equals kDecalOffset only for
    // a normal of unit length.
    decal->GetTransform().SetPosition(point + normal * kDecalOffset);
    // The quad faces along -Z: turned so its face looks out of the surface.
    decal->GetTransform().SetRotation(Facing(-normal));
}

engine::GameObject* EffectPool::ShortLived(const char* name, float life)
{
    engine::GameObject* object = GetScene().CreateObject(name, &GetTransform());
    GetScene().GetEngine().Destroy(object, life);
    return object;
}

void EffectPool::Burst(const engine::Vector3& point, const engine::Vector3& normal, const engine::Color& color,
                       int count)
{
    // Emission lasts 0.04 s and the last particle lives kBurstLife more, so the extra 0.1 s lets
    // it finish before the object goes.
    engine::GameObject* burst = ShortLived("Impact Burst", kBurstLife + 0.1f);
    burst->GetTransform().SetPosition(point);
    // The particles rise along the object's up axis: that axis is turned to the normal.
    burst->GetTransform().SetRotation(engine::Math::FromToRotation(
        engine::Math::Up(), glm::length(normal) > 0.f ? glm::normalize(normal) : engine::Math::Up()));
    auto* particles = burst->AddComponent<engine::ParticleSystem>();
    particles->m_Looping = false;
    particles->m_Duration = 0.04f;
    // Spreads `count` over the emission time: 8 particles make a rate of 200 per second.
    particles->m_EmissionRate = static_cast<float>(count) / 0.04f;
    particles->m_MaxParticles = count;
    particles->m_Lifetime = kBurstLife;
    particles->m_StartSpeed = 2.f;
    particles->m_Spread = 0.8f;
    particles->m_ShapeRadius = 0.02f;
    particles->m_Gravity = 6.f;
    particles->m_StartSize = 0.05f;
    particles->m_EndSize = 0.01f;
    particles->m_StartColor = color;
    // The same colour at zero alpha, so particles fade without changing hue.
    particles->m_EndColor = {color.r, color.g, color.b, 0.f};
    particles->Play();
}

// Draws a thin box stretched along its Z axis. `direction` need not be of unit length but must not
// be zero, as it is normalized without a check.
void EffectPool::Tracer(const engine::Vector3& from, const engine::Vector3& direction, float length)
{
    if (length <= 0.f)
        return;
    engine::GameObject* tracer = ShortLived("Tracer", kTracerLife);
    const engine::Vector3 along = glm::normalize(direction);
    // The box extends both ways from its middle, so a tracer of length 10 is centred 5 along the
    // path to begin at `from`.
    tracer->GetTransform().SetPosition(from + along * (length * 0.5f));
    tracer->GetTransform().SetRotation(Facing(along));
    tracer->GetTransform().SetLocalScale({0.01f, 0.01f, length});
    Unlit(*tracer, "Box", {1.f, 0.9f, 0.55f, 1.f});
}

void EffectPool::Shell(const std::string& mesh, const engine::Vector3& position, const engine::Quaternion& rotation,
                       const engine::Vector3& velocity, float spin)
{
    engine::GameObject* shell = Take(m_Shells, kMaxShells, "Shell");
    // Mesh, layer, scale, collider and body are set up once and stay on the object when it is
    // recycled.
    if (!shell)
    {
        shell = m_Shells.back().Get();
        shell->SetLayer(engine::Layers::kIgnoreRaycast);
        shell->GetTransform().SetLocalScale({0.012f, 0.03f, 0.012f});
        Unlit(*shell, mesh.c_str(), {0.85f, 0.65f, 0.2f, 1.f});
        shell->AddComponent<engine::BoxCollider>();
        auto* body = shell->AddComponent<engine::Rigidbody>();
        body->m_Mass = 0.01f;
    }
    shell->GetTransform().SetPosition(position);
    shell->GetTransform().SetRotation(rotation);
    if (auto* body = shell->GetComponent<engine::Rigidbody>())
    {
        // A recycled body may still carry motion from its last flight, so both velocities are
        // overwritten. A spin of 0.5 turns it at 20 about X and 10 about Y.
        body->SetVelocity(velocity);
        body->SetAngularVelocity(engine::Vector3(spin * 40.f, spin * 20.f, 0.f));
    }
}

} // namespace vh
