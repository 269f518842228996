/*
 * Turns one config entry into an AppearanceSettings and reports bad values through Config::Fail.
 * The three cost lists share one helper, which wraps each item in its own Config so that a failure
 * names the field and the item's position, counted from 0.
 */
#include "building/AppearanceSettings.h"

#include "engine/core/Config.h"

#include <nlohmann/json.hpp>

namespace vh
{
namespace
{
void ReadCosts(const engine::Config& c, const char* field, std::vector<RequiredItem>& out)
{
    const nlohmann::json* list = c.List(field, "a list of {\"m_Name\", \"m_Amount\"}");
    if (!list)
        return;
    // Cleared only when the field is present, so an absent list keeps what the caller had.
    out.clear();
    for (std::size_t i = 0; i < list->size(); ++i)
    {
        const engine::Config e = c.Element((*list)[i], std::string("field '") + field + "', item " + std::to_string(i));
        RequiredItem& item = out.emplace_back();
        e.ReadRequired("m_Name", item.m_Name);
        e.Read("m_Amount", item.m_Amount);
        // Must follow the reads above, because a field not yet read would count as unknown.
        for (const std::string& f : e.UnreadFields())
            e.Fail(f, "no such field");
        if (item.m_Amount < 1)
            e.Fail("m_Amount", "must be 1 or more");
    }
}
} // namespace

void AppearanceSettings::Read(const engine::Config& c, AppearanceSettings& out)
{
    c.ReadRequired("AppearanceIndex", out.AppearanceIndex);
    c.Read("AppearanceResistance", out.AppearanceResistance);
    ReadCosts(c, "RequiredItemsAtPlacement", out.RequiredItemsAtPlacement);
    ReadCosts(c, "RequiredItemsToRepair", out.RequiredItemsToRepair);
    ReadCosts(c, "RequiredItemsToUpgrade", out.RequiredItemsToUpgrade);
    for (const std::string& f : c.UnreadFields())
        c.Fail(f, "no such field");
    // Written as a negated range so that NaN, which fails both comparisons, is rejected too.
    if (!(out.AppearanceResistance >= 0.f && out.AppearanceResistance <= 1.f))
        c.Fail("AppearanceResistance", "must be from 0 to 1");
}

} // namespace vh
