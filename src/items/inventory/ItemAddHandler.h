#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace vh::engine
{
class Button;
class Text;
} // namespace vh::engine

namespace vh
{

// A debug panel: choose any item of the database (previous / next step through the list, as a drop-down
// would), type an amount, and add it to "Inventory" by its id.
class ItemAddHandler : public engine::Component
{
public:
    // Shows the chosen item's name.
    engine::Ref<engine::Text> m_ItemName;
    // The typed amount (a whole number).
    engine::Ref<engine::Text> m_Amount;
    engine::Ref<engine::Button> m_PreviousButton;
    engine::Ref<engine::Button> m_NextButton;
    engine::Ref<engine::Button> m_AddButton;

    void Configure(const engine::Config& config) override;
    void Start() override;

    // Every item name of the database, in id order (index = id).
    const std::vector<std::string>& ItemNames() const { return m_Names; }
    int SelectedIndex() const { return m_Selected; }
    // Clamped to the list; wraps for the steps.
    void Select(int index);
    void SelectNext();
    void SelectPrevious();
    void SetAmountText(std::string text);
    const std::string& AmountText() const { return m_AmountText; }

    // Adds the chosen item with the typed amount. False, and logged, for an amount that is not a whole number
    // of at least 1; false when nothing could be added.
    bool AddItem();

private:
    void Show();

    std::vector<std::string> m_Names;
    int m_Selected = 0;
    std::string m_AmountText = "1";
};

} // namespace vh
