/*
 * Adds harvesting to a melee hit: once the base hit has run, a mineable resource on the struck
 * object or its parents receives the tool's purposes, damage and efficiency.
 */
#include "equipment/FPTool.h"

#include "core/PlayerEventHandler.h"
#include "core/RaycastData.h"
#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "world/MineableObject.h"

#include <nlohmann/json.hpp>

namespace vh
{

void FPTool::Configure(const engine::Config& config)
{
    FPMelee::Configure(config);
    if (const nlohmann::json* list = config.List("m_ToolPurposes", "a list of tool purposes"))
    {
        // A configured list replaces the purposes already held instead of adding to them.
        m_ToolPurposes.clear();
        for (const nlohmann::json& entry : *list)
        {
            std::optional<ToolPurpose> purpose;
            if (entry.is_string())
                purpose = ParseToolPurpose(entry.get<std::string>());
            else if (entry.is_number_integer())
                purpose = ParseToolPurpose(std::to_string(entry.get<int>()));
            if (purpose)
                m_ToolPurposes.push_back(*purpose);
            else
                config.Fail("m_ToolPurposes", "expected \"CutWood\" (0) or \"BreakRocks\" (1) in the list");
        }
    }
    config.Read("m_Efficiency", m_Efficiency);
}

void FPTool::On_Hit()
{
    PlayerEventHandler* player = Player();
    // Taken before the base hit, which may break the item; holding the pointer keeps this hit
    // alive until the resource is told.
    const RaycastDataPtr hit = player ? player->RaycastData.Get() : nullptr;
    FPMelee::On_Hit();
    if (!hit)
        return;
    engine::GameObject* target = hit->GameObject.Get();
    if (MineableObject* resource = target ? target->GetComponentInParent<MineableObject>() : nullptr)
        resource->OnToolHit(m_ToolPurposes, m_DamagePerHit, m_Efficiency);
}

} // namespace vh
