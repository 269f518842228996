/*
 * Supplies the headless world the player tests run in, along with a recorder for what interactable
 * objects are told. Constructing PlayerWorld registers the component types and installs memory
 * stores; Ground, Box, AddPlayer and AddInventory then fill the scene. Tests reach the parts
 * through public pointers that AddPlayer and AddInventory set, so those calls come before anything
 * that uses them. The stores sit behind static accessors, which is why the destructor closes them
 * before another world is made.
 */
#pragma once

#include "core/CoreComponents.h"
#include "core/GameController.h"
#include "core/InteractableObject.h"
#include "core/PlayerEventHandler.h"
#include "engine/audio/AudioRegistration.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "equipment/EquipmentComponents.h"
#include "items/inventory/InventoryComponents.h"
#include "items/inventory/InventoryController.h"
#include "persistence/GameStores.h"
#include "persistence/PersistenceComponents.h"
#include "persistence/SettingsStore.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "player/CCDrivenController.h"
#include "player/MouseLook.h"
#include "player/PlayerComponents.h"
#include "player/PlayerInputHandler.h"
#include "player/RaycastManager.h"
#include "support/TestWorld.h"

#include <memory>
#include <string>
#include <vector>

namespace vh::test
{

// Writes every call the interaction ray and the player make on it.
class UseRecorder : public InteractableObject
{
public:
    // In the order received and never cleared here, so a test that wants the calls of one step
    // empties it first.
    std::vector<std::string> calls;
    void OnRaycastStart(PlayerEventHandler&) override { calls.push_back("start"); }
    void OnRaycastUpdate(PlayerEventHandler&) override { calls.push_back("update"); }
    void OnRaycastEnd(PlayerEventHandler&) override { calls.push_back("end"); }
    void OnInteract(PlayerEventHandler&) override { calls.push_back("interact"); }
};

// A headless world with physics, memory stores (look sensitivity 1) and, once AddPlayer is called, a player
// built like the game's: "FPSController" on the "Player" layer, feet at its origin, a 1.8 capsule of radius
// 0.35, and the camera "FPCamera" 1.6 above the feet. Boxes are static colliders.
class PlayerWorld : public TestWorld
{
public:
    // Types are registered before anything is built from JSON that names them. The memory stores
    // have to be in place before SettingsStore::Get is used, so that the two sensitivities land in
    // them.
    PlayerWorld()
    {
        RegisterCoreComponents();
        engine::RegisterPhysicsComponents();
        RegisterInventoryComponents();
        RegisterPersistenceComponents();
        RegisterPlayerComponents();
        RegisterEquipmentComponents();
        engine::RegisterAudioComponents();
        engine::ComponentRegistry::Instance().Register<UseRecorder>("UseRecorder");
        physics = GetEngine().AddSystem(std::make_unique<engine::PhysicsWorld>());
        stores = std::make_unique<GameStores::MemoryStores>(GameStores::UseMemory());
        SettingsStore::Get().SetFloat("Sensitivity", 1.f);
        SettingsStore::Get().SetFloat("AIMSensitivity", 0.5f);
    }
    ~PlayerWorld() override { GameStores::Close(); }

    // The size goes to the collider and the transform's scale is left alone; `centre` becomes the
    // object's position.
    engine::BoxCollider* Box(const std::string& name, const engine::Vector3& centre, const engine::Vector3& size)
    {
        engine::GameObject* go = Create(name);
        go->GetTransform().SetPosition(centre);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        return box;
    }
    // A floor whose top is at y = 0.
    void Ground() { Box("Ground", {0.f, -0.5f, 0.f}, {200.f, 1.f, 200.f}); }

    // `handlerFirst` puts the input handler before the movement controller on the object, so it updates
    // first.
    PlayerEventHandler* AddPlayer(const engine::Vector3& feet = {0.f, 0.f, 0.f}, bool handlerFirst = true,
                                  const std::string& extraComponents = "")
    {
        // Both pieces end in a comma, so they can be joined in either order and still be followed
        // by the RaycastManager.
        const std::string handler = R"({"type": "PlayerInputHandler", "m_MouseLook": "FPCamera"},)";
        const std::string mover = R"({"type": "CCDrivenController", "m_LookRoot": "FPCamera"},)";
        // `extraComponents` follows the last component directly, so it must be empty or start with
        // its own comma. A capsule 1.8 high centred at 0.9 has its bottom at the object's origin,
        // which makes `feet` the position of the object itself.
        playerObject = Build(R"({"name": "FPSController", "layer": "Player", "position": [)" + std::to_string(feet.x) +
                             "," + std::to_string(feet.y) + "," + std::to_string(feet.z) +
                             R"(], "components": [
            {"type": "PlayerEventHandler"},
            {"type": "CharacterController", "m_Height": 1.8, "m_Radius": 0.35, "m_Center": [0, 0.9, 0]},
            )" + (handlerFirst ? handler + mover : mover + handler) +
                             R"(
            {"type": "RaycastManager", "m_WorldCamera": "FPCamera", "m_RayLength": 2.5,
             "m_LayerMask": ["Default", "Terrain", "Item"]}
            )" + extraComponents +
                             R"(],
          "children": [{"name": "FPCamera", "position": [0, 1.6, 0], "components": [
            {"type": "MouseLook", "m_LookRoot": "FPCamera"}]}]})");
        // If the JSON could not be built, the pointers below stay null, which is why tests assert
        // on the result.
        if (!playerObject)
            return nullptr;
        player = playerObject->GetComponent<PlayerEventHandler>();
        mover_ = playerObject->GetComponent<CCDrivenController>();
        handler_ = playerObject->GetComponent<PlayerInputHandler>();
        ray = playerObject->GetComponent<RaycastManager>();
        capsule = playerObject->GetComponent<engine::CharacterController>();
        camera = playerObject->GetTransform().Find("FPCamera");
        look = camera->GetGameObject().GetComponent<MouseLook>();
        // One frame runs before the player is handed out, so callers see it after its first update
        // and not freshly built.
        Step();
        return player;
    }

    // An inventory controller of its own, with no collections: enough for its state.
    InventoryController* AddInventory()
    {
        engine::GameObject* go = Build(R"({"name": "Inventory", "components": [{"type": "InventoryController"}]})");
        inventory = go ? go->GetComponent<InventoryController>() : nullptr;
        return inventory;
    }

    // Opens or closes the inventory, waiting out the half second between two changes.
    void SetInventory(bool open)
    {
        // The wait comes before the change, so a call right after another one is still accepted.
        // AddInventory has to have been called, and a refused change is not reported: a test that
        // depends on it checks the state.
        Advance(0.6f);
        inventory->SetState.Try(open ? ET::InventoryState::Normal : ET::InventoryState::Closed);
    }

    // The object's origin is at the capsule's bottom, so its position is that of the feet.
    engine::Vector3 Feet() const { return playerObject->GetTransform().Position(); }
    engine::Vector3 Horizontal(const engine::Vector3& v) const { return {v.x, 0.f, v.z}; }
    // Leaves out the vertical part, so falling or jumping does not count as speed.
    float Speed() const { return glm::length(Horizontal(player->Velocity.Get())); }

    // Holds the movement axes for `seconds`.
    void Walk(float horizontal, float vertical, float seconds)
    {
        // The axes stay set when the time is up, so the player keeps walking in later frames until
        // StopWalking.
        Input().SetAxis("Horizontal", horizontal);
        Input().SetAxis("Vertical", vertical);
        Advance(seconds);
    }
    void StopWalking()
    {
        Input().SetAxis("Horizontal", 0.f);
        Input().SetAxis("Vertical", 0.f);
    }

    engine::PhysicsWorld* physics = nullptr;
    // Set in the constructor's body. Tests use it to get at the concrete stores, for example to
    // count commits.
    std::unique_ptr<GameStores::MemoryStores> stores;
    // This and the pointers below point at objects the scene owns. They are null until AddPlayer
    // has succeeded, and `inventory` until AddInventory has.
    engine::GameObject* playerObject = nullptr;
    PlayerEventHandler* player = nullptr;
    CCDrivenController* mover_ = nullptr;
    PlayerInputHandler* handler_ = nullptr;
    RaycastManager* ray = nullptr;
    engine::CharacterController* capsule = nullptr;
    engine::Transform* camera = nullptr;
    MouseLook* look = nullptr;
    InventoryController* inventory = nullptr;
};

} // namespace vh::test
