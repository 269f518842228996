#include "core/CoreComponents.h"
#include "core/GameController.h"
#include "engine/core/ContentLoader.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"
#include "items/ItemDatabase.h"
#include "items/ItemDatabaseCache.h"
#include "items/ItemHolder.h"
#include "items/SavableItem.h"
#include "items/inventory/InventoryComponents.h"
#include "items/inventory/InventoryController.h"
#include "items/inventory/ItemPickup.h"
#include "items/ui/GUIController.h"
#include "items/ui/ItemContainer.h"
#include "items/ui/ItemsUiComponents.h"
#include "items/ui/Slot.h"
#include "persistence/GameStores.h"
#include "persistence/PersistenceComponents.h"
#include "support/TestWorld.h"
#include "ui/feed/UiFeedComponents.h"

#include <gtest/gtest.h>

using namespace vh;
using namespace vh::test;

namespace
{

// The authored game screen and player stand-in, in a scene shaped like the game's: a player with its camera
// and an event system.
class GameScreenTest : public ::testing::Test
{
protected:
    GameScreenTest()
    {
        RegisterCoreComponents();
        engine::RegisterUiComponents();
        engine::RegisterPhysicsComponents();
        engine::RegisterRenderComponents();
        RegisterItemsUiComponents();
        RegisterInventoryComponents();
        RegisterPersistenceComponents();
        RegisterUiFeedComponents();
        ItemDatabaseCache::Install();
        GameStores::UseMemory();
        built = world.BuildScene(R"({"objects": [
            {"name": "Player", "children": [{"name": "FPCamera", "tag": "MainCamera"}]},
            {"name": "GUI", "template": "GameScreen"},
            {"template": "PlayerInventory"},
            {"name": "EventSystem", "components": [{"type": "EventSystem"}]}]})");
        world.Step(2);
    }
    ~GameScreenTest() override
    {
        GameStores::Close();
        engine::Canvas::SetScreenSize({1280.f, 720.f});
    }

    ItemContainer* Container(const std::string& name) { return GUIController::Instance()->GetContainer(name); }
    engine::UiRect Rect(const std::string& path)
    {
        return world.GetScene().FindByPath(path)->GetComponent<engine::RectTransform>()->ScreenRect();
    }

    TestWorld world;
    bool built = false;
};

TEST_F(GameScreenTest, ANewGameShowsTheKitAndTheInventoryKeyOpensTheWindow)
{
    ASSERT_TRUE(built);
    ItemContainer* hotbar = Container("Hotbar");
    ASSERT_TRUE(hotbar);
    ASSERT_EQ(hotbar->Slots().size(), 6u);
    EXPECT_EQ(hotbar->Slots()[0]->CurrentItem()->Name(), "Metal Hatchet");
    EXPECT_EQ(Container("Inventory")->Slots().size(), 24u);
    for (const char* equipment : {"Head", "Torso", "Legs", "Feet"})
        EXPECT_EQ(Container(equipment)->Slots().size(), 1u) << equipment;

    engine::GameObject* window = world.GetScene().FindByPath("/GUI/Canvas/x/1-Windows/2-Inventory");
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->ActiveSelf());
    world.Advance(0.6f);
    world.Input().PressButton("Inventory");
    world.Step(2);
    EXPECT_TRUE(window->ActiveSelf());
    EXPECT_FALSE(world.GetScene().FindByPath("/GUI/Canvas/x/1-Windows/3-Loot")->ActiveSelf());
}

TEST_F(GameScreenTest, TheScreenFitsOnPhonesAndTheDesktopWindowWithFingerSizedSlots)
{
    ASSERT_TRUE(built);
    world.GetScene().FindByPath("/GUI/Canvas/x/1-Windows/2-Inventory")->SetActive(true);
    world.GetScene().FindByPath("/GUI/Canvas/x/1-Windows/3-Loot")->SetActive(true);
    struct Screen
    {
        float width, height, minSlot;
    };
    // A desktop window, a 19.5:9 phone in pixels, a small phone in points and a 16:9 phone.
    for (const Screen s :
         {Screen{1280, 720, 70}, Screen{2340, 1080, 110}, Screen{780, 360, 38}, Screen{1920, 1080, 110}})
    {
        engine::Canvas::SetScreenSize({s.width, s.height});
        const engine::UiRect screen(0.f, 0.f, s.width, s.height);
        const engine::UiRect inventory = Rect("/GUI/Canvas/x/1-Windows/2-Inventory");
        const engine::UiRect loot = Rect("/GUI/Canvas/x/1-Windows/3-Loot");
        const engine::UiRect hotbar = Rect("/GUI/Canvas/x/Hotbar");
        for (const engine::UiRect& r : {inventory, loot, hotbar, Rect("/GUI/Canvas/x/Backpack")})
        {
            EXPECT_GE(r.x, 0.f) << s.width << "x" << s.height;
            EXPECT_LE(r.Max().x, s.width) << s.width << "x" << s.height;
            EXPECT_GE(r.y, 0.f) << s.width << "x" << s.height;
            EXPECT_LE(r.Max().y, s.height) << s.width << "x" << s.height;
        }
        EXPECT_TRUE(inventory.Intersect(loot).Empty()) << s.width << "x" << s.height;
        EXPECT_TRUE(inventory.Intersect(hotbar).Empty()) << s.width << "x" << s.height;
        for (const char* name : {"Inventory", "Hotbar", "Head", "Feet"})
            for (Slot* slot : Container(name)->Slots())
            {
                const engine::UiRect r = slot->GetGameObject().GetComponent<engine::RectTransform>()->ScreenRect();
                EXPECT_GE(std::min(r.width, r.height), s.minSlot) << name << " at " << s.width << "x" << s.height;
                EXPECT_FALSE(r.Intersect(screen).Empty());
            }
    }
}

} // namespace

namespace
{

// Every item that can be thrown names a pickup template that carries that very item, so a pickup authored
// into a scene and one thrown by the player look and behave alike.
TEST(PickupTemplates, EveryThrowableItemHasAPickupOfItsOwn)
{
    TestWorld world;
    RegisterCoreComponents();
    engine::RegisterPhysicsComponents();
    engine::RegisterRenderComponents();
    RegisterInventoryComponents();
    ItemDatabase database;
    ASSERT_TRUE(ItemDatabase::LoadDefault(database));
    world.Create("GameController")
        ->AddComponent<GameController>()
        ->SetItemDatabase(std::shared_ptr<const ItemDatabase>(std::shared_ptr<const ItemDatabase>(), &database));
    int pickups = 0;
    for (const std::string& name : database.GetAllItemNames())
    {
        const ItemData& data = *database.FindItemByName(name);
        if (data.m_IsBuildable)
            continue;
        engine::GameObject* made = engine::ContentLoader::Instantiate(world.GetScene(), data.m_WorldObject);
        ASSERT_TRUE(made) << name;
        const ItemPickup* pickup = made->GetComponent<ItemPickup>();
        ASSERT_TRUE(pickup && pickup->ItemToAdd) << name;
        EXPECT_EQ(pickup->ItemToAdd->Name(), name);
        EXPECT_EQ(pickup->m_PickupMethod, PickupMethod::OnInteract) << name;
        EXPECT_TRUE(made->GetComponent<engine::Rigidbody>()) << name;
        ++pickups;
    }
    EXPECT_GT(pickups, 0);
}

} // namespace
