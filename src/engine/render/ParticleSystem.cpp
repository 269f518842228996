/*
 * Emits and moves particles in world space. Update passes the frame's time to Simulate, which ages
 * and moves the living, drops the expired and, while playing, emits new ones. Stop ends only the
 * emission, so ageing goes on, whereas Clear also empties the list. The random draws all come from
 * NextUnit and the system's own seed.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/RenderRegistry.h"

#include <algorithm>
#include <cmath>

namespace vh::engine
{

// Copies the settings but not the running state: the copy starts stopped, with no particles and no
// mesh until its own Awake. The seed is stepped so that the copy draws a different sequence.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Component(other), m_PlayOnAwake(other.m_PlayOnAwake), m_Looping(other.m_Looping), m_Duration(other.m_Duration),
      m_EmissionRate(other.m_EmissionRate), m_MaxParticles(other.m_MaxParticles), m_Lifetime(other.m_Lifetime),
      m_StartSpeed(other.m_StartSpeed), m_Spread(other.m_Spread), m_ShapeRadius(other.m_ShapeRadius),
      m_Gravity(other.m_Gravity), m_StartSize(other.m_StartSize), m_EndSize(other.m_EndSize),
      m_StartColor(other.m_StartColor), m_EndColor(other.m_EndColor), m_Mesh(other.m_Mesh),
      m_Seed(other.m_Seed * 747796405u + 2891336453u)
{
}

void ParticleSystem::Configure(const Config& c)
{
    c.Read("m_PlayOnAwake", m_PlayOnAwake);
    c.Read("m_Looping", m_Looping);
    c.Read("m_Duration", m_Duration);
    c.Read("m_EmissionRate", m_EmissionRate);
    if (c.Read("m_MaxParticles", m_MaxParticles) && (m_MaxParticles < 0 || m_MaxParticles > 10000))
        c.Fail("m_MaxParticles", "expected 0..10000");
    // Written as a negation so that NaN fails too; ColorOf and SizeOf divide by lifetimes derived
    // from this value.
    if (c.Read("m_Lifetime", m_Lifetime) && !(m_Lifetime > 0.f))
        c.Fail("m_Lifetime", "expected a positive number of seconds");
    c.Read("m_StartSpeed", m_StartSpeed);
    c.Read("m_Spread", m_Spread);
    c.Read("m_ShapeRadius", m_ShapeRadius);
    c.Read("m_Gravity", m_Gravity);
    c.Read("m_StartSize", m_StartSize);
    c.Read("m_EndSize", m_EndSize);
    c.Read("m_StartColor", m_StartColor);
    c.Read("m_EndColor", m_EndColor);
    if (c.Read("m_Mesh", m_Mesh) && !MeshLibrary::Exists(m_Mesh))
        c.Fail("m_Mesh", "no mesh is named \"" + m_Mesh + "\"");
}

void ParticleSystem::Awake()
{
    m_MeshData = MeshLibrary::Get(m_Mesh);
    // Systems made in the same frame must not flicker in step.
    m_Seed ^= static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(this) >> 4);
    if (m_PlayOnAwake)
        Play();
}

void ParticleSystem::OnEnable() { RenderRegistry::Add(GetScene().GetEngine(), this); }
void ParticleSystem::OnDisable() { RenderRegistry::Remove(GetScene().GetEngine(), this); }

void ParticleSystem::Update() { Simulate(Time::Delta()); }

void ParticleSystem::Play()
{
    // Calling Play while playing restarts the m_Duration clock but keeps the fraction of a
    // particle already owed.
    if (!m_Playing)
        m_EmitDebt = 0.f;
    m_Playing = true;
    m_Emitted = 0.f;
}

void ParticleSystem::Stop() { m_Playing = false; }

void ParticleSystem::Clear()
{
    m_Playing = false;
    m_Particles.clear();
}

float ParticleSystem::NextUnit()
{
    // xorshift32
    m_Seed ^= m_Seed << 13;
    m_Seed ^= m_Seed >> 17;
    m_Seed ^= m_Seed << 5;
    return static_cast<float>(m_Seed >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Emit()
{
    // At the cap the particle is dropped, yet Simulate still pays off its debt, so no burst
    // follows when room returns.
    if (static_cast<int>(m_Particles.size()) >= m_MaxParticles)
        return;
    const Transform& t = GetTransform();
    const float angle = NextUnit() * 2.f * Math::Pi;
    // The square root spreads particles evenly over the disc: a quarter of the draws fall within
    // half the radius, which holds a quarter of the area.
    const float radius = std::sqrt(NextUnit()) * m_ShapeRadius;
    const Vector3 offset(std::cos(angle) * radius, 0.f, std::sin(angle) * radius);
    const float sideAngle = NextUnit() * 2.f * Math::Pi;
    const float side = NextUnit() * m_Spread * m_StartSpeed;
    const Vector3 localVelocity(std::cos(sideAngle) * side, m_StartSpeed, std::sin(sideAngle) * side);
    Particle p;
    p.position = t.Position() + t.TransformDirection(offset);
    p.velocity = t.TransformDirection(localVelocity);
    p.lifetime = m_Lifetime * (0.75f + 0.5f * NextUnit());
    m_Particles.push_back(p);
}

void ParticleSystem::Simulate(float seconds)
{
    if (seconds <= 0.f)
        return;
    const Vector3 gravity(0.f, -m_Gravity, 0.f);
    for (Particle& p : m_Particles)
    {
        p.age += seconds;
        p.velocity += gravity * seconds;
        p.position += p.velocity * seconds;
    }
    // Done before emission, so that expired particles free their places under m_MaxParticles in
    // the same step.
    std::erase_if(m_Particles, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!m_Playing)
        return;
    // Carries fractions between frames: 20 per second at 1/60 s adds a third, so about one
    // particle every third frame.
    m_EmitDebt += m_EmissionRate * seconds;
    while (m_EmitDebt >= 1.f)
    {
        Emit();
        m_EmitDebt -= 1.f;
    }
    // Counted after emitting, so the step that reaches m_Duration still emits its full share.
    m_Emitted += seconds;
    if (!m_Looping && m_Emitted >= m_Duration)
        m_Playing = false;
}

Color ParticleSystem::ColorOf(const Particle& p) const
{
    return Color::Lerp(m_StartColor, m_EndColor, std::clamp(p.age / p.lifetime, 0.f, 1.f));
}

float ParticleSystem::SizeOf(const Particle& p) const
{
    const float t = std::clamp(p.age / p.lifetime, 0.f, 1.f);
    // Halfway through its life, a particle going from 0.3 to 0.05 measures 0.175.
    return m_StartSize + (m_EndSize - m_StartSize) * t;
}

} // namespace vh::engine
