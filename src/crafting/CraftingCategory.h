#pragma once

#include "core/Message.h"
#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

#include <string>
#include <string_view>
#include <vector>

namespace vh
{

// One button of the crafting category bar: the item-database categories it shows.
class CraftingCategory : public engine::Component, public engine::IPointerDownHandler
{
public:
    // Sent on pointer-down.
    Message<CraftingCategory&> Selected;
    std::string m_DisplayName = "None";
    std::vector<std::string> m_CorrespondingCategories;

    void Configure(const engine::Config& config) override;
    bool HasCategory(std::string_view category) const;
    void OnPointerDown(engine::PointerEventData& data) override;
};

} // namespace vh
