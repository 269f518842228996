#pragma once

#include "core/Message.h"
#include "crafting/CraftData.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace vh::engine
{
class Button;
class Image;
class Text;
} // namespace vh::engine

namespace vh
{

class ItemContainer;

// One row of the crafting queue: takes the materials when initialised, delivers every unit at once when
// started, gives back what is left when cancelled, and is destroyed at the end of that frame.
class QueueElement : public engine::Component
{
public:
    Message<QueueElement&> Cancel;
    Message<> Complete;
    engine::Ref<engine::Image> m_Icon;
    engine::Ref<engine::Text> m_RemainedTime;
    engine::Ref<engine::Image> m_ProgressBar;
    // Pressing it cancels the row; none: the row's own button.
    engine::Ref<engine::Button> m_CancelButton;
    CraftData m_CraftData;
    const ItemData* m_Result = nullptr;
    engine::Ref<ItemContainer> m_Inventory;
    int m_AmountToCraftRemained = 0;
    bool m_Initialized = false;

    QueueElement() = default;
    QueueElement(const QueueElement&) = delete;

    void Configure(const engine::Config& config) override;
    void Awake() override;

    // Takes the job's materials from `container`; a second call does nothing.
    void Initialize(const CraftData& job, ItemContainer& container);
    void StartCrafting();
    void CancelCrafting();
    // Completed or cancelled, and waiting for the end of the frame to go.
    bool Finished() const { return m_Finished; }
    // Started and not finished.
    bool IsCrafting() const { return m_Crafting; }

private:
    // Puts `amount` of `data` into the container; what does not fit is thrown into the world.
    void Deliver(const ItemData& data, int amount) const;
    void ShowTime();
    void Finish();

    bool m_Finished = false;
    bool m_Crafting = false;
};

} // namespace vh
