#pragma once

#include "core/InteractableObject.h"

namespace vh
{

// A workbench: using it opens the workbench window, whose recipe list offers every craftable item.
class Workbench : public InteractableObject
{
public:
    // The inventory window, hidden while the workbench is used.
    static constexpr const char* InventoryWindowPath = "/GUI/Canvas/x/1-Windows/2-Inventory";

    void OnInteract(PlayerEventHandler& player) override;
    // What using it does; false when the workbench window did not open.
    bool Open();
    void OpenOperation() { Open(); }
};

} // namespace vh
