#pragma once

#include "core/HealthEventData.h"
#include "engine/audio/AudioRegistration.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Text.h"
#include "equipment/EquipmentComponents.h"
#include "items/ItemDatabaseCache.h"
#include "items/inventory/InventoryWorld.h"
#include "persistence/PersistenceComponents.h"
#include "persistence/Save.h"
#include "persistence/SaveStore.h"
#include "platform/sky/Sky.h"
#include "platform/sky/SkyComponents.h"
#include "player/CCDrivenController.h"
#include "player/MouseLook.h"
#include "player/PlayerComponents.h"
#include "player/PlayerDeathHandler.h"
#include "player/PlayerPersistence.h"
#include "ui/menus/ExtraMenu.h"
#include "ui/menus/UiMenusComponents.h"
#include "world/LootObject.h"
#include "world/SkyController.h"
#include "world/WorldComponents.h"

#include <memory>
#include <sstream>
#include <string>

namespace vh::test
{

// The game's items, a headless game screen with a "Loot" panel (InventoryWorld's containers and a loot panel
// of 34 slots), physics with a floor at y = 0, a sky at 09:00 with its controller, the in-game menu on
// "Canvas", and — once AddPlayer is called — a player with movement, look, vitals, its saver and the death
// handler (respawning after 2 + 1 + 1 seconds), the inventory and the hotbar, with the death bag of content.
class DeathWorld : public InventoryWorld
{
public:
    explicit DeathWorld(const platform::MemoryKeyValueStore* committedSave = nullptr)
        : InventoryWorld(ItemDatabaseCache::Get("items.json"), committedSave)
    {
        engine::RegisterPhysicsComponents();
        RegisterPersistenceComponents();
        RegisterPlayerComponents();
        RegisterEquipmentComponents();
        engine::RegisterAudioComponents();
        RegisterWorldComponents();
        RegisterUiMenusComponents();
        platform::RegisterSkyComponents();
        GetEngine().AddSystem(std::make_unique<engine::PhysicsWorld>());
        Build(
            R"({"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "m_Size": [400, 1, 400]}]})");
        loot = AddContainer("Loot", 300, 400, 4);
        canvasObject->AddComponent<ExtraMenu>();
        Build(R"({"name": "Panel", "components": [{"type": "LootContainerOpener"}]})");
        Build(R"({"name": "Sky", "components": [{"type": "Sky", "m_Hour": 9, "m_Progress": false},
                                                  {"type": "SkyController"}]})");
    }

    // `order` lists the player's savers and handlers in the order they are put on the object (and so start).
    PlayerEventHandler* AddPlayer(const engine::Vector3& feet = {0.f, 0.f, 0.f}, const std::string& deathFields = "",
                                  const std::string& order = "persistence death inventory")
    {
        const std::string persistenceJson = R"({"type": "PlayerPersistence"},)";
        const std::string deathJson = R"({"type": "PlayerDeathHandler", "m_Camera": "FPCamera", "Sky": "/Sky",
            "m_RespawnDuration": 1, "m_RespawnBlockTime": 1, "m_BehavioursToDisable": [
              {"m_Target": "FPSController", "m_Component": "CCDrivenController"},
              {"m_Target": "FPCamera", "m_Component": "MouseLook"}])" +
                                      deathFields + "},";
        const std::string inventoryJson =
            R"({"type": "InventoryController", "m_EquipmentList": ["Head", "Torso", "Legs"],
            "DeathObject": "Death Bag"},)";
        std::string ordered;
        std::istringstream words(order);
        for (std::string word; words >> word;)
            ordered += word == "persistence" ? persistenceJson : word == "death" ? deathJson : inventoryJson;
        playerObject = Build(R"({"name": "FPSController", "layer": "Player", "position": [)" + std::to_string(feet.x) +
                             "," + std::to_string(feet.y) + "," + std::to_string(feet.z) + R"(], "components": [
            {"type": "PlayerEventHandler"},
            {"type": "CharacterController", "m_Height": 1.8, "m_Radius": 0.35, "m_Center": [0, 0.9, 0]},
            {"type": "CCDrivenController", "m_LookRoot": "FPCamera"},
            {"type": "PlayerVitals", "m_ThirstDepletion": {"m_DepletionRate": 0}, "m_HungerDepletion": {"m_DepletionRate": 0}},
            )" + ordered + R"(
            {"type": "Hotbar"}],
          "children": [{"name": "FPCamera", "position": [0, 1.6, 0], "components": [
            {"type": "MouseLook", "m_LookRoot": "FPCamera"}]}]})");
        if (!playerObject)
            return nullptr;
        player = playerObject->GetComponent<PlayerEventHandler>();
        inventory = playerObject->GetComponent<InventoryController>();
        death = playerObject->GetComponent<PlayerDeathHandler>();
        look = playerObject->GetTransform().Find("FPCamera")->GetGameObject().GetComponent<MouseLook>();
        game->SetLocalPlayer(player);
        Step();
        return player;
    }

    void Kill() { player->ChangeHealth.Try(HealthEventData(-1000.f)); }
    // The whole respawn: 2 s, the death screen's 1 s and the block's 1 s.
    void WaitForRespawn() { Advance(4.2f); }

    engine::GameObject* Bag() const { return inventory->SpawnedObject.Get(); }
    LootObject* BagLoot() const { return Bag() ? Bag()->GetComponent<LootObject>() : nullptr; }

    ItemContainer* loot = nullptr;
    PlayerDeathHandler* death = nullptr;
    MouseLook* look = nullptr;
};

} // namespace vh::test
