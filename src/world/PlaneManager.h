#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"

#include <string>

namespace vh::engine
{
class Transform;
}

namespace vh
{

// Flies one plane level along its heading and drops two supply crates once it has reached the drop point:
// the second a second after the first, the plane gone ten seconds after that.
class PlaneManager : public engine::Component
{
public:
    static constexpr float SecondCrateDelay = 1.f;
    static constexpr float RemoveDelay = 10.f;

    float Airspeed = 100.f; // units per second
    // The crate's template.
    std::string AirdropObject;
    // Where under the plane the crates appear (unset: the plane's own position).
    engine::Ref<engine::Transform> AirdropSpawnTransform;
    engine::Vector3 AirdropPos{0.f};
    bool AirdropSpawned = false;
    // Two, or one for a plane sent again after a save between its crates.
    int CratesToDrop = 2;

    void Configure(const engine::Config& config) override;
    void Update() override;

    // Whether the plane has come level with the drop point or gone past it, along its own heading.
    bool ReachedDropPoint() const;
    int CratesDropped() const { return m_CratesDropped; }
    // What a save must still send: the crates not dropped yet.
    int CratesLeft() const { return CratesToDrop - m_CratesDropped; }

private:
    engine::Routine C_Drop();
    void DropCrate();

    int m_CratesDropped = 0;
};

} // namespace vh
