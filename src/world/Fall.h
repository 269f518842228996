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

// The falling trunk of a felled tree, from the moment it is made: 0.5 s standing, then its body turns
// dynamic; 1.5 s later a torque of Player's forward direction × force tips it over (no player: it falls as it
// will); 6 s later the body is kinematic again, and 4 s later the trunk is removed (12 s in all).
class Fall : public engine::Component
{
public:
    float force = 10000.f;
    // Found on the object when not configured.
    engine::Ref<engine::Rigidbody> body;
    engine::Ref<engine::GameObject> Player;

    static constexpr float StandSeconds = 0.5f;
    static constexpr float PushSeconds = 1.5f;
    static constexpr float FallSeconds = 6.f;
    static constexpr float LieSeconds = 4.f;

    void Configure(const engine::Config& config) override;
    void Awake() override;
    void Start() override;

    // Seconds since the fall started; which step it is in ("standing", "pushed", "falling", "lying").
    float Elapsed() const;
    const char* Step() const;

private:
    engine::Routine C_Fall();

    double m_StartedAt = -1.0;
};

} // namespace vh
