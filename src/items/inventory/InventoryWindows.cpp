/*
 * Keeps the active flag of each configured window in step with the inventory state. Configure
 * builds the table of windows and their states, Start subscribes to the controller's State, and
 * each change runs through the whole table. OnDestroy takes the subscription back.
 */
#include "items/inventory/InventoryWindows.h"

#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "items/inventory/Decimal.h"
#include "items/inventory/InventoryController.h"

#include <algorithm>

namespace vh
{

void InventoryWindows::Configure(const engine::Config& c)
{
    const nlohmann::json* list = c.Raw("m_Windows");
    if (!list)
        return;
    if (!list->is_array())
    {
        c.Fail("m_Windows", "expected a list of {\"m_Window\", \"m_States\"} entries");
        return;
    }
    // Sized before any reference is read: the references are filled in later, into these very elements.
    m_Windows.assign(list->size(), Window());
    for (std::size_t i = 0; i < list->size(); ++i)
    {
        const engine::Config entry = c.Element((*list)[i], "m_Windows");
        entry.ReadRef("m_Window", m_Windows[i].m_Window);
        entry.Read("m_States", m_Windows[i].m_States);
        // States are plain numbers in the content, so a wrong one such as 5 is reported here; it
        // would otherwise match no state and go unnoticed.
        for (int state : m_Windows[i].m_States)
            if (!ET::IsKnownState(state))
                c.Fail("m_Windows", "there is no inventory state " + inventory::Decimal(state));
        // Must follow both reads above, since it reports the fields that nothing has read.
        for (const std::string& field : entry.UnreadFields())
            c.Fail("m_Windows", "an entry has no field '" + field + "'");
    }
}

void InventoryWindows::Start()
{
    InventoryController* inventory = InventoryController::Instance();
    if (!inventory)
    {
        engine::Log::Warning("InventoryWindows on '" + GetGameObject().Name() + "' found no inventory.");
        return;
    }
    m_Inventory = inventory;
    m_StateChanged = inventory->State.AddChangeListener(
        [this](const ET::InventoryState& state) { OnChanged_InventoryState(state); });
    // Applied once by hand, so the windows fit the current state without waiting for a change.
    OnChanged_InventoryState(inventory->State.Get());
}

void InventoryWindows::OnDestroy()
{
    // Null when Start found no inventory, and then there is no listener to remove.
    if (InventoryController* inventory = m_Inventory.Get())
        inventory->State.RemoveChangeListener(m_StateChanged);
}

void InventoryWindows::OnChanged_InventoryState(ET::InventoryState state)
{
    const int value = static_cast<int>(state);
    for (const Window& window : m_Windows)
        if (engine::GameObject* go = window.m_Window.Get())
        {
            // With states 1 and 2 listed, Loot (2) shows the window and Furnace (3) hides it. An
            // empty list keeps it hidden in every state.
            const bool open = std::find(window.m_States.begin(), window.m_States.end(), value) != window.m_States.end();
            if (go->ActiveSelf() != open)
                go->SetActive(open);
        }
}

} // namespace vh
