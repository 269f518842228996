#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace vh::platform
{

class BuildPart;

// A place on a part where other parts snap: its own pose is the pose a fitting part takes.
class PartSocket : public engine::Component
{
public:
    // Names of the parts that fit here.
    std::vector<std::string> m_Accepts;

    void Configure(const engine::Config& config) override;

    bool Fits(const std::string& partName) const;
    bool Occupied() const { return static_cast<bool>(Occupant); }
    BuildPart* Owner() const;

    engine::Ref<BuildPart> Occupant;
};

} // namespace vh::platform
