#pragma once

#include "core/ListenerHandle.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <deque>
#include <string>

namespace vh::engine
{
class GameObject;
class Transform;
} // namespace vh::engine

namespace vh
{

class ItemContainer;
class QueueElement;
struct CraftData;

// The crafting jobs of one crafting screen, as rows under m_QueueParent. The queue of the window being opened
// answers the inventory controller's CraftItem request. A job is refused, with nothing taken, when
// m_MaxElements rows exist (rows finished this frame still count until they are gone), when the materials are
// missing, or when the inventory could not hold the result once the materials are gone.
class CraftingQueue : public engine::Component
{
public:
    static constexpr const char* NoInventoryError = "The inventory is not assigned as a reference in the inspector!";

    engine::Ref<ItemContainer> m_Inventory;
    // The template (content/templates/<name>.json) of one row.
    std::string m_QueueElementTemplate = "QueueElement";
    engine::Ref<engine::GameObject> m_QueueParent;
    int m_MaxElements = 8;
    // Waiting rows, newest first.
    std::deque<engine::Ref<QueueElement>> m_Queue;
    engine::Ref<QueueElement> m_ActiveElement;

    CraftingQueue() = default;
    CraftingQueue(const CraftingQueue&) = delete;

    void Configure(const engine::Config& config) override;
    void OnEnable() override;
    void Start() override;

    bool Try_CraftItem(const CraftData& job);
    void CancelCrafts();
    // Rows under the queue's parent, finished ones not yet gone included.
    int RowCount() const;
    // Why the last job was refused ("" after an accepted one).
    const std::string& LastRefusal() const { return m_LastRefusal; }

private:
    void Install();
    void StartRow(QueueElement& row);
    void StartNext();
    void OnRowCancelled(QueueElement& row);
    engine::Transform& Parent() const;

    std::string m_LastRefusal;
    bool m_Checked = false;
};

} // namespace vh
