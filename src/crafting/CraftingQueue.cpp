/*
 * Decides whether a craft can be accepted, makes a row for it and runs the rows one at a time.
 * Crafts arrive through the inventory controller's CraftItem, which Install points at
 * Try_CraftItem. An accepted row starts at once or waits in m_Queue; the active row's Complete or
 * its cancellation starts the next one. m_ActiveElement and m_Queue carry that state between the
 * callbacks.
 */
#include "crafting/CraftingQueue.h"

#include "crafting/CraftData.h"
#include "crafting/HolderCopies.h"
#include "crafting/QueueElement.h"
#include "engine/core/Config.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "items/ItemData.h"
#include "items/inventory/InventoryController.h"
#include "items/ui/ItemContainer.h"

#include <algorithm>

namespace vh
{

void CraftingQueue::Configure(const engine::Config& c)
{
    c.ReadRef("m_Inventory", m_Inventory);
    c.Read("m_QueueElementTemplate", m_QueueElementTemplate);
    c.ReadRef("m_QueueParent", m_QueueParent);
    if (c.Read("m_MaxElements", m_MaxElements) && m_MaxElements < 0)
        c.Fail("m_MaxElements", "expected 0 or more");
}

void CraftingQueue::OnEnable() { Install(); }

void CraftingQueue::Start() { Install(); }

// Runs on every enable and again from Start. m_Checked limits the missing inventory error to one
// log entry, and nothing is installed without an inventory.
void CraftingQueue::Install()
{
    if (!m_Inventory)
    {
        if (!m_Checked)
            engine::Log::Error(NoInventoryError);
        m_Checked = true;
        return;
    }
    m_Checked = true;
    // The one approver: the queue whose window opened last takes the crafts.
    if (InventoryController* inventory = InventoryController::Instance())
        inventory->CraftItem.SetTryer([self = engine::Ref<CraftingQueue>(this)](const CraftData& job) {
            // The callback holds a reference handle rather than a bare pointer, so a craft that
            // comes after this queue is gone is refused.
            CraftingQueue* queue = self.Get();
            return queue && queue->Try_CraftItem(job);
        });
}

engine::Transform& CraftingQueue::Parent() const
{
    return m_QueueParent ? m_QueueParent->GetTransform() : GetTransform();
}

// Counts the row objects under the parent rather than m_Queue, so the active row and any finished
// row still there take up space too.
int CraftingQueue::RowCount() const
{
    int rows = 0;
    const engine::Transform& parent = Parent();
    for (std::size_t i = 0; i < parent.ChildCount(); ++i)
        if (parent.GetChild(i)->GetGameObject().GetComponent<QueueElement>())
            ++rows;
    return rows;
}

// All the checks come before a row is made, so a refused craft leaves no object behind. The reason
// is kept in m_LastRefusal, which is empty after a success.
bool CraftingQueue::Try_CraftItem(const CraftData& job)
{
    m_LastRefusal.clear();
    ItemContainer* inventory = m_Inventory.Get();
    if (!inventory || !job.Result || job.Amount < 1)
    {
        m_LastRefusal = !inventory ? "the queue has no inventory" : "nothing to craft";
        return false;
    }
    // With a maximum of 3, a craft is accepted while 0 to 2 rows exist and refused at 3. A maximum
    // of 0 refuses every craft.
    if (RowCount() >= m_MaxElements)
    {
        m_LastRefusal = "the queue is full (" + std::to_string(m_MaxElements) + " rows)";
        return false;
    }
    const Recipe& recipe = job.Result->m_Recipe;
    HolderCopies copies(inventory->ItemHolders());
    for (const RequiredItem& r : recipe.m_RequiredItems)
    {
        // Recipe amounts are per craft: 3 of a material for a job of 2 needs 6, so an inventory
        // holding 5 is refused with "needs 6, has 5".
        const int needs = r.m_Amount * job.Amount;
        const int has = inventory->GetItemCount(r.m_Name);
        if (has < needs)
        {
            m_LastRefusal =
                "not enough " + r.m_Name + ": needs " + std::to_string(needs) + ", has " + std::to_string(has);
            return false;
        }
        copies.Remove(r.m_Name, needs);
    }
    // The materials' slots count as free: the result may take them.
    if (copies.Add(*job.Result, job.Amount) < job.Amount)
    {
        m_LastRefusal = "no room in the inventory for " + std::to_string(job.Amount) + " " + job.Result->m_Name;
        return false;
    }

    engine::Transform& parent = Parent();
    engine::GameObject* rowObject = engine::ContentLoader::Instantiate(GetScene(), m_QueueElementTemplate, &parent);
    QueueElement* row = rowObject ? rowObject->GetComponent<QueueElement>() : nullptr;
    if (!row)
    {
        engine::Log::Error(GetGameObject().Path() + ": the queue template '" + m_QueueElementTemplate +
                           "' makes no queue row");
        if (rowObject)
            GetScene().GetEngine().Destroy(rowObject);
        m_LastRefusal = "the queue has no row template";
        return false;
    }
    rowObject->SetActive(true);
    // The newest row goes first among the children, so child order is the reverse of crafting
    // order.
    rowObject->GetTransform().SetSiblingIndex(0);
    rowObject->GetTransform().SetLocalPosition(engine::Vector3(0.f));
    rowObject->GetTransform().SetLocalScale(engine::Vector3(1.f));
    row->Initialize(job, *inventory);
    row->Cancel.AddListener([this](QueueElement& r) { OnRowCancelled(r); });

    // Rows deliver at once, so one is only ever still crafting inside its own start; a row never waits for a
    // Complete that was sent before it came.
    QueueElement* active = m_ActiveElement.Get();
    // New rows enter at the front and StartNext takes from the back, so the oldest waits least: if
    // B and then C arrive while A is crafting, the queue is C, B and B starts next.
    if (active && active->IsCrafting())
        m_Queue.emplace_front(row);
    else
        StartRow(*row);
    return true;
}

// The order matters because a row may complete inside StartCrafting: it must already be the active
// element, and the listener must be in place to hear Complete.
void CraftingQueue::StartRow(QueueElement& row)
{
    m_ActiveElement = &row;
    row.Complete.AddListener([this] { StartNext(); });
    row.StartCrafting();
}

void CraftingQueue::StartNext()
{
    while (!m_Queue.empty())
    {
        // The row is taken off the queue before it starts, since its Complete can re-enter
        // StartNext. Rows that are gone or finished are dropped until one can start.
        engine::Ref<QueueElement> next = m_Queue.back();
        m_Queue.pop_back();
        if (QueueElement* row = next.Get(); row && !row->Finished())
        {
            StartRow(*row);
            return;
        }
    }
}

// Removes the row from the waiting list along with any dead references. Only cancelling the active
// row moves the queue on; cancelling a waiting one leaves the current craft alone.
void CraftingQueue::OnRowCancelled(QueueElement& row)
{
    std::erase_if(m_Queue, [&row](const engine::Ref<QueueElement>& r) { return r.Get() == &row || !r; });
    if (m_ActiveElement.Get() == &row)
        StartNext();
}

// Rows are gathered first, so changes to the children during cancelling cannot upset the index
// loop. Each one is checked again at its turn, as an earlier cancellation may have removed or
// finished it.
void CraftingQueue::CancelCrafts()
{
    engine::Transform& parent = Parent();
    std::vector<engine::Ref<QueueElement>> rows;
    for (std::size_t i = 0; i < parent.ChildCount(); ++i)
        if (QueueElement* row = parent.GetChild(i)->GetGameObject().GetComponent<QueueElement>())
            rows.emplace_back(row);
    for (const auto& ref : rows)
        if (QueueElement* row = ref.Get(); row && !row->Finished())
            row->CancelCrafting();
}

} // namespace vh
