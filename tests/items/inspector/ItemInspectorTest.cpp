/*
 * Drives the item inspector window through a simulated world: a test puts items into inventory or
 * hotbar slots, taps a slot to open the window, and then presses its buttons. Results are read
 * back from the slots, the player's hunger, thirst and held item, the feed's lines, the shown
 * texts and the reason kept for the last refusal. Presses go through the interface, while direct
 * calls to the click handlers are used where the returned success or failure matters. Closing and
 * the pause between two meals depend on frames and time, so the order of taps, steps and advances
 * is part of each test.
 */
#include "InspectorWorld.h"
#include "core/PlayerEventHandler.h"
#include "engine/core/Random.h"
#include "engine/ui/EventSystem.h"

#include <cmath>

using namespace vh;
using namespace vh::test;
using Row = std::vector<std::string>;

namespace
{

// ----- the drink left in a bottle -----

struct DrinkCase
{
    // What the bottle holds, what one sip takes, and the exact float that must remain; the results
    // are compared for equality, not within a tolerance.
    float amount, sip, left;
};

// A tie goes to the even digit: 0.35 - 0.1 is 0.25 and leaves 0.2, while 0.45 - 0.1 is 0.35 and
// leaves 0.4. The tie has to be seen in the decimals, because the floats themselves lie slightly
// to one side of it.
TEST(ItemInspectorDrink, IsTheDifferenceOfTheShortestDecimalsRoundedHalfToEvenAtOneDecimal)
{
    // Shows why plain float arithmetic is not enough: 0.3f is a little above 0.3, so ten times the
    // difference lands just above 0.5 and rounds up, giving 0.1 where the decimal rule gives 0.
    EXPECT_EQ(std::round((0.3f - 0.25f) * 10.f) / 10.f, 0.1f) << "single precision alone drinks too little";
    for (const DrinkCase c : {DrinkCase{0.3f, 0.25f, 0.f}, DrinkCase{0.35f, 0.1f, 0.2f}, DrinkCase{0.45f, 0.1f, 0.4f},
                              DrinkCase{0.05f, 0.1f, 0.f}, DrinkCase{0.25f, 0.1f, 0.2f}, DrinkCase{1.f, 0.25f, 0.8f},
                              DrinkCase{2.f, 0.5f, 1.5f}})
    {
        // A sip larger than the content is a valid input: 0.05 - 0.1 has to give zero, not a
        // negative rest.
        const float left = ItemInspector::DrinkLeft(c.amount, c.sip);
        EXPECT_EQ(left, c.left) << c.amount << " - " << c.sip;
        // Equality treats -0 and 0 as the same, so the sign needs its own check; -0.05 rounded to
        // one decimal is where a negative zero would come from.
        EXPECT_FALSE(std::signbit(left)) << c.amount << " - " << c.sip << " must never leave -0";
    }
    // Each result is the next input, so an error in one sip would carry into the following ones.
    // Five sips of 0.1 must hit every tenth exactly and end at 0.
    float bottle = 0.5f;
    std::vector<float> sips;
    for (int i = 0; i < 5; ++i)
        sips.push_back(bottle = ItemInspector::DrinkLeft(bottle, 0.1f));
    EXPECT_EQ(sips, (std::vector<float>{0.4f, 0.3f, 0.2f, 0.1f, 0.f}));
}

// ----- opening and closing -----

TEST(ItemInspector, ATapOnAnItemOpensItAndATapOnNothingClosesItAFrameLater)
{
    InspectorWorld world;
    world.Put(0, "Cooked Meat", 5);
    world.Put(1, "Log", 3);
    // Slot 2 was never filled; only slots 0 and 1 hold items.
    world.TapInventory(2);
    EXPECT_FALSE(world.Open()) << "an empty slot";
    world.TapInventory(0);
    ASSERT_TRUE(world.Open());
    EXPECT_EQ(world.Shows("Name"), "Cooked Meat");
    world.TapInventory(1);
    EXPECT_TRUE(world.Open());
    EXPECT_EQ(world.Shows("Name"), "Log") << "another item: the window follows it";
    // The point lies away from the tapped slots. The click alone must not close the window, so the
    // state is read once before and once after the step.
    world.eventSystem->SimulateClick({1000.f, 650.f});
    EXPECT_TRUE(world.Open()) << "the check waits a frame";
    world.Step();
    EXPECT_FALSE(world.Open());
    // Closing also lets go of the inspected slot, so no later action can reach an item that is no
    // longer shown.
    EXPECT_FALSE(world.inspector->InspectedSlot);
}

TEST(ItemInspector, NothingOpensWhileTheInventoryIsClosedAndClosingItClosesTheWindow)
{
    InspectorWorld world;
    world.Put(0, "Cooked Meat", 5);
    world.inventory->State.Set(ET::InventoryState::Closed);
    world.TapInventory(0);
    EXPECT_FALSE(world.Open());
    world.inventory->State.Set(ET::InventoryState::Normal);
    world.TapInventory(0);
    ASSERT_TRUE(world.Open());
    // No frame is stepped before the check: the window has to close on the state change itself,
    // unlike after a tap on nothing.
    world.inventory->State.Set(ET::InventoryState::Closed);
    EXPECT_FALSE(world.Open());
}

TEST(ItemInspector, ItFollowsItsSlotAndClosesWhenTheSlotEmpties)
{
    InspectorWorld world;
    const std::shared_ptr<SavableItem> meat = world.Put(0, "Cooked Meat", 2);
    world.TapInventory(0);
    EXPECT_EQ(world.inspector->VisibleButtons(), (Row{"consume", "split", "drop"}));
    // The stack changes while the window is open, and the buttons must follow without a new tap.
    meat->SetCurrentInStack(1);
    EXPECT_EQ(world.inspector->VisibleButtons(), (Row{"consume", "drop"})) << "a stack of one cannot be split";
    // The handler refuses by itself, so a call that does not come from the hidden button cannot
    // split a single item either.
    EXPECT_FALSE(world.inspector->On_SplitClicked());
    world.InventorySlot(0).SetItem(nullptr);
    EXPECT_FALSE(world.Open());
}

TEST(ItemInspector, ACollectionThatWakesLaterOpensItToo)
{
    InspectorWorld world;
    // This container is added after the world was built, so the inspector cannot have known it
    // when it started.
    ItemContainer* late = world.AddContainer("Late", 700, 300, 1);
    ASSERT_TRUE(late);
    auto holder = std::make_shared<ItemHolder>();
    late->Setup(holder);
    holder->SetItem(world.Make("Log", 4));
    // The new container gets a frame before its slot's centre is computed and clicked.
    world.Step();
    world.eventSystem->SimulateClick(InventoryWorld::Centre(*late, 0));
    world.Step();
    EXPECT_TRUE(world.Open());
    EXPECT_EQ(world.Shows("Name"), "Log");
}

TEST(ItemInspector, HideLanClosesUnlessASlotWithAnItemIsSelected)
{
    InspectorWorld world;
    world.Put(0, "Log", 4);
    world.TapInventory(0);
    // The tap left the slot selected, so this call must keep the window. Once the selection is
    // cleared, the same call closes it at once.
    world.inspector->HideLan();
    EXPECT_TRUE(world.Open());
    world.eventSystem->SetSelectedGameObject(nullptr);
    world.inspector->HideLan();
    EXPECT_FALSE(world.Open());
}

// ----- what the window shows -----

struct ShownCase
{
    // The item and its stack size, the rounds loaded into it, whether a magazine is put in, and
    // the expected buttons. The buttons are compared as a list, so their order counts too.
    const char* item;
    int count;
    int rounds;
    bool magazine;
    Row buttons;
};

TEST(ItemInspector, TheButtonsFollowTheItem)
{
    for (const ShownCase& c : {
             // Neighbouring rows differ in one thing where possible: a stack of one loses the
             // split button, and three rounds add the unload button to the same pistol. The rifle
             // gets that button from its magazine alone, with no rounds set.
             ShownCase{"Cooked Meat", 20, 0, false, {"consume", "split", "drop"}},
             ShownCase{"Cooked Meat", 1, 0, false, {"consume", "drop"}},
             ShownCase{"Refillable Bottle", 1, 0, false, {"consume", "dismantle", "drop"}},
             ShownCase{"Pistol", 1, 0, false, {"dismantle", "drop"}},
             ShownCase{"Pistol", 1, 3, false, {"dismantle", "drop", "unload"}},
             ShownCase{"Assault Rifle", 1, 0, true, {"dismantle", "drop", "unload"}},
             ShownCase{"Log", 1, 0, false, {"drop"}},
         })
    {
        // A new world for each row keeps the slot, the selection and the ammunition of one case
        // out of the next.
        InspectorWorld world;
        const std::shared_ptr<SavableItem> item = world.Put(0, c.item, c.count);
        if (c.rounds)
            AmmoWorld::SetRounds(item, c.rounds);
        if (c.magazine)
            AmmoWorld::SetMagazineIn(item, true);
        world.TapInventory(0);
        EXPECT_EQ(world.inspector->VisibleButtons(), c.buttons) << c.item << " " << c.count;
    }
}

TEST(ItemInspector, TurkishShowsTheTurkishNameAndMainDescription)
{
    InspectorWorld world;
    // The language is set before the tap, so the window is filled in Turkish from the start.
    SettingsStore::Get().SetString("Language", "TURKISH");
    world.Put(0, "Pistol");
    world.TapInventory(0);
    EXPECT_EQ(world.Shows("Name"), "Tabanca");
    EXPECT_EQ(world.Shows("Main"), "Güvenilir yarı otomatik bir tabanca. Dolu: 0 / 12. Dayanıklılık: 300.");
    EXPECT_EQ(world.Shows("Secondary"), "");
    EXPECT_EQ(world.Shows("Split/Label"), "BÖL");
    EXPECT_EQ(world.Shows("Unload/Label"), "BOŞALT");
    const engine::Image* fill =
        world.GetScene().FindByPath("/Canvas/Inspector/Window/Bar/Fill")->GetComponent<engine::Image>();
    // A new pistol shows a full bar.
    EXPECT_FLOAT_EQ(fill->FillAmount(), 1.f);
    EXPECT_TRUE(world.GetScene().FindByPath("/Canvas/Inspector/Window/Bar")->ActiveSelf());
}

// Two descriptions in Turkish: no main description, the second one as the secondary.
TEST(ItemInspector, AnItemWithTwoDescriptionsShowsOnlyTheSecondaryInTurkish)
{
    // A copy of the data with exactly two descriptions; the first must not be shown as the main
    // text in Turkish.
    ItemData note = Item("Note");
    note.m_Descriptions = {"English text", "Both languages"};
    InspectorWorld world;
    SettingsStore::Get().SetString("Language", "TURKISH");
    SavableItem item(note);
    // The log is only there to open the window. The made-up item lies in no slot, and its texts
    // replace the log's through the direct call below.
    world.Put(0, "Log");
    world.TapInventory(0);
    world.inspector->ShowInfo(item);
    EXPECT_EQ(world.Shows("Main"), "");
    EXPECT_EQ(world.Shows("Secondary"), "Both languages");
    EXPECT_EQ(world.Shows("Third"), "");
}

// ----- eating and drinking -----

TEST(ItemInspector, EatingOneOfFiveLeavesFourAndTheLastEmptiesItsSlot)
{
    InspectorWorld world;
    world.Put(0, "Cooked Meat", 5);
    // From 10, one portion must bring hunger to between 30 and 40, so the meal may restore 20 to
    // 30 points.
    world.player->Hunger.Set(10.f);
    world.TapInventory(0);
    world.Press("Consume");
    EXPECT_EQ(world.Row(1), (Row{"Cooked Meat 4"}));
    EXPECT_GE(world.player->Hunger.Get(), 30.f);
    EXPECT_LE(world.player->Hunger.Get(), 40.f);
    EXPECT_TRUE(world.Open()) << "the window's own button keeps it open";

    world.InventorySlot(0).CurrentItem()->SetCurrentInStack(1);
    // More than a second has to pass since the first bite, or the second press would be refused.
    world.Advance(1.1f);
    world.Press("Consume");
    EXPECT_EQ(world.Row(1), (Row{""}));
    EXPECT_FALSE(world.Open());
    // The emptied slot must not stay selected, or the interface would still point at it after the
    // window closed.
    EXPECT_EQ(world.eventSystem->CurrentSelectedGameObject(), nullptr);
}

TEST(ItemInspector, TwoTapsWithinHalfASecondConsumeOnceAndTheFirstSecondOfTheSceneIsOpen)
{
    InspectorWorld world;
    // Guards the case under test: on so young a clock, a last meal assumed at time zero would
    // wrongly refuse the first press.
    ASSERT_LT(engine::Time::NowPrecise(), 1.0) << "the world is younger than a second";
    world.Put(0, "Cooked Meat", 5);
    world.TapInventory(0);
    world.Press("Consume");
    world.Advance(0.3f);
    world.Press("Consume");
    EXPECT_EQ(world.Row(1), (Row{"Cooked Meat 4"}));
    EXPECT_EQ(world.inspector->LastRefusal(),
              "'Cooked Meat' was not consumed: less than a second since the last time.");
    // This is about 1.1 seconds after the first meal but only 0.8 after the refused one, so a
    // refused press must not start the pause anew.
    world.Advance(0.8f);
    world.Press("Consume");
    EXPECT_EQ(world.Row(1), (Row{"Cooked Meat 3"}));
}

TEST(ItemInspector, ABottleDrainsToZeroThenOnlySaysItIsEmptyAndStays)
{
    InspectorWorld world;
    const std::shared_ptr<SavableItem> bottle = world.Put(0, "Refillable Bottle");
    ItemProperty::Value* amount = bottle->GetPropertyValue("Container Amount");
    // The first number is the current content and the second the default, as the checks after the
    // drink show. Only the first may change.
    amount->SetValue(ItemProperty::Type::Float, ItemProperty::Float(0.3f, 0.5f));
    ItemProperty::Value* sip = bottle->GetPropertyValue("Consume Amount");
    sip->SetValue(ItemProperty::Type::Float, ItemProperty::Float(0.25f, 0.1f));
    world.player->Thirst.Set(50.f);
    world.TapInventory(0);
    // 0.3 - 0.25 leaves 0.05, which rounds to 0 at one decimal, so this one sip empties the
    // bottle.
    world.Press("Consume");
    EXPECT_EQ(amount->m_Float.Current(), 0.f);
    EXPECT_EQ(amount->m_Float.Default(), 0.5f);
    const float thirst = world.player->Thirst.Get();
    EXPECT_GE(thirst, 58.f);
    world.Advance(1.1f);
    world.Press("Consume");
    // The second press comes after the pause, so it is the empty bottle that stops it: thirst
    // stays as it was and a line goes to the feed.
    EXPECT_EQ(world.player->Thirst.Get(), thirst);
    EXPECT_EQ(world.feed->lines, (Row{"<color=red>Refillable Bottle</color> is empty"}));
    EXPECT_EQ(world.Row(1), (Row{"Refillable Bottle 1"}));
}

TEST(ItemInspector, ADrinkRebuildsTheInspectedBottlesDescriptionInTheCurrentLanguage)
{
    InspectorWorld world;
    SettingsStore::Get().SetString("Language", "TURKISH");
    world.Put(0, "Refillable Bottle");
    world.TapInventory(0);
    // The text contains the content, so it must be built again after the sip: 0.5 - 0.1 gives the
    // 0.4 expected here.
    world.Press("Consume");
    EXPECT_EQ(world.Shows("Main"),
              "İçilebilir suda doldurduğun bir şişe. İçinde 0.4 / 0.5 litre var; her yudum 0.1 litre.");
}

TEST(ItemInspector, TheHeldItemIsEatenFromTheHandsAndTheInspectedOneIsLeftAlone)
{
    InspectorWorld world;
    world.Put(0, "Log", 3);
    world.TapInventory(0);
    // As the hands do: what the hotbar equips is held.
    world.player->ChangeEquippedItem.AddListener(
        [&](std::shared_ptr<SavableItem> item, bool) { world.player->EquippedItem.Set(item); });
    const std::shared_ptr<SavableItem> meat = world.Make("Cooked Meat", 1);
    world.HotbarSlot(0).SetItem(meat);
    // Two different items are in play: the log is inspected while the meat is held. This handler
    // must go by the held one.
    world.player->EquippedItem.Set(meat);
    EXPECT_TRUE(world.inspector->On_ConsumeClickedEat());
    EXPECT_FALSE(world.HotbarSlot(0).HasItem()) << "the hotbar destroys the eaten last one";
    EXPECT_EQ(world.player->EquippedItem.Get(), nullptr);
    EXPECT_EQ(world.Shows("Name"), "Log");
    // No time has passed since the meal, yet the refusal names the empty hands and not the
    // one-second pause.
    EXPECT_FALSE(world.inspector->On_ConsumeClickedEat());
    EXPECT_EQ(world.inspector->LastRefusal(), "Nothing is held to eat or drink.");
}

TEST(ItemInspector, AHeldLastRefillableBottleStays)
{
    InspectorWorld world;
    const std::shared_ptr<SavableItem> bottle = world.Make("Refillable Bottle");
    world.HotbarSlot(0).SetItem(bottle);
    world.player->EquippedItem.Set(bottle);
    EXPECT_TRUE(world.inspector->On_ConsumeClickedEat());
    // Compared by pointer: the same bottle object must remain, although an ordinary last item
    // would be used up.
    EXPECT_EQ(world.HotbarSlot(0).CurrentItem(), bottle);
    EXPECT_FLOAT_EQ(bottle->GetPropertyValue("Container Amount")->m_Float.Current(), 0.4f);
}

// ----- dismantling, splitting, dropping -----

TEST(ItemInspector, DismantlingGivesHalfTheRecipePlusOneAndSaysSo)
{
    InspectorWorld world;
    world.Put(0, "Metal Hatchet");
    world.TapInventory(0);
    world.Press("Dismantle");
    // With whole halves, 6 logs stand for 10 or 11 in the recipe and 13 fragments for 24 or 25.
    // The parts start in slot 0 because the hatchet has left it by then.
    EXPECT_EQ(world.Row(3), (Row{"Log 6", "Metal Fragment 13", ""}));
    EXPECT_EQ(world.feed->lines, (Row{"<color=yellow>Metal Hatchet</color> has been dismantled"}));
    EXPECT_FALSE(world.Open());
}

TEST(ItemInspector, ALoadedPistolIsUnloadedBeforeItIsDismantled)
{
    InspectorWorld world;
    const std::shared_ptr<SavableItem> pistol = world.Put(0, "Pistol");
    AmmoWorld::SetRounds(pistol, 7);
    world.TapInventory(0);
    EXPECT_TRUE(world.inspector->On_DismantleClicked());
    // The order of the two steps shows in the slots: the bullets went to slot 1 while the pistol
    // still filled slot 0, and the fragments then took the slot it left.
    EXPECT_EQ(world.Row(3), (Row{"Metal Fragment 41", "Pistol Bullet 7", ""}));
    EXPECT_EQ(world.feed->lines, (Row{"<color=yellow>Pistol</color> has been unloaded",
                                      "<color=yellow>Pistol</color> has been dismantled"}));
}

TEST(ItemInspector, WhatDoesNotFitAfterADismantleIsThrownInFrontOfThePlayer)
{
    InspectorWorld world;
    // Fills every slot but the first with another item, so the hatchet's own slot is the only room
    // for two kinds of parts.
    for (std::size_t i = 1; i < world.inventory->InventoryHolders().size(); ++i)
        world.Put(i, "Stone", 200);
    world.Put(0, "Metal Hatchet");
    world.TapInventory(0);
    EXPECT_TRUE(world.inspector->On_DismantleClicked());
    EXPECT_EQ(world.Row(1), (Row{"Log 6"})) << "the hatchet's own slot takes the first part";
    EXPECT_EQ(world.Thrown("Metal Fragment"), 13);
}

TEST(ItemInspector, SplittingSevenLeavesFourAndPutsThreeIntoTheFirstEmptySlot)
{
    InspectorWorld world;
    world.Put(0, "Log", 2);
    world.Put(2, "Cooked Meat", 7);
    world.TapInventory(2);
    world.Press("Split");
    // The smaller half moves: 7 / 2 is 3 in whole numbers, and 4 stay. Slot 1 is the first empty
    // one.
    EXPECT_EQ(world.Row(3), (Row{"Log 2", "Cooked Meat 3", "Cooked Meat 4"}));
    EXPECT_TRUE(world.Open());

    // Fills the remaining slots so that the second split has nowhere to go.
    for (std::size_t i = 3; i < world.inventory->InventoryHolders().size(); ++i)
        world.Put(i, "Stone", 1);
    // A copy of all 24 slots, to prove that a refused split changes no stack.
    const std::vector<std::string> before = world.Row(24);
    EXPECT_FALSE(world.inspector->On_SplitClicked());
    EXPECT_EQ(world.Row(24), before);
    EXPECT_EQ(world.inspector->LastRefusal(), "The inventory has no empty slot to split 'Cooked Meat' into.");
}

TEST(ItemInspector, DroppingTheHeldItemLetsTheHandsGoAndARefusedDropKeepsThem)
{
    InspectorWorld world;
    const std::shared_ptr<SavableItem> pistol = world.Make("Pistol");
    world.HotbarSlot(1).SetItem(pistol);
    world.player->EquippedItem.Set(pistol);
    std::vector<std::shared_ptr<SavableItem>> equipped;
    world.player->ChangeEquippedItem.AddListener([&](std::shared_ptr<SavableItem> item, bool) {
        equipped.push_back(item);
        world.player->EquippedItem.Set(item);
    });
    world.TapHotbar(1);
    ASSERT_TRUE(world.Open());
    // Nothing to throw it from: the world refuses.
    world.game->SetWorldCamera(nullptr);
    world.camera->SetActive(false);
    EXPECT_FALSE(world.inspector->On_DropClicked());
    // The drop has to succeed before the hands let go; otherwise a refusal would leave the player
    // without the pistol in hand.
    EXPECT_EQ(world.player->EquippedItem.Get(), pistol);
    EXPECT_EQ(world.HotbarSlot(1).CurrentItem(), pistol);
    world.camera->SetActive(true);
    world.game->SetWorldCamera(world.camera);
    world.TapHotbar(1);
    EXPECT_TRUE(world.inspector->On_DropClicked());
    EXPECT_FALSE(world.HotbarSlot(1).HasItem());
    EXPECT_EQ(world.Thrown("Pistol"), 1);
    EXPECT_EQ(world.player->EquippedItem.Get(), nullptr);
}

TEST(ItemInspector, AnItemWithoutARecipeIsNotDismantled)
{
    InspectorWorld world;
    const std::shared_ptr<SavableItem> rifle = world.Put(0, "AK-74");
    world.TapInventory(0);
    EXPECT_FALSE(world.inspector->On_DismantleClicked()) << "it cannot be dismantled at all";
    // The refusal must leave the item in its slot.
    EXPECT_EQ(world.Row(1), (Row{"AK-74 1"}));
}

} // namespace

namespace
{

// ----- the quick use -----

// The key, and the build menu's quick eat/drink button, press "Quick Use": the held item is eaten.
TEST(ItemInspector, QuickUseEatsWhatIsHeld)
{
    InspectorWorld world;
    const std::shared_ptr<SavableItem> meat = world.Make("Cooked Meat", 3);
    world.HotbarSlot(0).SetItem(meat);
    world.player->EquippedItem.Set(meat);
    // Goes through the input instead of calling the handler. No slot is tapped, so the quick use
    // has to work from the held item without the window.
    world.Input().PressButton(ItemInspector::QuickUseButton);
    world.Step(2);
    EXPECT_EQ(meat->CurrentInStack(), 2);
}

} // namespace
