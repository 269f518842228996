#pragma once

#include "engine/core/Component.h"

#include <string>

namespace vh
{

// Names the surface (content/surfaces.json) that an object's colliders are made of.
class SurfaceIdentity : public engine::Component
{
public:
    std::string m_Surface = "Default";

    void Configure(const engine::Config& config) override;
};

} // namespace vh
