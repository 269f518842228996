#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace vh::engine
{
class GameObject;
class Rigidbody;
} // namespace vh::engine

namespace vh
{

// A supply crate under its canopy: it has landed once a ray a metre straight down meets something that is not
// the player's controller or the crate itself; then it falls freely and heavily, without canopy or feeler.
class Vantor_AirDrop : public engine::Component
{
public:
    static constexpr float GroundRay = 1.f;
    static constexpr float LandedMass = 5000.f;
    static constexpr const char* PlayerName = "FPSController";

    engine::Ref<engine::GameObject> GroundDetection;
    engine::Ref<engine::GameObject> Canopy;
    engine::Ref<engine::Rigidbody> m_Body;
    bool Landed = false;

    void Configure(const engine::Config& config) override;
    void Awake() override;
    void Update() override;

    // What Update does once the ray meets the ground.
    void Land();

private:
    bool GroundBelow() const;
};

} // namespace vh
