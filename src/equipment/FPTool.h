#pragma once

#include "equipment/FPMelee.h"
#include "world/ToolPurpose.h"

#include <vector>

namespace vh
{

// A melee tool that also harvests: a hit on a mineable resource hands it the tool's purposes, damage and
// efficiency.
class FPTool : public FPMelee
{
public:
    std::vector<ToolPurpose> m_ToolPurposes;
    float m_Efficiency = 0.5f;

    void Configure(const engine::Config& config) override;
    void On_Hit() override;
};

} // namespace vh
