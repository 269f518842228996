/*
 * Connects one anvil at a time to the panel's widgets. Start installs the handler that answers the
 * inventory controller's OpenAnvil request. When the screen can switch to the anvil state, Follow
 * binds the slots and listeners to that anvil; Unfollow drops the listeners when the inventory
 * closes, another anvil is followed or the panel is destroyed. The button starts the repair on the
 * followed anvil, and the text is rebuilt when its readiness or an inventory slot changes.
 */
#include "crafting/AnvilGUI.h"

#include "crafting/Anvil.h"
#include "engine/core/Config.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "items/ItemHolder.h"
#include "items/inventory/InventoryController.h"
#include "items/ui/GUIController.h"
#include "items/ui/ItemContainer.h"
#include "persistence/SettingsStore.h"

namespace vh
{

void AnvilGUI::Configure(const engine::Config& c)
{
    c.ReadRef("m_RequiredItemsText", m_RequiredItemsText);
    c.Read("m_HasEnoughColor", m_HasEnoughColor);
    c.Read("m_NotEnoughColor", m_NotEnoughColor);
    c.ReadRef("m_ProgressBar", m_ProgressBar);
    c.ReadRef("m_RepairButton", m_RepairButton);
    c.ReadRef("m_InventoryContainer", m_InventoryContainer);
    c.ReadRef("m_InputContainer", m_InputContainer);
    c.ReadRef("m_ResultContainer", m_ResultContainer);
}

void AnvilGUI::Start()
{
    m_EnoughHex = m_HasEnoughColor.ToHexRGB();
    m_NotEnoughHex = m_NotEnoughColor.ToHexRGB();
    if (engine::Button* button = m_RepairButton.Get())
        m_Clicked = button->AddClickListener([self = engine::Ref<AnvilGUI>(this)] {
            if (AnvilGUI* gui = self.Get())
                gui->On_ButtonClicked();
        });
    // A container set in the configuration wins; the lookup by name is the fallback.
    if (!m_InventoryContainer)
        if (GUIController* gui = GUIController::Instance())
            m_InventoryContainer = gui->GetContainer("Inventory");
    if (ItemContainer* inventory = m_InventoryContainer.Get())
        m_InventoryRefreshed = inventory->Slot_Refreshed.AddListener([this](Slot&) { RefreshText(); });
    InventoryController* inventory = InventoryController::Instance();
    if (!inventory)
    {
        engine::Log::Warning(GetGameObject().Path() + ": there is no inventory controller; the anvil panel is off");
        return;
    }
    // OnDestroy leaves this handler installed, so it holds a Ref instead of this: once the panel
    // is gone, a request is answered with false.
    inventory->OpenAnvil.SetTryer([self = engine::Ref<AnvilGUI>(this)](Anvil* anvil) {
        AnvilGUI* gui = self.Get();
        return gui && gui->Try_OpenAnvil(anvil);
    });
    m_StateChanged = inventory->State.AddChangeListener([this](ET::InventoryState state) {
        if (state == ET::InventoryState::Closed)
            Unfollow();
    });
    RefreshText();
}

void AnvilGUI::OnDestroy()
{
    Unfollow();
    if (InventoryController* inventory = InventoryController::Instance())
        inventory->State.RemoveChangeListener(m_StateChanged);
    if (ItemContainer* container = m_InventoryContainer.Get())
        container->Slot_Refreshed.RemoveListener(m_InventoryRefreshed);
    if (engine::Button* button = m_RepairButton.Get())
        button->RemoveClickListener(m_Clicked);
}

bool AnvilGUI::Try_OpenAnvil(Anvil* anvil)
{
    InventoryController* inventory = InventoryController::Instance();
    // The order matters: SetState.Try comes last because it switches the screen, and Follow runs
    // only after it has agreed. Requiring a closed inventory keeps the anvil from opening over
    // another screen.
    if (!anvil || !inventory || !inventory->IsClosed() || !inventory->SetState.Try(ET::InventoryState::Anvil))
        return false;
    Follow(*anvil);
    return true;
}

void AnvilGUI::Follow(Anvil& anvil)
{
    // Must come first: the two listener handles below are overwritten, and the old anvil's
    // listeners could then no longer be removed.
    Unfollow();
    m_CurrentAnvil = &anvil;
    if (ItemContainer* input = m_InputContainer.Get())
        input->Setup(anvil.InputHolder);
    if (ItemContainer* result = m_ResultContainer.Get())
        result->Setup(anvil.ResultHolder);
    m_Progress = anvil.RepairProgress.AddChangeListener([this](float progress) {
        if (engine::Image* bar = m_ProgressBar.Get())
            bar->SetFillAmount(progress);
    });
    m_Ready = anvil.InputItemReadyForRepair.AddChangeListener([this](bool) { RefreshText(); });
    // The listener reports later changes only. If a repair already stands at 0.4 when the panel
    // opens, this shows 0.4 at once instead of waiting for the next step.
    if (engine::Image* bar = m_ProgressBar.Get())
        bar->SetFillAmount(anvil.RepairProgress.Get());
    RefreshText();
}

void AnvilGUI::Unfollow()
{
    if (Anvil* anvil = m_CurrentAnvil.Get())
    {
        anvil->RepairProgress.RemoveChangeListener(m_Progress);
        anvil->InputItemReadyForRepair.RemoveChangeListener(m_Ready);
    }
    m_CurrentAnvil = engine::Ref<Anvil>();
}

void AnvilGUI::On_ButtonClicked()
{
    if (Anvil* anvil = m_CurrentAnvil.Get())
        anvil->Repairing.TryStart();
}

std::string AnvilGUI::RequiredItemsText(const Anvil* anvil) const
{
    if (!anvil || !anvil->InputHolder || !anvil->InputHolder->HasItem())
        return SettingsStore::IsTurkish() ? PlaceItemTextTurkish : PlaceItemText;
    if (!anvil->InputItemReadyForRepair.Get())
        return NoRepairText;
    std::string text = "Requires: \n";
    // The number shown is the need, not the stock: an entry with Needs 3 and Has 2 reads "x 3" in
    // the not-enough colour, and Has 3 switches it to the other.
    for (const Anvil::RequiredItem& entry : anvil->RequiredItems)
        text += "<color=" + (entry.HasEnough() ? m_EnoughHex : m_NotEnoughHex) + ">" + entry.Name + " x " +
                std::to_string(entry.Needs) + "</color> \n";
    return text;
}

void AnvilGUI::RefreshText()
{
    if (engine::Text* text = m_RequiredItemsText.Get())
        text->SetText(RequiredItemsText(m_CurrentAnvil.Get()));
}

} // namespace vh
