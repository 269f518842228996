/*
 * Carries one crafting job from paid materials to delivered items, or refunds what was not made.
 * Initialize has to come first: it takes the materials for the whole job and sets the count that
 * StartCrafting works down and CancelCrafting refunds from. Both ways out go through Finish, which
 * marks the row and has its object destroyed, and then send their message. Items made and items
 * returned alike reach the player through Deliver.
 */
#include "crafting/QueueElement.h"

#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "items/ItemData.h"
#include "items/ItemDatabase.h"
#include "items/SavableItem.h"
#include "items/inventory/InventoryController.h"
#include "items/ui/ItemContainer.h"

#include <algorithm>

namespace vh
{

void QueueElement::Configure(const engine::Config& c)
{
    c.ReadRef("m_Icon", m_Icon);
    c.ReadRef("m_RemainedTime", m_RemainedTime);
    c.ReadRef("m_ProgressBar", m_ProgressBar);
    c.ReadRef("m_CancelButton", m_CancelButton);
}

void QueueElement::Awake()
{
    if (!m_CancelButton)
        m_CancelButton = GetGameObject().GetComponent<engine::Button>();
    // The listener holds a Ref instead of a bare this, so a click that comes after the row is gone
    // finds nothing to cancel.
    if (engine::Button* button = m_CancelButton.Get())
        button->AddClickListener([self = engine::Ref<QueueElement>(this)] {
            if (QueueElement* row = self.Get())
                row->CancelCrafting();
        });
}

void QueueElement::ShowTime()
{
    if (engine::Text* time = m_RemainedTime.Get())
    {
        const int duration = m_Result && m_AmountToCraftRemained > 0 ? m_Result->m_Recipe.m_Duration : 0;
        time->SetText(std::to_string(duration) + "s (x" + std::to_string(m_AmountToCraftRemained) + ")");
    }
}

void QueueElement::Initialize(const CraftData& job, ItemContainer& container)
{
    // A job without a result leaves the row uninitialised, and StartCrafting then does nothing.
    if (m_Initialized || !job.Result)
        return;
    m_Initialized = true;
    m_CraftData = job;
    m_Result = job.Result;
    m_Inventory = &container;
    // Pays for every unit at once: 3 of a material for 4 units takes 12. Whether the container
    // holds that much must be settled before this call.
    for (const RequiredItem& r : m_Result->m_Recipe.m_RequiredItems)
        container.RemoveItems(r.m_Name, r.m_Amount * job.Amount);
    if (engine::Image* icon = m_Icon.Get())
        icon->SetSprite({m_Result->m_Icon.m_Shape, m_Result->m_Icon.m_Color, m_Result->m_Icon.m_Accent});
    m_AmountToCraftRemained = job.Amount;
    if (engine::Text* time = m_RemainedTime.Get())
        time->SetText(std::to_string(m_Result->m_Recipe.m_Duration) + "s (x" + std::to_string(job.Amount) + ")");
    if (engine::Image* bar = m_ProgressBar.Get())
        bar->SetFillAmount(0.f);
}

void QueueElement::Deliver(const ItemData& data, int amount) const
{
    // Stays 0 when there is no container, so the whole amount counts as left over.
    int added = 0;
    if (ItemContainer* container = m_Inventory.Get())
        container->TryAddItem(data, amount, added);
    int left = amount - added;
    if (left <= 0)
        return;
    InventoryController* inventory = InventoryController::Instance();
    engine::Log::Warning("The inventory has no room for " + std::to_string(left) + " " + data.m_Name +
                         "; they are thrown into the world");
    while (left > 0 && inventory)
    {
        // Splits the rest into stacks: 25 left with a stack size of 10 drop as 10, 10 and 5. The
        // lower bound of 1 keeps a stack size of 0 from looping forever.
        const int stack = std::min(left, std::max(1, data.m_StackSize));
        inventory->Try_DropItem(SavableItem::Create(data, stack), nullptr);
        left -= stack;
    }
}

void QueueElement::StartCrafting()
{
    if (!m_Initialized || m_Finished)
        return;
    m_Crafting = true;
    // Crafting takes no time: the recipe's duration is only shown.
    while (m_AmountToCraftRemained > 0)
    {
        // Delivering singly lets part of a job land in the container and only the units that no
        // longer fit be thrown out.
        Deliver(*m_Result, 1);
        --m_AmountToCraftRemained;
        if (engine::Image* bar = m_ProgressBar.Get())
            bar->SetFillAmount(0.f);
        if (engine::Text* time = m_RemainedTime.Get())
            time->SetText("0s (x" + std::to_string(m_AmountToCraftRemained) + ")");
    }
    m_Crafting = false;
    // Finishing comes before the message, so listeners already see Finished() as true. The object
    // lasts until the end of the frame, so the row can still send.
    Finish();
    Complete.Send();
}

void QueueElement::CancelCrafting()
{
    // A finished row can still be clicked until the frame ends; this keeps it from refunding or
    // sending Cancel again.
    if (m_Finished)
        return;
    if (m_Initialized && m_AmountToCraftRemained > 0)
    {
        const InventoryController* inventory = InventoryController::Instance();
        const ItemDatabase* database = inventory ? inventory->Database() : nullptr;
        // The recipe knows its materials by name while Deliver needs their ItemData, hence the
        // lookup. With 4 units unmade at 3 apiece, 12 go back.
        for (const RequiredItem& r : m_Result->m_Recipe.m_RequiredItems)
            if (const ItemData* data = database ? database->FindItemByName(r.m_Name) : nullptr)
                Deliver(*data, r.m_Amount * m_AmountToCraftRemained);
        m_AmountToCraftRemained = 0;
    }
    m_Crafting = false;
    Finish();
    Cancel.Send(*this);
}

void QueueElement::Finish()
{
    // The flag bars StartCrafting and CancelCrafting during the rest of the frame, while the
    // object still exists.
    m_Finished = true;
    GetScene().GetEngine().Destroy(&GetGameObject());
}

} // namespace vh
