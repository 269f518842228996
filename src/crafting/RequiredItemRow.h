#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

#include <string>
#include <string_view>

namespace vh::engine
{
class Text;
}

namespace vh
{

// One material line of the recipe panel: the amount per unit, the total with the material's name (coloured by
// whether the inventory holds enough), the total, and what the inventory holds.
class RequiredItemRow : public engine::Component
{
public:
    engine::Color m_HaveEnoughColor = engine::Color::White();
    engine::Color m_DontHaveEnoughColor = engine::Color::Red();
    engine::Ref<engine::Text> m_Amount;
    engine::Ref<engine::Text> m_Type;
    engine::Ref<engine::Text> m_Total;
    engine::Ref<engine::Text> m_Have;

    void Configure(const engine::Config& config) override;

    // An empty `type` clears the four texts and leaves the colour as it is.
    void Set(int amount, std::string_view type, int total, int have);

    // The name a material shows: in Turkish the six common materials are translated.
    static std::string DisplayName(std::string_view type);
};

} // namespace vh
