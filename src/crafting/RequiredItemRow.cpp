/*
 * Fills the texts of one material line from the numbers passed to Set, translating the material's
 * name through DisplayName and colouring it by whether the stock covers the total.
 */
#include "crafting/RequiredItemRow.h"

#include "engine/core/Config.h"
#include "engine/ui/Text.h"
#include "items/ItemNames.h"
#include "persistence/SettingsStore.h"

namespace vh
{

void RequiredItemRow::Configure(const engine::Config& c)
{
    c.Read("m_HaveEnoughColor", m_HaveEnoughColor);
    c.Read("m_DontHaveEnoughColor", m_DontHaveEnoughColor);
    c.ReadRef("m_Amount", m_Amount);
    c.ReadRef("m_Type", m_Type);
    c.ReadRef("m_Total", m_Total);
    c.ReadRef("m_Have", m_Have);
}

std::string RequiredItemRow::DisplayName(std::string_view type)
{
    // A name missing from the table falls out of the loop and is shown unchanged, as it is outside
    // Turkish.
    if (SettingsStore::IsTurkish())
        for (const ItemNames::Translation& t : ItemNames::TranslatedMaterials)
            if (t.m_Name == type)
                return std::string(t.m_Turkish);
    return std::string(type);
}

void RequiredItemRow::Set(int amount, std::string_view type, int total, int have)
{
    auto put = [](const engine::Ref<engine::Text>& text, std::string value) {
        if (engine::Text* t = text.Get())
            t->SetText(std::move(value));
    };
    if (type.empty())
    {
        put(m_Amount, "");
        put(m_Type, "");
        put(m_Total, "");
        put(m_Have, "");
        return;
    }
    put(m_Amount, std::to_string(amount));
    put(m_Type, std::to_string(total) + " " + DisplayName(type));
    put(m_Total, std::to_string(total));
    put(m_Have, std::to_string(have));
    // Holding exactly the total counts as enough: with total 10, having 10 gives m_HaveEnoughColor
    // and 9 gives m_DontHaveEnoughColor.
    if (engine::Text* t = m_Type.Get())
        t->SetColor(have < total ? m_DontHaveEnoughColor : m_HaveEnoughColor);
}

} // namespace vh
