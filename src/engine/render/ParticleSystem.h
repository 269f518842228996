#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vh::engine
{

class Mesh;

// A looping effect of small see-through billboards (fire, sparks, smoke): while playing it emits particles
// from a disc around its object, each rising with a random spread, growing or shrinking and fading from the
// start colour to the end colour over its lifetime. Stopping ends the emission; the particles in the air live
// out their lives. Simulated on the CPU each frame; the render system draws all of a system's particles in
// one instanced batch of the blended material, facing the camera.
class ParticleSystem : public Component
{
public:
    struct Particle
    {
        Vector3 position{0.f};
        Vector3 velocity{0.f};
        float age = 0.f;
        float lifetime = 1.f;
    };

    bool m_PlayOnAwake = true;
    // Emits for ever while playing; otherwise it stops by itself after m_Duration seconds of emission.
    bool m_Looping = true;
    float m_Duration = 1.f;
    float m_EmissionRate = 20.f; // particles per second
    int m_MaxParticles = 64;
    float m_Lifetime = 1.f;     // seconds; each particle lives 0.75 … 1.25 of it
    float m_StartSpeed = 1.f;   // m/s along the object's up axis
    float m_Spread = 0.3f;      // sideways speed as a share of the start speed
    float m_ShapeRadius = 0.2f; // m, the disc particles start from
    float m_Gravity = 0.f;      // m/s² downwards (negative: they rise faster)
    float m_StartSize = 0.3f;   // m
    float m_EndSize = 0.05f;    // m
    Color m_StartColor{1.f, 0.8f, 0.3f, 0.9f};
    Color m_EndColor{1.f, 0.2f, 0.f, 0.f};
    std::string m_Mesh = "Quad";

    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem& other);

    void Configure(const Config& config) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Play();
    // Ends the emission; the particles alive fade out.
    void Stop();
    // Stops and removes every particle at once.
    void Clear();
    // Emitting.
    bool IsPlaying() const { return m_Playing; }

    // Runs the simulation for `seconds` (what Update does with the frame's time).
    void Simulate(float seconds);

    const std::vector<Particle>& Particles() const { return m_Particles; }
    std::size_t ParticleCount() const { return m_Particles.size(); }
    const std::shared_ptr<const Mesh>& GetMesh() const { return m_MeshData; }
    // The colour and size of a particle at its age.
    Color ColorOf(const Particle& particle) const;
    float SizeOf(const Particle& particle) const;

private:
    float NextUnit(); // 0..1, from the system's own generator (effects never change the game's draws)
    void Emit();

    std::vector<Particle> m_Particles;
    std::shared_ptr<const Mesh> m_MeshData;
    bool m_Playing = false;
    float m_EmitDebt = 0.f;
    float m_Emitted = 0.f; // seconds emitted since Play
    std::uint32_t m_Seed = 0x9E3779B9u;
};

} // namespace vh::engine
