#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace vh::engine
{
class GameObject;
}

namespace vh
{

// Switches its objects off when it starts.
class DisableAtStart : public engine::Component
{
public:
    std::vector<engine::Ref<engine::GameObject>> m_Objects;

    void Configure(const engine::Config& config) override;
    void Start() override;
};

} // namespace vh
