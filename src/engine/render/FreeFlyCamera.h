#pragma once

#include "engine/core/Component.h"

namespace vh::engine
{

// STAND-IN until the player's movement and look land: flies its object freely with the movement axes
// ("Horizontal", "Vertical"), "Jump" to rise, "Crouch" to sink, "Run" to go faster, and turns it with
// the look axes ("Mouse X", "Mouse Y"); "Lock Pointer" locks the pointer for mouse look and Escape frees it.
// Keeps above the terrain and the water. Not part of the game proper.
class FreeFlyCamera : public Component
{
public:
    // Metres per second.
    float m_Speed = 10.f;
    float m_RunMultiplier = 4.f;
    // Degrees per unit of look input.
    float m_LookSensitivity = 2.f;
    // Lowest height above the ground (or the water) in metres.
    float m_MinimumClearance = 1.7f;
    // World height of the water surface; the camera stays above it.
    float m_WaterLevel = -1000.f;

    void Configure(const Config& config) override;
    void Start() override;
    void Update() override;

private:
    float m_Pitch = 0.f;
    float m_Yaw = 0.f;
};

} // namespace vh::engine
