/*
 * Opens crafting stations and the recipe panel inside the whole game screen and checks which
 * windows appear, which item holders their containers use and what their buttons do. The fixture
 * builds one scene from templates; a test then opens a station through its component, steps the
 * world so that the screen catches up, and reads windows, labels and slots by their hierarchy
 * path. The stations share one inventory state, so an open panel has to be closed before another
 * station can open. A last test needs no world: it reads the scene files and checks the names of
 * their stations.
 */
#include "building/BuildingComponents.h"
#include "core/CoreComponents.h"
#include "crafting/Anvil.h"
#include "crafting/CraftingComponents.h"
#include "crafting/CraftingList.h"
#include "crafting/RecipeInspector.h"
#include "crafting/RecipeSlot.h"
#include "crafting/SmeltingStation.h"
#include "crafting/SmeltingStationGUI.h"
#include "crafting/Workbench.h"
#include "engine/audio/AudioRegistration.h"
#include "engine/core/Content.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/Animator.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "items/ItemDatabase.h"
#include "items/ItemDatabaseCache.h"
#include "items/ItemHolder.h"
#include "items/SavableItem.h"
#include "items/ammo/AmmoComponents.h"
#include "items/inventory/InventoryComponents.h"
#include "items/inventory/InventoryController.h"
#include "items/ui/GUIController.h"
#include "items/ui/ItemContainer.h"
#include "items/ui/ItemsUiComponents.h"
#include "items/ui/Slot.h"
#include "persistence/GameStores.h"
#include "persistence/OwnerNames.h"
#include "persistence/PersistenceComponents.h"
#include "platform/minimap/MinimapComponents.h"
#include "player/PlayerComponents.h"
#include "support/TestWorld.h"
#include "ui/feed/UiFeedComponents.h"
#include "ui/menus/UiMenusComponents.h"
#include "world/WorldComponents.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace vh;
using namespace vh::test;

namespace
{

// The authored game screen, the player stand-in and one station of each kind from their templates.
class StationPanelTest : public ::testing::Test
{
protected:
    StationPanelTest()
    {
        // The component types are registered before BuildScene, because the scene JSON and its
        // templates refer to them by name.
        RegisterCoreComponents();
        RegisterBuildingComponents();
        engine::RegisterUiComponents();
        engine::RegisterPhysicsComponents();
        engine::RegisterRenderComponents();
        engine::RegisterAudioComponents();
        RegisterItemsUiComponents();
        RegisterInventoryComponents();
        RegisterAmmoComponents();
        RegisterPersistenceComponents();
        RegisterUiFeedComponents();
        RegisterUiMenusComponents();
        RegisterCraftingComponents();
        RegisterPlayerComponents();
        platform::RegisterMinimapComponents();
        RegisterWorldComponents();
        ItemDatabaseCache::Install();
        // A static setting, chosen before the scene exists and undone by Close in the destructor;
        // otherwise it would outlive the fixture.
        GameStores::UseMemory();
        // A fatal gtest assertion cannot be used in a constructor, so the result is kept and each
        // test asserts `built` before it touches the scene.
        built = world.BuildScene(R"({"objects": [
            {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "m_Size": [100, 1, 100]}]},
            {"name": "FPSController", "template": "Player", "position": [0, 0.2, 0]},
            {"name": "GameController", "components": [{"type": "GameController", "m_LocalPlayer": "/FPSController",
              "m_WorldCamera": "/FPSController/FPCamera"}]},
            {"name": "GUI", "template": "GameScreen"},
            {"name": "TouchControls"},
            {"name": "Furnace - 1", "template": "Furnace"},
            {"name": "Campfire - 1", "template": "Campfire"},
            {"name": "Anvil - 1", "template": "Anvil"},
            {"name": "Workbench", "template": "Workbench"},
            {"name": "EventSystem", "components": [{"type": "EventSystem"}]}]})");
        // Two steps let the new objects start. The 0.6 s after them outlast the inventory's 0.5 s
        // limit, so the first Open or state change of a test is not refused.
        world.Step(2);
        world.Advance(0.6f);
    }
    ~StationPanelTest() override
    {
        GameStores::Close();
        // The screen size is static as well, so it goes back to 1280 x 720 for whichever test runs
        // next in this process.
        engine::Canvas::SetScreenSize({1280.f, 720.f});
    }

    // Takes a bare root name such as "Furnace - 1" or a full path such as "/GUI/Canvas/x". It has
    // to find inactive objects too, because Shown dereferences the result for windows that are
    // expected to be hidden.
    engine::GameObject* Object(const std::string& path) { return world.GetScene().Find(path, true); }
    // Asks for the state in the hierarchy, so a window below a hidden parent counts as not shown.
    // The window must exist: a misspelt name gives a null pointer, not false.
    bool Shown(const std::string& window) { return Object("/GUI/Canvas/x/1-Windows/" + window)->ActiveInHierarchy(); }
    template <class T>
    T* Get(const std::string& path)
    {
        return Object(path)->GetComponent<T>();
    }
    // The inventory changes state at most once per 0.5 s.
    void Close()
    {
        // This wait lets the limit since the last change run out, or Try could be refused. The
        // wait after the change does the same for whatever the test opens next.
        world.Advance(0.6f);
        InventoryController::Instance()->SetState.Try(ET::InventoryState::Closed);
        world.Advance(0.6f);
    }

    TestWorld world;
    bool built = false;
};

TEST_F(StationPanelTest, AFurnacePanelShowsItsStationAndItsButtonLightsIt)
{
    ASSERT_TRUE(built);
    auto* furnace = Get<SmeltingStation>("Furnace - 1");
    ASSERT_TRUE(furnace->Open());
    world.Step(2);
    EXPECT_TRUE(Shown("4-Furnace"));
    EXPECT_TRUE(Shown("2-Inventory"));
    EXPECT_FALSE(Shown("5-Campfire"));
    ItemContainer* fuel = GUIController::Instance()->GetContainer("Furnace Fuel");
    ASSERT_TRUE(fuel);
    // Compares addresses, not items: the panel works on the station's own holder, so the logs put
    // into FuelSlot below are the ones the panel shows.
    EXPECT_EQ(fuel->ItemHolders().front().get(), furnace->FuelSlot.get());
    EXPECT_EQ(GUIController::Instance()->GetContainer("Furnace Output")->ItemHolders().size(), 6u);

    engine::Text* label = Get<engine::Text>("/GUI/Canvas/x/1-Windows/4-Furnace/Light/Light Label");
    EXPECT_EQ(label->GetText(), "IGNITE");
    auto* light = Get<engine::Button>("/GUI/Canvas/x/1-Windows/4-Furnace/Light");
    light->Press(); // an empty fuel slot: nothing
    EXPECT_FALSE(furnace->turnedOn);
    // Fuel alone is enough to light the furnace; nothing is put into its input slot.
    furnace->FuelSlot->SetItem(
        SavableItem::Create(*InventoryController::Instance()->Database()->FindItemByName("Log"), 3));
    light->Press();
    EXPECT_TRUE(furnace->IsBurning.Get());
    // Read without a step in between, so the label has to change during the press itself. The
    // flame's animator is given two frames.
    EXPECT_EQ(label->GetText(), "EXTINGUISH");
    world.Step(2);
    EXPECT_TRUE(Get<engine::Animator>("/GUI/Canvas/x/1-Windows/4-Furnace/Flame")->GetBool("Loop"));

    // A campfire cannot be opened while the furnace's panel is open.
    EXPECT_FALSE(Get<SmeltingStation>("Campfire - 1")->Open());
    Close();
    EXPECT_FALSE(Shown("4-Furnace"));
    EXPECT_TRUE(furnace->IsBurning.Get()); // it burns on with the panel closed
    ASSERT_TRUE(Get<SmeltingStation>("Campfire - 1")->Open());
    world.Step(2);
    EXPECT_TRUE(Shown("5-Campfire"));
    // The furnace is still burning at this point, so "IGNITE" and a resting flame show that this
    // panel follows its own station and keeps nothing from the furnace's.
    EXPECT_EQ(Get<engine::Text>("/GUI/Canvas/x/1-Windows/5-Campfire/Light/Light Label")->GetText(), "IGNITE");
    EXPECT_FALSE(Get<engine::Animator>("/GUI/Canvas/x/1-Windows/5-Campfire/Flame")->GetBool("Loop"));
}

TEST_F(StationPanelTest, TheAnvilPanelAsksForAnItem)
{
    ASSERT_TRUE(built);
    ASSERT_TRUE(Get<Anvil>("Anvil - 1")->Open());
    world.Step(2);
    EXPECT_TRUE(Shown("6-Anvil"));
    EXPECT_EQ(Get<engine::Text>("/GUI/Canvas/x/1-Windows/6-Anvil/Requires")->GetText(), "Place an item here");
    // Again the same holder object: an item dropped into the panel lands directly in the anvil.
    EXPECT_EQ(GUIController::Instance()->GetContainer("Anvil Input")->ItemHolders().front().get(),
              Get<Anvil>("Anvil - 1")->InputHolder.get());
}

TEST_F(StationPanelTest, TheAnvilsResultSlotTakesNoDrops)
{
    ASSERT_TRUE(built);
    ASSERT_TRUE(Get<Anvil>("Anvil - 1")->Open());
    world.Step(2);
    const ItemDatabase& db = *InventoryController::Instance()->Database();
    Slot* result = GUIController::Instance()->GetContainer("Anvil Result")->Slots().front();
    Slot* input = GUIController::Instance()->GetContainer("Anvil Input")->Slots().front();
    // Each item is offered to both slots. Since the input slot accepts it, the refusal must come
    // from the result slot and not from the item.
    for (const char* item : {"Stone Hatchet", "Log"})
    {
        auto made = SavableItem::Create(*db.FindItemByName(item));
        EXPECT_FALSE(result->AllowsItem(made.get())) << item;
        EXPECT_TRUE(input->AllowsItem(made.get())) << item;
    }
}

TEST_F(StationPanelTest, TheWorkbenchHidesTheInventoryAndOffersEveryRecipe)
{
    ASSERT_TRUE(built);
    ASSERT_TRUE(Get<Workbench>("Workbench")->Open());
    world.Step(2);
    // The workbench has an inventory state of its own. That is why the inventory window stays
    // hidden here, while opening a furnace shows it beside the station.
    EXPECT_EQ(InventoryController::Instance()->State.Get(), ET::InventoryState::Workbench);
    EXPECT_TRUE(Shown("7-Workbench"));
    EXPECT_FALSE(Shown("2-Inventory"));
    EXPECT_FALSE(Shown("8-Crafting"));
    auto* list = Get<CraftingList>("/GUI/Canvas/x/1-Windows/7-Workbench");
    // An exact count of the authored recipes, so adding or removing a recipe means changing this
    // number.
    EXPECT_EQ(list->Slots().size(), 74u);
    EXPECT_EQ(Get<engine::Text>("/GUI/Canvas/x/1-Windows/7-Workbench/Repair Text")->GetText(), "Place an item here");
}

TEST_F(StationPanelTest, WorkingTheRecipePanelKeepsTheRecipeSelected)
{
    ASSERT_TRUE(built);
    // Opens the plain inventory without any station; the crafting panel belongs to this state.
    InventoryController::Instance()->SetState.Try(ET::InventoryState::Normal);
    world.Step(2);
    ASSERT_TRUE(Shown("8-Crafting"));
    auto* events = engine::EventSystem::Current();
    // The clicks go through the EventSystem at a screen position instead of calling Press, so the
    // selection changes as it would for a real tap.
    const auto centre = [&](const std::string& path) {
        return Get<engine::RectTransform>(path)->ScreenRect().Center();
    };
    const std::string panel = "/GUI/Canvas/x/1-Windows/8-Crafting";
    events->SimulateClick(centre(panel + "/Recipes/Recipe List/Recipe Slot (Torch)"));
    world.Step(2);
    auto* inspector = Get<RecipeInspector>(panel);
    ASSERT_TRUE(Shown("8-Crafting/Recipe"));
    EXPECT_EQ(inspector->m_InspectedItem->m_Name, "Torch");
    events->SimulateClick(centre(panel + "/Recipe/More"));
    world.Step(3);
    // A click on a button inside the recipe panel must not count as leaving the recipe. The amount
    // goes to 2, yet the selected object is still the Torch slot and not the More button.
    EXPECT_TRUE(Shown("8-Crafting/Recipe"));
    EXPECT_EQ(inspector->m_CurrentDesiredAmount, 2);
    EXPECT_EQ(events->CurrentSelectedGameObject(), Object(panel + "/Recipes/Recipe List/Recipe Slot (Torch)"));
    // A tap elsewhere closes the panel.
    events->SimulateClick(centre("/GUI/Canvas/x/1-Windows/2-Inventory/Inventory"));
    world.Step(3);
    EXPECT_FALSE(Shown("8-Crafting/Recipe"));
}

// A station of a scene file keeps its records under its name: unnumbered, the save would number it anew
// at every launch and its records would stay behind under the old name.
TEST(StationContent, EveryStationOfASceneCarriesANumberedName)
{
    int stations = 0;
    // Walks the content directory itself, so a scene added later is checked without a change here.
    // Each entry has to be readable as JSON, or the test stops at it.
    for (const auto& entry : std::filesystem::directory_iterator(engine::Content::Directory() + "/scenes"))
    {
        const std::string file = "scenes/" + entry.path().filename().string();
        const auto scene = engine::Content::ReadJson(file);
        ASSERT_TRUE(scene) << file;
        for (const auto& object : (*scene)["objects"])
        {
            // The kind is the template, or the tag where an object names no template. An object
            // with neither matches none of the three kinds and is skipped.
            const std::string kind = object.value("template", object.value("tag", ""));
            if (kind != "Furnace" && kind != "Campfire" && kind != "Anvil")
                continue;
            ++stations;
            // Only filled because ParseNumbered needs somewhere to put the number; the test looks
            // at the return value. With the kind "Furnace" the prefix is "Furnace - ", so "Furnace
            // - 1" passes and a plain "Furnace" does not.
            int number = 0;
            EXPECT_TRUE(OwnerNames::ParseNumbered(object.value("name", ""), kind + " - ", number))
                << file << ": " << object.value("name", "") << " is not numbered";
        }
    }
    // Without this the test would also pass if the loop found no station at all, for instance
    // after a renamed template.
    EXPECT_GE(stations, 3);
}

} // namespace
