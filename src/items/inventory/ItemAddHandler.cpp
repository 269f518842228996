/*
 * Drives a small panel that adds a chosen item to the inventory. Start copies the item names and
 * hooks the buttons, the Select methods move an index through that list, and Show writes the name
 * at it. AddItem parses the amount and passes the index on as the item's id, so the list must keep
 * the database's order.
 */
#include "items/inventory/ItemAddHandler.h"

#include "engine/core/Config.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "items/ItemDatabase.h"
#include "items/inventory/InventoryController.h"

#include <algorithm>
#include <charconv>

namespace vh
{

void ItemAddHandler::Configure(const engine::Config& c)
{
    c.ReadRef("m_ItemName", m_ItemName);
    c.ReadRef("m_Amount", m_Amount);
    c.ReadRef("m_PreviousButton", m_PreviousButton);
    c.ReadRef("m_NextButton", m_NextButton);
    c.ReadRef("m_AddButton", m_AddButton);
}

void ItemAddHandler::Start()
{
    // Without an inventory or a database the list stays empty: the steps do nothing and AddItem
    // returns false.
    if (const InventoryController* inventory = InventoryController::Instance())
        if (const ItemDatabase* database = inventory->Database())
            m_Names = database->GetAllItemNames();
    if (m_Amount)
        m_AmountText = m_Amount->GetText();
    if (engine::Button* button = m_PreviousButton.Get())
        button->AddClickListener([this] { SelectPrevious(); });
    if (engine::Button* button = m_NextButton.Get())
        button->AddClickListener([this] { SelectNext(); });
    if (engine::Button* button = m_AddButton.Get())
        button->AddClickListener([this] { AddItem(); });
    Select(0);
}

void ItemAddHandler::Select(int index)
{
    // With 5 names an index of 9 becomes 4 and -1 becomes 0. An empty list gives 0, which Show
    // checks for before indexing.
    m_Selected = m_Names.empty() ? 0 : std::clamp(index, 0, static_cast<int>(m_Names.size()) - 1);
    Show();
}

void ItemAddHandler::SelectNext()
{
    if (!m_Names.empty())
        Select((m_Selected + 1) % static_cast<int>(m_Names.size()));
}

void ItemAddHandler::SelectPrevious()
{
    // The size is added before the 1 is taken off, so the remainder is never negative: with 5
    // names, 0 goes to (0 + 5 - 1) % 5 = 4.
    if (!m_Names.empty())
        Select((m_Selected + static_cast<int>(m_Names.size()) - 1) % static_cast<int>(m_Names.size()));
}

void ItemAddHandler::SetAmountText(std::string text)
{
    m_AmountText = std::move(text);
    if (engine::Text* amount = m_Amount.Get())
        amount->SetText(m_AmountText);
}

void ItemAddHandler::Show()
{
    if (engine::Text* label = m_ItemName.Get())
        label->SetText(m_Names.empty() ? std::string() : m_Names[static_cast<std::size_t>(m_Selected)]);
}

bool ItemAddHandler::AddItem()
{
    // The text may have been edited since Start, so it is read afresh; without a text object the
    // stored amount is used.
    if (engine::Text* amountText = m_Amount.Get())
        m_AmountText = amountText->GetText();
    int amount = 0;
    const char* first = m_AmountText.data();
    const char* last = first + m_AmountText.size();
    const auto [end, ec] = std::from_chars(first, last, amount);
    // The whole text must be the number: "12" passes, while "12a", "+5", an empty text and a value
    // too large for int fail. "-3" parses but is below 1.
    if (ec != std::errc() || end != last || amount < 1)
    {
        engine::Log::Warning("'" + m_AmountText +
                             "' is not an amount of items (a whole number from 1); nothing was added.");
        return false;
    }
    InventoryController* inventory = InventoryController::Instance();
    if (!inventory || m_Names.empty())
        return false;
    // Ids are positions in the database's walk order, the order of the names listed.
    return inventory->AddItemToCollection(m_Selected, amount, "Inventory");
}

} // namespace vh
