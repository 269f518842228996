#pragma once

#include "core/GenericVitals.h"

namespace vh
{

class ItemContainer;

// The generic health rules for things that pay with the player's items (building parts derive from it): the
// same approval as GenericVitals, a resistance that the owner may change at run time, and the player's
// "Inventory" container, which the layer that knows the inventory fills in.
class CustomGenericVitals : public GenericVitals
{
public:
    engine::Ref<ItemContainer> Container;

    CustomGenericVitals() = default;
    CustomGenericVitals(const CustomGenericVitals& other);

    // Reads "Resistance" as well as GenericVitals' fields.
    void Configure(const engine::Config& config) override;

    float Resistance() const { return m_Resistance; }
    // Clamped to 0..1.
    void SetResistance(float resistance);
};

} // namespace vh
