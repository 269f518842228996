/*
 * Announces a pointer press on a category button through Selected, and tells by exact,
 * case-sensitive comparison whether a category name is in the button's list; an empty list matches
 * nothing.
 */
#include "crafting/CraftingCategory.h"

#include "engine/core/Config.h"

#include <algorithm>

namespace vh
{

void CraftingCategory::Configure(const engine::Config& c)
{
    c.Read("m_DisplayName", m_DisplayName);
    c.Read("m_CorrespondingCategories", m_CorrespondingCategories);
}

bool CraftingCategory::HasCategory(std::string_view category) const
{
    return std::find(m_CorrespondingCategories.begin(), m_CorrespondingCategories.end(), category) !=
           m_CorrespondingCategories.end();
}

void CraftingCategory::OnPointerDown(engine::PointerEventData& data)
{
    (void)data;
    Selected.Send(*this);
}

} // namespace vh
