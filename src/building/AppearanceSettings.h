#pragma once

#include "items/RequiredItem.h"

#include <vector>

namespace vh::engine
{
class Config;
}

namespace vh
{

// What one appearance of a building part resists and costs.
struct AppearanceSettings
{
    int AppearanceIndex = 0;
    float AppearanceResistance = 0.1f;
    std::vector<RequiredItem> RequiredItemsAtPlacement;
    std::vector<RequiredItem> RequiredItemsToRepair;
    std::vector<RequiredItem> RequiredItemsToUpgrade;

    // Reads one entry ({"AppearanceIndex", "AppearanceResistance", "RequiredItemsAtPlacement", …}); a cost
    // list names items as {"m_Name", "m_Amount"}.
    static void Read(const engine::Config& config, AppearanceSettings& out);
};

} // namespace vh
