/*
 * Exercises crafting from the tap on a recipe to the items in the inventory, and the purchase of
 * an item bundle for coins. The fixture builds the panel from JSON inside one CraftingWorld; a
 * tapped slot fills the inspector, a craft request goes on to the queue, and a refused request
 * leaves a readable reason behind. The shop tests extend the same fixture with an offer and its
 * confirmation dialog. Crafts deliver within the call that starts them, while finished queue rows
 * leave only when a frame ends, so several tests step the world between two crafts.
 */
#include "CraftingWorld.h"
#include "crafting/CraftData.h"
#include "crafting/CraftingList.h"
#include "crafting/CraftingQueue.h"
#include "crafting/QueueElement.h"
#include "crafting/RecipeInspector.h"
#include "crafting/RecipeSlot.h"
#include "crafting/RequiredItemRow.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "items/inventory/ItemPickup.h"
#include "persistence/SaveStore.h"
#include "persistence/SettingsStore.h"

#include <gtest/gtest.h>

using namespace vh;
using namespace vh::test;

namespace
{

// A crafting panel as the game screen has one: the recipe list, the inspector with two material rows and the
// queue, over the player's "Inventory" collection (24 slots).
class CraftingTest : public ::testing::Test
{
protected:
    // TEST_F constructs a fixture without arguments, so the flag needs a default; a fixture for
    // the workbench has to pass true from its own constructor.
    explicit CraftingTest(bool workbench = false)
    {
        world.AddPlayer();
        // The component fields name their targets by path from "Crafting" down, so renaming a
        // child here means changing those paths and the ones in the Find calls as well. The flag
        // is spliced in as a bare JSON true or false. "Recipe" starts inactive, so that a test can
        // see an inspection open it.
        panel = world.Build(R"({"name": "Crafting", "components": [
            {"type": "RectTransform"},
            {"type": "CraftingList", "m_ListTransform": "Crafting/List", "isWorkbench": )" +
                                std::string(workbench ? "true" : "false") + R"(},
            {"type": "RecipeInspector", "m_Inventory": "Inventory", "m_CraftingList": "Crafting",
             "m_Window": "Crafting/Recipe", "m_ItemName": "Crafting/Recipe/Name",
             "m_TotalTime": "Crafting/Recipe/Time",
             "m_DesiredAmount": "Crafting/Recipe/Amount",
             "m_RequiredItemsTable": ["Crafting/Recipe/Row 0", "Crafting/Recipe/Row 1"]},
            {"type": "CraftingQueue", "m_Inventory": "Inventory", "m_QueueParent": "Crafting/Queue"}],
            "children": [
                {"name": "List", "components": [{"type": "RectTransform"}]},
                {"name": "Queue", "components": [{"type": "RectTransform"}]},
                {"name": "Recipe", "active": false, "components": [{"type": "RectTransform"}], "children": [
                    {"name": "Name", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
                    {"name": "Time", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
                    {"name": "Amount", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
                    {"name": "Row 0", "components": [{"type": "RequiredItemRow",
                        "m_Type": "Crafting/Recipe/Row 0",
                        "m_DontHaveEnoughColor": "#FF0000"}, {"type": "Text"}]},
                    {"name": "Row 1", "components": [{"type": "RequiredItemRow",
                        "m_Type": "Crafting/Recipe/Row 1",
                        "m_DontHaveEnoughColor": "#FF0000"}, {"type": "Text"}]}]}]})",
                            world.canvasObject);
        list = panel->GetComponent<CraftingList>();
        inspector = panel->GetComponent<RecipeInspector>();
        queue = panel->GetComponent<CraftingQueue>();
        // The inventory goes to the Normal state only after the world has run for 0.6 s, and one
        // more frame follows, so every test body starts from a panel that is already set up.
        world.Advance(0.6f);
        world.inventory->SetState.Try(ET::InventoryState::Normal);
        world.Step();
    }

    // As a tap on the recipe: selected on the press, inspected on the release.
    void Inspect(const std::string& item)
    {
        // A fatal assertion leaves only this helper, not the calling test. A test that depends on
        // the inspection has to check the inspector itself, as the amount test does with
        // m_InspectedItem.
        RecipeSlot* slot = list->FindSlot(item);
        ASSERT_NE(slot, nullptr) << item;
        world.eventSystem->SetSelectedGameObject(&slot->GetGameObject());
        engine::PointerEventData up;
        slot->OnPointerUp(up);
    }

    // Skips the inspector and asks the inventory directly, so the amount is not bound by the
    // inspector's limits. A false result means the request was refused; the reason is then in the
    // queue's LastRefusal().
    bool Craft(const std::string& item, int amount)
    {
        return world.inventory->CraftItem.Try(CraftData{&world.Data(item), amount});
    }

    // The second argument of Find makes it reach inactive objects too, so the text can be read
    // whether or not the recipe window is open.
    std::string RowText(int row)
    {
        return world.GetScene()
            .Find("/Canvas/Crafting/Recipe/Row " + std::to_string(row), true)
            ->GetComponent<engine::Text>()
            ->GetText();
    }

    // The raw pointers below refer to objects in this world's scene and are not to be deleted
    // here.
    CraftingWorld world;
    engine::GameObject* panel = nullptr;
    CraftingList* list = nullptr;
    RecipeInspector* inspector = nullptr;
    CraftingQueue* queue = nullptr;
};

// The same panel with isWorkbench set, which makes the list offer recipes that the plain inventory
// leaves out.
class WorkbenchCraftingTest : public CraftingTest
{
protected:
    WorkbenchCraftingTest() : CraftingTest(true) {}
};

// Gives the slot names in list order, so a comparison checks the order of the recipes as well as
// the selection.
std::vector<std::string> Names(const CraftingList& list)
{
    std::vector<std::string> names;
    for (RecipeSlot* slot : list.Slots())
        names.push_back(slot->GetGameObject().Name());
    return names;
}

// Six items of the test database have a recipe, but without a workbench just these three are
// listed, in database order. Sword, Broken Thing and Plank stay out.
TEST_F(CraftingTest, TheInventoryListsOnlyItsEightRecipes)
{
    EXPECT_EQ(Names(*list), (std::vector<std::string>{"Recipe Slot (Stone Hatchet)", "Recipe Slot (Torch)",
                                                      "Recipe Slot (Bandage)"}));
}

// The three recipe groups match the database's categories. All six recipes belong to "Tools" at
// index 2, and "Resources" at index 0 keeps its group although it is empty. Relic, which has no
// recipe, is not counted.
TEST_F(WorkbenchCraftingTest, TheWorkbenchListsEveryCraftableItem)
{
    EXPECT_EQ(list->Slots().size(), 6u);
    EXPECT_EQ(list->m_RecipesByCategory.size(), 3u);
    EXPECT_EQ(list->m_RecipesByCategory[2].m_Objects.size(), 6u);
    EXPECT_EQ(list->m_RecipesByCategory[0].m_Objects.size(), 0u);
}

// Both limits are tested by pressing past them: one decrease at 1, then twelve increases that
// would reach 13 without the cap.
TEST_F(CraftingTest, TheAmountStaysWithinOneToNineAndComesBackToOneAfterACraft)
{
    world.inventoryContainer->TryAddItem("Log", 40);
    Inspect("Torch");
    ASSERT_EQ(inspector->m_InspectedItem, &world.Data("Torch"));
    EXPECT_TRUE(world.GetScene().Find("/Canvas/Crafting/Recipe", true)->ActiveSelf());
    inspector->TryDecreaseAmount();
    EXPECT_EQ(inspector->m_CurrentDesiredAmount, 1);
    for (int i = 0; i < 12; ++i)
        inspector->TryIncreaseAmount();
    EXPECT_EQ(inspector->m_CurrentDesiredAmount, 9);
    // The row and the time show totals for the chosen amount, not for one piece: 9 torches at 2
    // logs each are 18, and 9 at 3 s each are 27 s.
    EXPECT_EQ(RowText(0), "18 Log");
    EXPECT_EQ(world.GetScene().Find("/Canvas/Crafting/Recipe/Time", true)->GetComponent<engine::Text>()->GetText(),
              "27s");
    inspector->TryDecreaseAmount();
    ASSERT_TRUE(inspector->Try_StartCrafting());
    EXPECT_EQ(inspector->m_CurrentDesiredAmount, 1);
    // One decrease brought the amount from 9 to 8, so 8 × 2 = 16 of the 40 logs are spent and 24
    // remain.
    EXPECT_EQ(world.inventoryContainer->GetItemCount("Torch"), 8);
    EXPECT_EQ(world.inventoryContainer->GetItemCount("Log"), 24);
}

// The hatchet needs 5 logs and 10 stones. There are 3 logs and exactly 10 stones, so the second
// row also shows that having just enough counts as enough.
TEST_F(CraftingTest, AMissingMaterialIsRedAndRefusesTheCraftWithNothingTaken)
{
    world.inventoryContainer->TryAddItem("Log", 3);
    world.inventoryContainer->TryAddItem("Stone", 10);
    Inspect("Stone Hatchet");
    EXPECT_EQ(RowText(0), "5 Log");
    EXPECT_EQ(RowText(1), "10 Stone");
    const auto colour = [&](int row) {
        return world.GetScene()
            .Find("/Canvas/Crafting/Recipe/Row " + std::to_string(row), true)
            ->GetComponent<engine::Text>()
            ->GetColor();
    };
    // The colours are read before the craft is tried: the inspection alone must mark the missing
    // material.
    EXPECT_EQ(colour(0), engine::Color::Red());
    EXPECT_EQ(colour(1), engine::Color::White());
    EXPECT_FALSE(inspector->Try_StartCrafting());
    EXPECT_EQ(inspector->LastRefusal(), "not enough Log: needs 5, has 3");
    EXPECT_EQ(world.inventoryContainer->GetItemCount("Log"), 3);
    // No row may be left in the queue either, as the refusal has to come before anything is
    // started.
    EXPECT_EQ(queue->RowCount(), 0);
}

// Eight planks at 2 logs each take 16 of the 100 logs, and the refused ninth takes none, which
// leaves 84.
TEST_F(CraftingTest, CraftsInOneFrameAllDeliverAndANinthIsRefused)
{
    world.inventoryContainer->TryAddItem("Log", 100);
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(Craft("Plank", 1)) << i;
    // The finished rows are gone only at the end of the frame: they still fill the queue.
    EXPECT_FALSE(Craft("Plank", 1));
    EXPECT_EQ(queue->LastRefusal(), "the queue is full (8 rows)");
    EXPECT_EQ(world.inventoryContainer->GetItemCount("Plank"), 8);
    EXPECT_EQ(world.inventoryContainer->GetItemCount("Log"), 84);
    // Ending the frame clears the finished rows. The next craft of 3 planks is then accepted and
    // takes 6 more logs, from 84 to 78.
    world.Step();
    EXPECT_EQ(queue->RowCount(), 0);
    EXPECT_TRUE(Craft("Plank", 3));
    EXPECT_EQ(world.inventoryContainer->GetItemCount("Plank"), 11);
    EXPECT_EQ(world.inventoryContainer->GetItemCount("Log"), 78);
}

// Room is judged as it will be after the materials are taken, not as it is at the time of the
// request. Torches have a stack size of 1, so each one needs a slot of its own.
TEST_F(CraftingTest, ACraftMustFitOnceItsMaterialsAreGone)
{
    // 24 slots: 23 hold stones of their own and one the only log stack.
    for (int i = 0; i < 23; ++i)
        world.InventorySlot(static_cast<std::size_t>(i)).SetItem(world.Make("Stone", 200));
    world.InventorySlot(23).SetItem(world.Make("Log", 2));
    // The two logs leave their slot free: one torch fits there.
    EXPECT_TRUE(Craft("Torch", 1));
    EXPECT_EQ(InventoryWorld::Shown(world.InventorySlot(23)), "Torch 1");

    world.Step();
    world.InventorySlot(23).SetItem(world.Make("Log", 6));
    // Three torches do not stack: two would have nowhere to go. Nothing is taken.
    EXPECT_FALSE(Craft("Torch", 3));
    EXPECT_EQ(queue->LastRefusal(), "no room in the inventory for 3 Torch");
    EXPECT_EQ(InventoryWorld::Shown(world.InventorySlot(23)), "Log 6");
}

// The row is built and initialized by hand, outside the queue, because a craft sent through the
// inventory is finished at once and could not be cancelled any more.
TEST_F(CraftingTest, ACancelledRowGivesBackWhatIsLeftAndThrowsWhatDoesNotFit)
{
    world.inventoryContainer->TryAddItem("Log", 4);
    engine::GameObject* rowObject = world.Build(R"({"name": "Row", "components": [{"type": "QueueElement"}]})");
    auto* row = rowObject->GetComponent<QueueElement>();
    // Initialize takes the materials for the whole amount up front: 2 torches × 2 logs empty the
    // stack of 4.
    row->Initialize(CraftData{&world.Data("Torch"), 2}, *world.inventoryContainer);
    EXPECT_EQ(world.inventoryContainer->GetItemCount("Log"), 0);
    // The inventory fills up meanwhile: the refund cannot all go back.
    for (int i = 0; i < 24; ++i)
        world.InventorySlot(static_cast<std::size_t>(i)).SetItem(world.Make("Stone", 200));
    // A stack holds 200 logs, so this one has room for exactly one. Of the 4 logs refunded one
    // goes back and three must be thrown.
    world.InventorySlot(23).SetItem(world.Make("Log", 199));
    int cancelled = 0;
    row->Cancel.AddListener([&](QueueElement&) { ++cancelled; });
    row->CancelCrafting();
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(world.inventoryContainer->GetItemCount("Log"), 200);
    world.Step();
    int thrown = 0;
    for (ItemPickup* pickup : world.GetScene().FindObjectsOfType<ItemPickup>())
        thrown += pickup->GetGameObject().Name().find("Log") != std::string::npos ? 1 : 0;
    // The three logs land in the world as one pickup, so the count is of pickups, not of logs.
    EXPECT_EQ(thrown, 1);
    EXPECT_TRUE(world.LoggedPart("they are thrown into the world"));
}

// The two planks were delivered during Craft, so nothing is waiting when the cancel comes. A
// refund here would hand out the 4 logs on top of the planks: the count must stay at 6, not return
// to 10.
TEST_F(CraftingTest, CancelCraftsRefundsOnlyRowsStillWaiting)
{
    world.inventoryContainer->TryAddItem("Log", 10);
    ASSERT_TRUE(Craft("Plank", 2));
    queue->CancelCrafts();
    EXPECT_EQ(world.inventoryContainer->GetItemCount("Log"), 6);
    EXPECT_EQ(world.inventoryContainer->GetItemCount("Plank"), 2);
}

TEST_F(CraftingTest, NamesFollowTheLanguage)
{
    SettingsStore::Get().SetString("Language", "TURKISH");
    RequiredItemRow row;
    EXPECT_EQ(RequiredItemRow::DisplayName("Log"), "Odun");
    EXPECT_EQ(RequiredItemRow::DisplayName("Metal Fragment"), "Metal Parçası");
    // A name without a translation comes back unchanged instead of empty.
    EXPECT_EQ(RequiredItemRow::DisplayName("Coal"), "Coal");
    world.inventoryContainer->TryAddItem("Log", 1);
    Inspect("Torch");
    // The row shows the 2 logs needed, although the inventory holds just 1.
    EXPECT_EQ(RowText(0), "2 Odun");
    SettingsStore::Get().SetString("Language", "ENGLISH");
    // The row is read again only after an explicit refresh, which rebuilds its text in the
    // language now set.
    inspector->Refresh();
    EXPECT_EQ(RowText(0), "2 Log");
}

// ----- shop offers -----

class ShopTest : public CraftingTest
{
protected:
    // The dialog is built before the offer, so the objects that the offer's fields name by path
    // already exist. It starts inactive, which lets DialogShown() tell whether a tap has opened
    // it.
    ShopTest()
    {
        world.Build(R"({"name": "Dialog", "active": false, "children": [
            {"name": "Text", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
            {"name": "Buy", "components": [{"type": "RectTransform"}, {"type": "Image"},
                {"type": "Button"}]}]})",
                    world.canvasObject);
        offer = world
                    .Build(R"({"name": "Offer", "components": [{"type": "RecipeSlot", "Buybool": true,
            "EsyaName": "Log", "EsyaAmount": 100, "EsyaCoins": 20, "EsyaText": "Dialog/Text",
            "EsyaAlCanvas": "Dialog", "BuyButon": "Dialog/Buy"}]})",
                           world.canvasObject)
                    ->GetComponent<RecipeSlot>();
        world.Build(R"({"name": "Save", "components": [{"type": "Save"}]})");
        world.Step();
    }

    // A tap only releases the pointer on the offer; unlike a recipe, the offer needs no selection
    // beforehand.
    void Tap()
    {
        engine::PointerEventData up;
        offer->OnPointerUp(up);
    }

    bool DialogShown() { return world.GetScene().Find("/Canvas/Dialog", true)->ActiveSelf(); }

    RecipeSlot* offer = nullptr;
};

// One coin short of the price of 20: the tap must lead to the shop menu, seen here by its log
// line, and must not ask for a confirmation that could not be honoured.
TEST_F(ShopTest, AnOfferAboveTheBalanceOpensTheShopInstead)
{
    world.menu->ChangeCoins(19);
    Tap();
    EXPECT_FALSE(DialogShown());
    EXPECT_TRUE(world.ExpectLogged(ExtraMenu::ShopMenuLog));
}

// The other side of the limit: a balance equal to the price is enough. The tap charges nothing by
// itself; coins and logs change hands when the dialog's button is pressed.
TEST_F(ShopTest, AtExactlyThePriceTheDialogAsksAndBuyingLeavesNothing)
{
    world.menu->ChangeCoins(20);
    Tap();
    ASSERT_TRUE(DialogShown());
    const std::string asked =
        world.GetScene().Find("/Canvas/Dialog/Text", true)->GetComponent<engine::Text>()->GetText();
    EXPECT_EQ(asked, "Buy <color=red>100</color> Log for <color=yellow>20</color> Coins");
    world.GetScene().Find("/Canvas/Dialog/Buy", true)->GetComponent<engine::Button>()->Press();
    EXPECT_FALSE(DialogShown());
    EXPECT_EQ(world.menu->MenuCoins, 0);
    EXPECT_EQ(world.inventoryContainer->GetItemCount("Log"), 100);
    EXPECT_TRUE(world.ExpectLogged("Satın Alındı"));
    // The coins and the logs were committed together.
    const platform::MemoryKeyValueStore committed = world.save->Reopened();
    // Read from a copy of what was committed, not from the live objects, so a purchase that
    // changed memory alone would fail here. All 100 logs fit one stack, hence the item in slot 0.
    EXPECT_EQ(committed.GetInt("Coins"), 0);
    EXPECT_EQ(committed.GetString("EnvanterEsyalar_0"), "Log");
}

// The text is asked for directly, so no coins and no open dialog are needed. The Turkish sentence
// names the price before the amount, the reverse of the English one.
TEST_F(ShopTest, TheTurkishDialogNamesTheItemInTurkish)
{
    SettingsStore::Get().SetString("Language", "TURKISH");
    EXPECT_EQ(offer->ConfirmationText(), "<color=yellow>20 </color>Altına <color=red>100 </color>Odun Satın Al.");
}

// Buy() is called without the dialog to reach its own checks. First the coins suffice but all 24
// slots are full of stones, then the slots are empty but the coins fall short.
TEST_F(ShopTest, ARefusedPurchaseChargesNothingAndSaysWhy)
{
    world.menu->ChangeCoins(50);
    for (int i = 0; i < 24; ++i)
        world.InventorySlot(static_cast<std::size_t>(i)).SetItem(world.Make("Stone", 200));
    EXPECT_FALSE(offer->Buy());
    EXPECT_EQ(world.menu->MenuCoins, 50);
    EXPECT_TRUE(world.ExpectLogged("Not bought: no room in the inventory for 100 Log"));
    // The balance is checked again at the moment of buying.
    for (int i = 0; i < 24; ++i)
        world.InventorySlot(static_cast<std::size_t>(i)).SetItem(nullptr);
    // ChangeCoins adds to the balance rather than setting it: 50 − 40 leaves 10, below the price
    // of 20.
    world.menu->ChangeCoins(-40);
    EXPECT_FALSE(offer->Buy());
    EXPECT_EQ(world.menu->MenuCoins, 10);
    EXPECT_TRUE(world.ExpectLogged("Not bought: not enough coins: costs 20, has 10"));
    EXPECT_EQ(world.inventoryContainer->GetItemCount("Log"), 0);
}

} // namespace
