/*
 * Answers the inventory controller's OpenWorkbench request and remembers which workbench is in
 * use. Start registers the tryer and a listener on the inventory state; the tryer moves the state
 * to Workbench, and the listener forgets the workbench once the state is Closed. The text is set
 * at start and again at each opening, so it follows a change of language.
 */
#include "crafting/WorkbenchGUI.h"

#include "crafting/AnvilGUI.h"
#include "crafting/Workbench.h"
#include "engine/core/Config.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "items/inventory/InventoryController.h"
#include "persistence/SettingsStore.h"

namespace vh
{

void WorkbenchGUI::Configure(const engine::Config& c)
{
    c.ReadRef("m_RequiredItemsText", m_RequiredItemsText);
    c.Read("m_HasEnoughColor", m_HasEnoughColor);
    c.Read("m_NotEnoughColor", m_NotEnoughColor);
    c.ReadRef("m_ProgressBar", m_ProgressBar);
}

void WorkbenchGUI::Start()
{
    m_EnoughHex = m_HasEnoughColor.ToHexRGB();
    m_NotEnoughHex = m_NotEnoughColor.ToHexRGB();
    InventoryController* inventory = InventoryController::Instance();
    if (!inventory)
    {
        engine::Log::Warning(GetGameObject().Path() + ": there is no inventory controller; the workbench is off");
        return;
    }
    // Holds a Ref rather than a bare pointer, because OnDestroy leaves the tryer registered; a Ref
    // that gives null refuses the request.
    inventory->OpenWorkbench.SetTryer([self = engine::Ref<WorkbenchGUI>(this)](Workbench* workbench) {
        WorkbenchGUI* gui = self.Get();
        return gui && gui->Try_OpenWorkbench(workbench);
    });
    m_StateChanged = inventory->State.AddChangeListener([this](ET::InventoryState state) {
        if (state == ET::InventoryState::Closed)
            m_CurrentWorkbench = engine::Ref<Workbench>();
    });
    RefreshText();
}

void WorkbenchGUI::OnDestroy()
{
    // The listener captures a bare this, so it must not outlive the component.
    if (InventoryController* inventory = InventoryController::Instance())
        inventory->State.RemoveChangeListener(m_StateChanged);
}

bool WorkbenchGUI::Try_OpenWorkbench(Workbench* workbench)
{
    InventoryController* inventory = InventoryController::Instance();
    // The state change comes last because it has an effect: it is tried only when all else holds.
    if (!workbench || !inventory || !inventory->IsClosed() || !inventory->SetState.Try(ET::InventoryState::Workbench))
        return false;
    m_CurrentWorkbench = workbench;
    if (engine::Image* bar = m_ProgressBar.Get())
        bar->SetFillAmount(0.f);
    RefreshText();
    return true;
}

void WorkbenchGUI::RefreshText()
{
    if (engine::Text* text = m_RequiredItemsText.Get())
        text->SetText(SettingsStore::IsTurkish() ? AnvilGUI::PlaceItemTextTurkish : AnvilGUI::PlaceItemText);
}

} // namespace vh
