/*
 * Tests items on their way between the inventory and the world. OnInteract moves a pickup's item
 * into the inventory and adds a line to the feed; Try_DropItem goes the other way, emptying the
 * slot and creating a pickup that carries the same SavableItem instance. PickupWorld adds the
 * physics, feed and player collider that both directions need. A used-up pickup is looked for only
 * after a Step, while a thrown one can be found at once.
 */
#include "items/inventory/ItemPickup.h"

#include "InventoryWorld.h"
#include "engine/core/ContentLoader.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "persistence/SettingsStore.h"
#include "ui/feed/MessageDisplayer.h"
#include "ui/feed/UiFeedComponents.h"

#include <gtest/gtest.h>

using namespace vh;
using namespace vh::test;
using engine::Vector3;

namespace
{

// The inventory world with a physics world, a player capsule and the message feed, past the feed's quiet
// start.
class PickupWorld : public InventoryWorld
{
public:
    // The physics system is added before the player, whose capsule belongs to it, and the feed's
    // types are registered before its JSON is built.
    PickupWorld()
    {
        GetEngine().AddSystem(std::make_unique<engine::PhysicsWorld>());
        RegisterUiFeedComponents();
        Build(R"({"name": "Feed", "components": [
            {"type": "RectTransform", "m_AnchorMin": [0, 1], "m_AnchorMax": [0, 1], "m_Pivot": [0, 1],
             "m_SizeDelta": [300, 200]},
            {"type": "LayoutGroup"},
            {"type": "MessageDisplayer", "m_MessageTemplate": "Line"}],
            "children": [{"name": "Line", "components": [
                {"type": "RectTransform", "m_SizeDelta": [300, 20]}, {"type": "CanvasGroup"}, {"type": "Text"}]}]})",
              canvasObject);
        // The capsule gives the drop test a player collider to check thrown items against.
        AddPlayer("", R"(, {"type": "CapsuleCollider"})");
        // Waits 0.1 beyond the delay, so that lines are not tested right on its edge.
        Advance(MessageDisplayer::StartDelay + 0.1f);
    }

    // The fields start with a comma; an empty string builds a pickup with no default item.
    ItemPickup* Pickup(const std::string& fields)
    {
        engine::GameObject* go = Build(R"({"name": "Pickup", "components": [{"type": "ItemPickup")" + fields + "}]}");
        return go ? go->GetComponent<ItemPickup>() : nullptr;
    }
    std::vector<ItemPickup*> Pickups() { return GetScene().FindObjectsOfType<ItemPickup>(); }
    std::vector<std::string> Feed() { return MessageDisplayer::Instance()->Lines(); }
    // Replaces whatever each slot held. Make runs once per slot, so the stacks are separate
    // instances.
    void FillInventory(const std::string& name, int count)
    {
        for (const auto& holder : inventory->InventoryHolders())
            holder->SetItem(Make(name, count));
    }
    void Open()
    {
        // Time passes first, as before the state changes in the windows test. A failed ASSERT in
        // this helper marks the test as failed but returns only from Open, so the caller goes on.
        Advance(0.6f);
        ASSERT_TRUE(inventory->SetState.Try(ET::InventoryState::Normal));
    }
};

// ----- picking up -----

TEST(ItemPickup, CarriesItsDefaultItemFromTheStart)
{
    PickupWorld world;
    // ItemToAdd is read without a Step, so the item must be there as soon as Build returns.
    ItemPickup* authored = world.Pickup(R"(, "m_DefaultItem": "Log", "m_DefaultAmount": 7)");
    ASSERT_TRUE(authored && authored->ItemToAdd);
    EXPECT_EQ(authored->ItemToAdd->Name(), "Log");
    EXPECT_EQ(authored->ItemToAdd->CurrentInStack(), 7);

    engine::GameObject* fromTemplate = engine::ContentLoader::Instantiate(world.GetScene(), "Pistol Pickup");
    ASSERT_TRUE(fromTemplate);
    EXPECT_EQ(fromTemplate->Name(), "Pistol Pickup(Clone)");
    EXPECT_EQ(fromTemplate->GetComponent<ItemPickup>()->ItemToAdd->Name(), "Pistol");

    // An unknown item name still yields a pickup, with a null ItemToAdd and a log line.
    EXPECT_FALSE(world.Pickup(R"(, "m_DefaultItem": "Gold")")->ItemToAdd);
    EXPECT_TRUE(world.ExpectLogged("The pickup 'Pickup' names the item 'Gold', which the database does not hold; "
                                   "it carries nothing."));
}

TEST(ItemPickup, UsingItPutsTheItemsIntoTheInventoryWithAFeedLineAndRemovesIt)
{
    PickupWorld world;
    ItemPickup* pickup = world.Pickup(R"(, "m_DefaultItem": "Log", "m_DefaultAmount": 7)");
    EXPECT_TRUE(pickup->OnInteract());
    EXPECT_EQ(InventoryWorld::Shown(world.InventorySlot(0)), "Log 7");
    EXPECT_EQ(world.Feed(), (std::vector<std::string>{"<color=#FFFFFF>7</color> <color=#FFEB04>Log</color>"}));
    // The removal is checked after one frame, so the test does not demand that the object vanishes
    // inside OnInteract.
    world.Step();
    EXPECT_TRUE(world.Pickups().empty());
}

TEST(ItemPickup, WhatDoesNotFitStaysInTheWorldAndTheLineCountsWhatWasTaken)
{
    PickupWorld world;
    // The 24 slots are full of Stone Dust except slot 5, which holds 8 logs and has room for 2. Of
    // the 7 logs 2 are taken and 5 stay, and the feed line says 2 rather than 7.
    world.FillInventory("Stone Dust", 10);
    world.InventorySlot(5).SetItem(world.Make("Log", 8));
    ItemPickup* pickup = world.Pickup(R"(, "m_DefaultItem": "Log", "m_DefaultAmount": 7)");
    EXPECT_TRUE(pickup->OnInteract());
    EXPECT_EQ(InventoryWorld::Shown(world.InventorySlot(5)), "Log 10");
    EXPECT_EQ(world.Feed(), (std::vector<std::string>{"<color=#FFFFFF>2</color> <color=#FFEB04>Log</color>"}));
    world.Step();
    // Asserted before the pickup pointer is used again: a removed pickup would leave it dangling.
    ASSERT_EQ(world.Pickups().size(), 1u);
    EXPECT_EQ(pickup->ItemToAdd->CurrentInStack(), 5);

    // Slot 5 is now at 10, so nothing is taken: the call returns false, adds no second line and
    // leaves the 5 logs lying.
    EXPECT_FALSE(pickup->OnInteract()) << "now nothing fits";
    EXPECT_EQ(world.Feed().size(), 1u);
    world.Step();
    EXPECT_EQ(world.Pickups().size(), 1u);
    EXPECT_EQ(pickup->ItemToAdd->CurrentInStack(), 5);
}

TEST(ItemPickup, OnlyInteractPickupsCarryingAnItemReact)
{
    PickupWorld world;
    // Method 0 does not react to OnInteract even with an item. The other tests leave the field
    // out, so its default must be the interacting one.
    EXPECT_FALSE(world.Pickup(R"(, "m_DefaultItem": "Log", "m_PickupMethod": 0)")->OnInteract());
    EXPECT_FALSE(world.Pickup("")->OnInteract());
    EXPECT_FALSE(world.InventorySlot(0).HasItem());
    EXPECT_TRUE(world.Feed().empty());
}

TEST(ItemPickup, TheLineNamesTheItemInTheCurrentLanguage)
{
    PickupWorld world;
    // Set when the feed is already running, so the language has to be looked up as the line is
    // made. The Log's m_DisplayName, "Odun", then replaces its name.
    SettingsStore::Get().SetString("Language", "TURKISH");
    world.Pickup(R"(, "m_DefaultItem": "Log", "m_DefaultAmount": 2)")->OnInteract();
    EXPECT_EQ(world.Feed(), (std::vector<std::string>{"<color=#FFFFFF>2</color> <color=#FFEB04>Odun</color>"}));
}

// ----- throwing into the world -----

TEST(DropItem, ThrowsTheVeryInstanceFromInFrontOfTheCameraWithSpeedAndSpin)
{
    PickupWorld world;
    // A turn of 90 degrees about Y takes +Z to +X. With the camera at (0, 1.6, 0), an item
    // starting 0.8 ahead is expected at (0.8, 1.6, 0).
    world.camera->GetTransform().SetRotation(engine::Math::Euler(0.f, 90.f, 0.f)); // looking along +X
    const std::shared_ptr<SavableItem> pistol = world.Make("Pistol");
    // The holder index and the slot index must be the same, as the drop gets the item and the UI
    // slot separately.
    world.HotbarSlot(2).SetItem(pistol);
    Slot* slot = world.hotbarContainer->Slots()[2];

    ASSERT_TRUE(world.inventory->Try_DropItem(pistol, slot));
    EXPECT_FALSE(world.HotbarSlot(2).HasItem());
    ASSERT_EQ(world.Pickups().size(), 1u);
    ItemPickup* pickup = world.Pickups()[0];
    // Compares pointers: a copy of the pistol would lose the identity that carries its state.
    EXPECT_EQ(pickup->ItemToAdd, pistol);
    // Read before a Step, while the throw has not yet moved the item from its starting point.
    const Vector3 at = pickup->GetTransform().Position();
    EXPECT_NEAR(at.x, 0.8f, 1e-4f);
    EXPECT_NEAR(at.y, 1.6f, 1e-4f);
    EXPECT_NEAR(at.z, 0.f, 1e-4f);

    auto* body = pickup->GetGameObject().GetComponent<engine::Rigidbody>();
    ASSERT_TRUE(body);
    EXPECT_NEAR(body->Velocity().x, 8.f, 1e-3f);
    EXPECT_NEAR(body->Velocity().z, 0.f, 1e-3f);
    // Only the range of the spin is fixed, above 0 and up to kMaxDropSpin; the small margin allows
    // for float rounding.
    const float spin = glm::length(body->AngularVelocity());
    EXPECT_GT(spin, 0.f);
    EXPECT_LE(spin, InventoryController::kMaxDropSpin + 1e-3f);
    auto* playerCollider = world.playerObject->GetComponent<engine::Collider>();
    // The item starts close in front of the player, so without this the two colliders could push
    // each other apart.
    EXPECT_TRUE(engine::Physics::GetIgnoreCollision(*playerCollider,
                                                    *pickup->GetGameObject().GetComponent<engine::Collider>()));
}

TEST(DropItem, APistolThrownAndPickedUpAgainKeepsItsRounds)
{
    PickupWorld world;
    world.HotbarSlot(0).SetItem(world.Make("Pistol"));
    ItemProperty::Value* ammo = world.HotbarSlot(0).CurrentItem()->GetPropertyValue("Ammo");
    ammo->SetValue(ItemProperty::Type::Int, ItemProperty::Int(5, 12));
    ASSERT_TRUE(world.inventory->Try_DropItem(world.HotbarSlot(0).CurrentItem(), world.hotbarContainer->Slots()[0]));
    // Lets the thrown pistol move for a while; the pickup has to outlast it.
    world.Advance(0.5f);
    ASSERT_EQ(world.Pickups().size(), 1u);
    // The pistol came from the hotbar but goes to inventory slot 0, since a pickup fills the
    // inventory.
    EXPECT_TRUE(world.Pickups()[0]->OnInteract());
    EXPECT_EQ(InventoryWorld::Shown(world.InventorySlot(0)), "Pistol 1");
    EXPECT_FLOAT_EQ(InventoryWorld::Current(world.InventorySlot(0), "Ammo"), 5.f);
}

TEST(DropItem, RefusesNoItemBuildingPiecesAndItemsWithoutAWorldObject)
{
    PickupWorld world;
    // Two separate reasons to refuse: the Foundation is buildable although it has a world object,
    // and Stone Dust has none. In both cases the item stays in its slot.
    for (const char* name : {"Foundation", "Stone Dust"})
    {
        world.HotbarSlot(1).SetItem(world.Make(name));
        EXPECT_FALSE(
            world.inventory->Try_DropItem(world.HotbarSlot(1).CurrentItem(), world.hotbarContainer->Slots()[1]))
            << name;
        EXPECT_TRUE(world.HotbarSlot(1).HasItem()) << name;
    }
    // A null item is refused before the null slot matters.
    EXPECT_FALSE(world.inventory->Try_DropItem(nullptr, nullptr));
    EXPECT_TRUE(world.Pickups().empty());
}

TEST(DropItem, DraggingAnItemOutOfAnyHotbarSlotThrowsIt)
{
    PickupWorld world;
    world.Open();
    for (std::size_t i = 0; i < 6; ++i)
    {
        // Keeping the pointer lets the test recognise this stack among the pickups from earlier
        // rounds, which still lie in the world.
        const std::shared_ptr<SavableItem> logs = world.Make("Log", static_cast<int>(i) + 1);
        world.HotbarSlot(i).SetItem(logs);
        // The end point is clear of the containers; the rightmost ends at 700 + 64 = 764 in canvas
        // units.
        world.eventSystem->SimulateDrag(InventoryWorld::Centre(*world.hotbarContainer, i), {1100.f, 650.f});
        world.Step();
        EXPECT_FALSE(world.HotbarSlot(i).HasItem()) << "slot " << i;
        bool thrown = false;
        for (ItemPickup* pickup : world.Pickups())
            thrown = thrown || pickup->ItemToAdd == logs;
        EXPECT_TRUE(thrown) << "slot " << i;
    }
    EXPECT_EQ(world.Pickups().size(), 6u);
}

TEST(DropItem, ADraggedBuildingPieceGoesBackToItsSlot)
{
    PickupWorld world;
    world.Open();
    const std::shared_ptr<SavableItem> piece = world.Make("Foundation");
    world.HotbarSlot(3).SetItem(piece);
    // The same drag as for the logs, but the drop is refused, so the drag has to hand the very
    // same instance back to slot 3.
    world.eventSystem->SimulateDrag(InventoryWorld::Centre(*world.hotbarContainer, 3), {1100.f, 650.f});
    world.Step();
    EXPECT_EQ(world.HotbarSlot(3).CurrentItem(), piece);
    EXPECT_TRUE(world.Pickups().empty());
}

TEST(DropItem, DroppingACollectionThrowsItsItemsAndDiscardsBuildingPieces)
{
    PickupWorld world;
    // One item for each outcome: the building piece is deleted without a pickup, the logs are
    // thrown, and the Stone Dust stays because it has no world object. That leaves exactly one
    // pickup.
    world.HotbarSlot(0).SetItem(world.Make("Foundation"));
    world.HotbarSlot(1).SetItem(world.Make("Log", 4));
    world.HotbarSlot(2).SetItem(world.Make("Stone Dust", 2));
    world.inventory->DropItemsFromCollection("Hotbar");
    EXPECT_FALSE(world.HotbarSlot(0).HasItem()) << "discarded";
    EXPECT_FALSE(world.HotbarSlot(1).HasItem()) << "thrown";
    EXPECT_EQ(InventoryWorld::Shown(world.HotbarSlot(2)), "Stone Dust 2") << "cannot be thrown";
    EXPECT_EQ(world.Pickups().size(), 1u);

    // An unknown collection name is logged and nothing is dropped.
    world.inventory->DropItemsFromCollection("Saddlebag");
    EXPECT_TRUE(world.ExpectLogged("No container with the name Saddlebag found!"));
}

} // namespace
