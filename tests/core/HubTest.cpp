/*
 * Checks the starting values of the player and AI event hubs, then how GameController is found.
 * Its Instance is looked up per scene, and the controller gives access to the player hub, the
 * world camera and the input manager once a scene is built from JSON.
 */
#include "core/AIEventHandler.h"
#include "core/CoreComponents.h"
#include "core/GameController.h"
#include "core/PlayerEventHandler.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace vh;
using vh::test::TestWorld;

TEST(HubTest, PlayerHubStartsWithTheDesignedValues)
{
    TestWorld world;
    auto* p = world.Create("Player")->AddComponent<PlayerEventHandler>();
    EXPECT_FLOAT_EQ(p->Health.Get(), 100.f);
    EXPECT_TRUE(p->IsGrounded.Get());
    EXPECT_FLOAT_EQ(p->Stamina.Get(), 100.f);
    EXPECT_FLOAT_EQ(p->Thirst.Get(), 100.f);
    EXPECT_FLOAT_EQ(p->Hunger.Get(), 100.f);
    EXPECT_EQ(p->Defense.Get(), 0);
    EXPECT_FLOAT_EQ(p->MovementSpeedFactor.Get(), 1.f);
    EXPECT_FALSE(p->ViewLocked.Get());
    EXPECT_EQ(p->EquippedItem.Get(), nullptr);
    EXPECT_EQ(p->RaycastData.Get(), nullptr);
    EXPECT_FALSE(p->SelectedBuildable.Get());
    // Collected by pointer so that one loop checks these activities; none may start out active.
    for (const Activity* a :
         {&p->Swim, &p->Sleep, &p->Walk, &p->SelectBuildable, &p->Run, &p->Crouch, &p->Jump, &p->Aim})
        EXPECT_FALSE(a->Active());
    auto* ai = world.Create("Wolf")->AddComponent<AIEventHandler>();
    EXPECT_FALSE(ai->IsHungry.Get());
    EXPECT_FLOAT_EQ(ai->Health.Get(), 100.f);
}

TEST(HubTest, GameControllerFindsTheSceneInstanceAndThePlayer)
{
    RegisterCoreComponents();
    TestWorld world;
    // No scene with a controller has been built yet, so there is nothing to find.
    EXPECT_EQ(GameController::Instance(), nullptr);
    // m_WorldCamera names its object by path from the scene's root, here the Camera child of
    // Player.
    ASSERT_TRUE(world.BuildScene(R"({"objects": [
        {"name": "Player", "components": [{"type": "PlayerEventHandler"}], "children": [{"name": "Camera"}]},
        {"name": "GameController", "components": [{"type": "GameController", "m_ItemDatabase": "",
                                                   "m_WorldCamera": "Player/Camera"}]}]})"));
    GameController* gc = GameController::Instance();
    ASSERT_NE(gc, nullptr);
    EXPECT_EQ(gc->LocalPlayer(), world.GetScene().Find("Player")->GetComponent<PlayerEventHandler>());
    EXPECT_EQ(gc->WorldCamera()->Name(), "Camera");
    EXPECT_EQ(gc->InputManager(), &world.Input());

    // The first world is still alive here, yet the newer one decides what Instance returns, and it
    // has no controller.
    TestWorld other;
    EXPECT_EQ(GameController::Instance(), nullptr) << "each scene has its own singleton";
}
