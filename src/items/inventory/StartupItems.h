#pragma once

#include "engine/core/Component.h"
#include "items/inventory/ItemToAdd.h"

#include <vector>

namespace vh
{

// Gives a new game its starter kit when it starts (only while SaveStore has no "Saved"): the authored list
// into "Inventory", then the fixed kit into "Hotbar" and "Inventory".
class StartupItems : public engine::Component
{
public:
    std::vector<ItemToAdd> m_InventoryItems;

    void Configure(const engine::Config& config) override;
    void Start() override;

    // Issues the kit whatever the save store holds.
    void AddStartupItems();
};

} // namespace vh
