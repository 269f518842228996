#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace vh::platform
{

// Grass edits under placed parts: clears the terrain's detail layers at and around a point.
class BuildTerrainManager : public engine::Component
{
public:
    float m_Radius = 1.5f;

    void Configure(const engine::Config& config) override;

    // Cells cleared (0 without a terrain).
    int RemoveGrass(const engine::Vector3& point, float radius) const;
    int RemoveGrass(const engine::Vector3& point) const { return RemoveGrass(point, m_Radius); }
};

} // namespace vh::platform
