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

// The short-lived effects of hits and shots, made of unlit meshes: bullet decals and ejected shells are
// pooled (the oldest is reused once the pool is full), bursts and tracers live a moment and go.
class EffectPool : public engine::Component
{
public:
    static constexpr std::size_t kMaxDecals = 64;
    static constexpr std::size_t kMaxShells = 32;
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

    std::size_t DecalCount() const { return m_Decals.size(); }
    std::size_t ShellCount() const { return m_Shells.size(); }

private:
    engine::GameObject* Take(std::deque<engine::Ref<engine::GameObject>>& pool, std::size_t most, const char* name);
    engine::GameObject* ShortLived(const char* name, float life);

    std::deque<engine::Ref<engine::GameObject>> m_Decals;
    std::deque<engine::Ref<engine::GameObject>> m_Shells;
};

} // namespace vh
