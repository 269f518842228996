#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"

#include <cstddef>
#include <deque>
#include <string>

namespace vh::engine
{
class GameObject;
class Scene;
} // namespace vh::engine

namespace vh
{

// The short-lived effects of hits and shots, made of unlit meshes and one-shot particle bursts. Every kind is
// pooled and the oldest is reused once its pool is full, so a shot makes no objects: decals and shells stay
// until reused, bursts play out, tracers are hidden after a moment.
class EffectPool : public engine::Component
{
public:
    static constexpr std::size_t kMaxDecals = 64;
    static constexpr std::size_t kMaxShells = 32;
    static constexpr std::size_t kMaxBursts = 24;
    static constexpr std::size_t kMaxTracers = 16;
    static constexpr float kDecalOffset = 0.01f;
    static constexpr float kTracerLife = 0.05f;
    static constexpr float kBurstLife = 0.25f;
    static constexpr float kShellLife = 8.f;

    // The scene's pool, made on first use.
    static EffectPool& For(engine::Scene& scene);

    void Decal(const engine::Vector3& point, const engine::Vector3& normal, const engine::Color& color);
    // A puff of chips, dust or blood facing along the normal.
    void Burst(const engine::Vector3& point, const engine::Vector3& normal, const engine::Color& color, int count);
    void Tracer(const engine::Vector3& from, const engine::Vector3& direction, float length);
    void Shell(const std::string& mesh, const engine::Vector3& position, const engine::Quaternion& rotation,
               const engine::Vector3& velocity, float spin);

    void Update() override;

    std::size_t DecalCount() const { return m_Decals.size(); }
    std::size_t ShellCount() const { return m_Shells.size(); }

private:
    // The next object of the pool: a new one (`made` true) until the pool is full, then the oldest.
    engine::GameObject* Take(std::deque<engine::Ref<engine::GameObject>>& pool, std::size_t most, const char* name,
                             bool& made);

    std::deque<engine::Ref<engine::GameObject>> m_Decals;
    std::deque<engine::Ref<engine::GameObject>> m_Shells;
    std::deque<engine::Ref<engine::GameObject>> m_Bursts;
    std::deque<engine::Ref<engine::GameObject>> m_Tracers;
    // Shown tracers and when they go out, oldest first.
    std::deque<std::pair<engine::Ref<engine::GameObject>, double>> m_TracersOut;
};

} // namespace vh
