#pragma once

#include "core/InteractableObject.h"
#include "engine/math/Math.h"
#include "items/inventory/PickupMethod.h"

#include <memory>
#include <string>

namespace vh
{

class SavableItem;

// An item lying in the world. Using it offers the carried instance to the "Inventory" collection: what fits
// is taken (with a feed line naming the count taken); what does not fit stays in the world, and the object
// goes only once nothing is left.
class ItemPickup : public InteractableObject
{
public:
    PickupMethod m_PickupMethod = PickupMethod::OnInteract;
    // Carried from the start when it names an item of the database.
    std::string m_DefaultItem;
    int m_DefaultAmount = 1;
    // Clip played when the pickup is taken; empty: none.
    std::string m_OnDestroySound;
    float m_OnDestroyVolume = 0.5f;
    engine::Color m_MessageColor = engine::Color::Red();

    static constexpr const char* MessageTemplate = "<color=#FFFFFF>{1}</color> <color=#FFEB04>{0}</color>";
    static constexpr float MessageLineHeight = 16.f;

    // The instance it carries (the very one that was thrown, with its count and property values); null when
    // empty.
    std::shared_ptr<SavableItem> ItemToAdd;

    ItemPickup() = default;
    // A copy carries no item of its own: two pickups must never hold one instance.
    ItemPickup(const ItemPickup& other);

    void Configure(const engine::Config& config) override;
    void Awake() override;
    void Start() override;

    // The player uses the object.
    void OnInteract(PlayerEventHandler& player) override;
    // True when anything was taken.
    bool OnInteract();

private:
    void TakeDefaultItem();

    bool m_DefaultChecked = false;
};

} // namespace vh
