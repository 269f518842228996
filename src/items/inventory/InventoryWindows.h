#pragma once

#include "core/ListenerHandle.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "items/inventory/InventoryState.h"

#include <vector>

namespace vh::engine
{
class GameObject;
}

namespace vh
{

class InventoryController;

// Shows each window of the inventory screen in the inventory states listed for it and hides it in all the
// others (the inventory window beside every open state, the loot window with Loot, …). Sits on an object that
// stays active, as the windows it hides cannot listen themselves.
class InventoryWindows : public engine::Component
{
public:
    struct Window
    {
        engine::Ref<engine::GameObject> m_Window;
        std::vector<int> m_States; // ET::InventoryState values
    };
    std::vector<Window> m_Windows;

    InventoryWindows() = default;
    InventoryWindows(const InventoryWindows&) = delete;

    void Configure(const engine::Config& config) override;
    void Start() override;
    void OnDestroy() override;

    void OnChanged_InventoryState(ET::InventoryState state);

private:
    engine::Ref<InventoryController> m_Inventory;
    ListenerHandle m_StateChanged;
};

} // namespace vh
