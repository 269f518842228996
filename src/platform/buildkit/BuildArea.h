#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace vh::platform
{

// A sphere where building is refused (or, with m_AllowPlacement, explicitly allowed).
class BuildArea : public engine::Component
{
public:
    float m_Radius = 10.f;
    bool m_AllowPlacement = false;

    void Configure(const engine::Config& config) override;
    void OnEnable() override;
    void OnDisable() override;

    bool Contains(const engine::Vector3& point) const;
};

} // namespace vh::platform
