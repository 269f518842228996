#pragma once

#include "core/ListenerHandle.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "items/inventory/EquipmentPiece.h"

#include <vector>

namespace vh::engine
{
class GameObject;
}

namespace vh
{

class InventoryController;
class ItemHolder;

// The character's visible equipment: each piece's model is shown while it is worn, and the underwear model
// is hidden while a worn piece has "Disable Underwear".
class CharacterEquipment : public engine::Component
{
public:
    std::vector<EquipmentPiece> m_EquipmentPieces;
    engine::Ref<engine::GameObject> m_Underwear;

    CharacterEquipment() = default;
    CharacterEquipment(const CharacterEquipment&) = delete;

    void Configure(const engine::Config& config) override;
    void Awake() override;
    void OnDestroy() override;

    void On_EquipmentChanged(ItemHolder& holder);

private:
    engine::Ref<InventoryController> m_Inventory;
    ListenerHandle m_Changed;
};

} // namespace vh
