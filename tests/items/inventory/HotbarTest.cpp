/*
 * Drives a hotbar inside a simulated world and checks which slot ends up selected and what the
 * player is asked to equip. Tests put items in slots, send keys, taps, drags or scroll values,
 * step frames and then read the selected index. The fixture listens to the player's
 * ChangeEquippedItem and appends each request to `tried`, which shows what was equipped and in
 * what order. The first selection comes a frame after the start, so tests let time pass before
 * acting, and those that read `tried` clear it first.
 */
#include "InventoryWorld.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

using namespace vh;
using namespace vh::test;
using engine::KeyCode;

namespace
{

// Every ChangeEquippedItem the hotbar tries, as "<item name or none> <flag>".
class HotbarTest : public ::testing::Test
{
protected:
    // The text is spliced into the hotbar's JSON after its existing fields, so a non-empty value
    // has to begin with a comma.
    explicit HotbarTest(const std::string& hotbarFields = "")
    {
        world.AddPlayer("", "", hotbarFields);
        world.player->ChangeEquippedItem.AddListener([this](std::shared_ptr<SavableItem> item, bool destroy) {
            tried.push_back((item ? item->Name() : std::string("none")) + (destroy ? " true" : " false"));
        });
    }

    Slot& HotbarSlot(std::size_t i) const { return *world.hotbarContainer->Slots().at(i); }
    static float Scale(const Slot& slot)
    {
        return slot.GetGameObject().GetComponent<engine::RectTransform>()->LocalScale().x;
    }

    InventoryWorld world;
    std::vector<std::string> tried;
};

TEST(HotbarStart, SelectsTheFirstSlotOneFrameAfterItStarts)
{
    InventoryWorld fresh;
    fresh.AddPlayer();
    // -1 is the index while nothing is selected.
    EXPECT_EQ(fresh.hotbar->SelectedIndex(), -1) << "not in the frame it started";
    fresh.Step();
    EXPECT_EQ(fresh.hotbar->SelectedIndex(), 0);
    ASSERT_TRUE(fresh.hotbar->Frame());
    EXPECT_TRUE(fresh.hotbar->Frame()->ActiveInHierarchy());
    // The frame marks a slot by being a child of it, so its parent tells which slot is marked.
    EXPECT_EQ(fresh.hotbar->Frame()->GetTransform().Parent(), &fresh.hotbarContainer->Slots()[0]->GetTransform());
}

TEST_F(HotbarTest, SelectingEquipsWhatTheSlotHoldsAndClampsTheIndex)
{
    world.HotbarSlot(5).SetItem(world.Make("Pistol"));
    world.Step();
    // Drops whatever the first selection recorded, leaving the three cases below.
    tried.clear();
    struct Case
    {
        int asked;
        int selected;
    };
    // With six slots, 9 clamps to 5 and finds the pistol, -3 clamps to 0, and 2 stays. Slots 0 and
    // 2 are empty, and selecting them still sends a request, with no item.
    for (const Case c : {Case{9, 5}, Case{-3, 0}, Case{2, 2}})
    {
        EXPECT_TRUE(world.hotbar->TrySelectSlot(c.asked));
        EXPECT_EQ(world.hotbar->SelectedIndex(), c.selected) << "asked for " << c.asked;
    }
    EXPECT_EQ(tried, (std::vector<std::string>{"Pistol false", "none false", "none false"}));
}

class ScaledHotbarTest : public HotbarTest
{
protected:
    // m_FirstSelected counts from zero: 1 selects the second slot.
    ScaledHotbarTest() : HotbarTest(R"(, "m_SelectedSlotScale": 1.25, "m_FirstSelected": 1)") {}
};

TEST_F(ScaledHotbarTest, TheNewSlotGrowsInATenthOfASecondAndTheOldShrinksInTwo)
{
    Hotbar* hotbar = world.hotbar;
    // Long enough for the first selection and its growth to the full 1.25.
    world.Advance(0.3f);
    ASSERT_EQ(hotbar->SelectedIndex(), 1);
    EXPECT_FLOAT_EQ(Scale(HotbarSlot(1)), 1.25f);

    hotbar->TrySelectSlot(3);
    // Halfway through the 0.1 s growth. The next advance reaches 0.12 s, past the growth but
    // within the 0.2 s shrink, and the last reaches 0.22 s, past both.
    world.Advance(0.05f);
    EXPECT_GT(Scale(HotbarSlot(3)), 1.f);
    EXPECT_LT(Scale(HotbarSlot(3)), 1.25f);
    world.Advance(0.07f);
    EXPECT_FLOAT_EQ(Scale(HotbarSlot(3)), 1.25f);
    EXPECT_GT(Scale(HotbarSlot(1)), 1.f) << "still shrinking after 0.12 s";
    world.Advance(0.1f);
    EXPECT_FLOAT_EQ(Scale(HotbarSlot(1)), 1.f);
}

TEST_F(HotbarTest, ATapOnAnotherSlotSelectsItAndADragDoesNot)
{
    world.Step();
    world.HotbarSlot(4).SetItem(world.Make("Pistol"));
    // Slot 3 is empty, so a tap selects a slot whatever it holds.
    world.eventSystem->SimulateClick(InventoryWorld::Centre(*world.hotbarContainer, 3));
    world.Step();
    EXPECT_EQ(world.hotbar->SelectedIndex(), 3);

    world.gui->OnChanged_InventoryState(false);
    world.eventSystem->SimulateDrag(InventoryWorld::Centre(*world.hotbarContainer, 4),
                                    InventoryWorld::Centre(*world.hotbarContainer, 5));
    world.Step();
    EXPECT_EQ(world.hotbar->SelectedIndex(), 3) << "dragging an item away selects nothing";
    EXPECT_TRUE(world.HotbarSlot(5).HasItem());
}

TEST_F(HotbarTest, AChangeOfTheSelectedSlotEquipsAgain)
{
    world.Step();
    tried.clear();
    // Slot 0 is selected, so filling and emptying it give one request each; the logs in slot 1
    // give none.
    world.HotbarSlot(0).SetItem(world.Make("Pistol"));
    world.HotbarSlot(1).SetItem(world.Make("Log", 3));
    world.HotbarSlot(0).SetItem(nullptr);
    EXPECT_EQ(tried, (std::vector<std::string>{"Pistol false", "none false"}));
}

TEST_F(HotbarTest, DigitKeysSelectWhileTheGameRunsAndNoPieceIsBeingChosen)
{
    world.Step();
    world.Input().PressKey(KeyCode::Alpha3);
    world.Step();
    EXPECT_EQ(world.hotbar->SelectedIndex(), 2);
    // There are six slots, so the ninth key clamps to index 5, as TrySelectSlot does.
    world.Input().PressKey(KeyCode::Alpha9);
    world.Step();
    EXPECT_EQ(world.hotbar->SelectedIndex(), 5);

    engine::Time::SetTimeScale(0.2f);
    world.Input().PressKey(KeyCode::Alpha1);
    world.Step(2);
    EXPECT_EQ(world.hotbar->SelectedIndex(), 5) << "the game is paused";
    // Restored before the next check, which would otherwise pass because of the pause alone.
    engine::Time::SetTimeScale(1.f);

    world.player->SelectBuildable.ForceStart();
    world.Input().PressKey(KeyCode::Alpha1);
    world.Step(2);
    EXPECT_EQ(world.hotbar->SelectedIndex(), 5) << "the player is choosing a building piece";
}

TEST_F(HotbarTest, ScrollingStepsOncePerThresholdAndWraps)
{
    world.Step();
    // The value is added up frame by frame: 0.15, then 0.30, which reaches the threshold.
    world.player->ScrollValue.Set(0.15f);
    world.Step();
    EXPECT_EQ(world.hotbar->SelectedIndex(), 0) << "0.15 of 0.3";
    world.Step();
    EXPECT_EQ(world.hotbar->SelectedIndex(), 1);

    world.player->ScrollValue.Set(-0.5f);
    world.Step();
    EXPECT_EQ(world.hotbar->SelectedIndex(), 0) << "one step, however far the input went";
    world.Step();
    EXPECT_EQ(world.hotbar->SelectedIndex(), 5) << "from the first slot to the last";
    world.player->ScrollValue.Set(0.4f);
    world.Step();
    EXPECT_EQ(world.hotbar->SelectedIndex(), 0) << "from the last slot to the first";

    // Stops the scrolling while the state wait runs out; otherwise the selection would move on
    // during the 0.6 s.
    world.player->ScrollValue.Set(0.f);
    world.Advance(0.6f);
    ASSERT_TRUE(world.inventory->SetState.Try(ET::InventoryState::Normal));
    world.player->ScrollValue.Set(0.4f);
    world.Step(3);
    EXPECT_EQ(world.hotbar->SelectedIndex(), 0) << "the open inventory takes the scroll";
}

TEST_F(HotbarTest, DestroyingTheEquippedItemEmptiesTheSlotHoldingIt)
{
    world.Step();
    EXPECT_FALSE(world.player->DestroyEquippedItem.Try()) << "nothing is held";

    // Two pistols of the same name show that the slot is found by item instance, not by name.
    const std::shared_ptr<SavableItem> held = world.Make("Pistol");
    world.HotbarSlot(1).SetItem(world.Make("Pistol"));
    world.HotbarSlot(4).SetItem(held);
    world.player->EquippedItem.Set(held);
    tried.clear();
    EXPECT_TRUE(world.player->DestroyEquippedItem.Try());
    EXPECT_EQ(tried.front(), "none true");
    EXPECT_TRUE(world.HotbarSlot(1).HasItem());
    EXPECT_FALSE(world.HotbarSlot(4).HasItem());

    world.player->EquippedItem.Set(world.Make("Pistol"));
    EXPECT_FALSE(world.player->DestroyEquippedItem.Try()) << "an item no slot holds";
}

TEST_F(HotbarTest, WakingUpSelectsTheFirstSlot)
{
    world.Step();
    world.hotbar->TrySelectSlot(4);
    world.player->Sleep.ForceStart();
    world.player->Sleep.ForceStop();
    // No frame is stepped after the wake-up, so the selection happens within ForceStop itself.
    EXPECT_EQ(world.hotbar->SelectedIndex(), 0);
}

} // namespace
