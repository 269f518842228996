/*
 * Checks what happens when ammunition is dropped on a weapon or drawn in by a reload. Drops run as
 * simulated drags from slot 0 to slot 1 of an AmmoWorld, while reloads are started by a direct
 * call or by the reload button. Results are read from the weapon's properties, the slot row and
 * the log. The tests hold shared pointers to the items, so an item can still be read after it has
 * moved or left its slot.
 */
#include "AmmoWorld.h"
#include "items/ItemNames.h"

using namespace vh;
using namespace vh::test;
using Row = std::vector<std::string>;

namespace
{

// Rounds dragged from slot 0 onto a weapon in slot 1.
struct RoundsCase
{
    const char* what;
    // Whatever receives the rounds; one case uses a magazine here.
    const char* weapon;
    // Rounds in the weapon before the drop.
    int loaded;
    const char* rounds;
    int count;
    int loadedAfter;
    // The first three slots after the drop, which tell a partial load from an exchange of the two
    // items.
    Row rowAfter;
};

// Holds no state: each case builds its own AmmoWorld, so nothing carries over from one case to the
// next.
class AmmoDrop : public ::testing::TestWithParam<RoundsCase>
{
};

TEST_P(AmmoDrop, RoundsOnAWeaponLoadWhatFitsAndTheRestGoesBack)
{
    const RoundsCase& c = GetParam();
    AmmoWorld world;
    world.Put(0, c.rounds, c.count);
    const std::shared_ptr<SavableItem> weapon = world.Put(1, c.weapon);
    AmmoWorld::SetRounds(weapon, c.loaded);
    world.DragInventory(0, 1);
    EXPECT_EQ(AmmoWorld::Rounds(weapon), c.loadedAfter) << c.what;
    EXPECT_EQ(world.Row(3), c.rowAfter) << c.what;
    // The drag has to be over whether the rounds were loaded, partly returned or exchanged.
    EXPECT_FALSE(world.drag->IsDragging());
}

// In the first case 12 - 7 = 5 rounds fit and 40 - 5 = 35 return to slot 0; the empty magazine
// takes 30 of 40 and leaves 10. The cases are named by index because test names may not contain
// the spaces found in the descriptions.
INSTANTIATE_TEST_SUITE_P(
    Cases, AmmoDrop,
    ::testing::Values(
        RoundsCase{"40 on 7 of 12", "Pistol", 7, "Pistol Bullet", 40, 12, Row{"Pistol Bullet 35", "Pistol 1", ""}},
        RoundsCase{"3 on 7 of 12", "Pistol", 7, "Pistol Bullet", 3, 10, Row{"", "Pistol 1", ""}},
        RoundsCase{"exactly what is missing", "Pistol", 7, "Pistol Bullet", 5, 12, Row{"", "Pistol 1", ""}},
        // Not loads: the normal rule exchanges the two.
        RoundsCase{"another calibre", "Pistol", 7, "7.62 Bullet", 10, 7, Row{"Pistol 1", "7.62 Bullet 10", ""}},
        RoundsCase{"a full weapon", "Pistol", 12, "Pistol Bullet", 10, 12, Row{"Pistol 1", "Pistol Bullet 10", ""}},
        RoundsCase{"loose rounds on a magazine-fed rifle", "Assault Rifle", 0, "5.56 Bullet", 10, 0,
                   Row{"Assault Rifle 1", "5.56 Bullet 10", ""}},
        RoundsCase{"rounds into an empty magazine", "Ammo Magazine", 0, "5.56 Bullet", 40, 30,
                   Row{"5.56 Bullet 10", "Ammo Magazine 1", ""}}),
    [](const ::testing::TestParamInfo<RoundsCase>& info) { return "Case" + std::to_string(info.index); });

TEST(AmmoDragHandler, TheSurplusOfASplitDragGoesBackBesideTheOtherHalf)
{
    AmmoWorld world;
    world.Put(0, "Pistol Bullet", 20);
    const std::shared_ptr<SavableItem> pistol = world.Put(1, "Pistol");
    AmmoWorld::SetRounds(pistol, 7);
    // Shift must be down while the drag runs, since it makes the drag take half the stack, 10 of
    // 20. The frame stepped before the drag lets the key state take effect.
    world.Input().SetKey(engine::KeyCode::LeftShift, true);
    world.Step();
    world.DragInventory(0, 1);
    world.Input().SetKey(engine::KeyCode::LeftShift, false);
    world.Step();
    // 10 dragged, 5 loaded, 5 back onto the 10 that stayed.
    EXPECT_EQ(AmmoWorld::Rounds(pistol), 12);
    EXPECT_EQ(world.Row(3), (Row{"Pistol Bullet 15", "Pistol 1", ""}));
    EXPECT_TRUE(world.ExpectLogged(AmmoDragHandler::TryingLog));
}

TEST(AmmoDragHandler, AMagazineGoesIntoAnEmptyRifleAndASecondOneIsRefused)
{
    AmmoWorld world;
    const std::shared_ptr<SavableItem> magazine = world.Put(0, "Ammo Magazine");
    AmmoWorld::SetRounds(magazine, 20);
    const std::shared_ptr<SavableItem> rifle = world.Put(1, "Assault Rifle");
    world.DragInventory(0, 1);
    EXPECT_EQ(AmmoWorld::Rounds(rifle), 20);
    // The rifle records the magazine as a flag and takes over its 20 rounds; the magazine item
    // itself leaves the inventory.
    EXPECT_TRUE(AmmoWorld::MagazineIn(rifle));
    EXPECT_EQ(world.Row(2), (Row{"", "Assault Rifle 1"})) << "the magazine went into the rifle";

    // Slot 0 is free again after the first insertion. The second magazine's 5 rounds would fit, as
    // 20 + 5 is below the rifle's 30, so it is the flag that causes the refusal and not a lack of
    // room.
    const std::shared_ptr<SavableItem> second = world.Put(0, "Ammo Magazine");
    AmmoWorld::SetRounds(second, 5);
    world.DragInventory(0, 1);
    EXPECT_EQ(AmmoWorld::Rounds(rifle), 20);
    EXPECT_EQ(AmmoWorld::Rounds(second), 5);
    EXPECT_TRUE(world.ExpectLogged("'Assault Rifle' already holds a magazine; the magazine is not inserted."));
}

TEST(AmmoDragHandler, AnEmptyOrOverfullMagazineIsNotInsertedAndTheRifleStaysWithout)
{
    AmmoWorld world;
    const std::shared_ptr<SavableItem> rifle = world.Put(1, "Assault Rifle");
    const std::shared_ptr<SavableItem> empty = world.Put(0, "Ammo Magazine");
    world.DragInventory(0, 1);
    // If the flag were set here, a later full magazine would be refused and unloading would hand
    // out a magazine.
    EXPECT_FALSE(AmmoWorld::MagazineIn(rifle)) << "an empty magazine must not count as inserted";
    EXPECT_EQ(AmmoWorld::Rounds(rifle), 0);
    EXPECT_TRUE(world.ExpectLogged("The magazine dropped on 'Assault Rifle' is empty; it is not inserted."));

    // A drum holding 40 for a rifle that takes 30: one magazine must not turn into ten.
    world.InventorySlot(0).SetItem(nullptr);
    // Both slots are cleared before the rifle returns to slot 1, so the second drag starts from a
    // known layout wherever the first one left the items. The local pointer keeps the rifle alive
    // meanwhile.
    world.InventorySlot(1).SetItem(nullptr);
    world.InventorySlot(1).SetItem(rifle);
    const std::shared_ptr<SavableItem> drum = world.Put(0, "Ammo Magazine");
    // The capacity is raised along with the rounds, so the drum is properly full and only the
    // rifle's limit is exceeded.
    ItemUnload::setCapacity(*drum, 40);
    AmmoWorld::SetRounds(drum, 40);
    world.DragInventory(0, 1);
    EXPECT_FALSE(AmmoWorld::MagazineIn(rifle));
    EXPECT_EQ(AmmoWorld::Rounds(rifle), 0);
    // A surplus of 40 - 30 = 10 is a number of rounds; put back as a stack count, it would make
    // ten magazines out of one.
    EXPECT_EQ(drum->CurrentInStack(), 1);
    EXPECT_EQ(AmmoWorld::Rounds(drum), 40);
}

TEST(AmmoDragHandler, AReloadDrawsFromShownSlotsInOrderUntilFull)
{
    AmmoWorld world;
    world.Put(0, "Pistol Bullet", 3);
    world.Put(1, "Log", 5);
    world.Put(2, "Pistol Bullet", 4);
    world.Put(3, "Pistol Bullet", 20);
    world.Put(4, "Pistol Bullet", 9);
    // Slot 2 keeps its 4 rounds, but its object is switched off, so the reload must pass over it.
    world.inventoryContainer->Slots()[2]->GetGameObject().SetActive(false);
    const std::shared_ptr<SavableItem> pistol = SavableItem::Create(world.Data("Pistol"));
    EXPECT_TRUE(world.ammo->ReloadVoid(pistol));
    // Slot 0 gives 3, slots 1 and 2 are passed over, and slot 3 gives the missing 9 of its 20,
    // leaving 11. Slot 4 is not reached.
    EXPECT_EQ(AmmoWorld::Rounds(pistol), 12);
    EXPECT_EQ(world.Row(5), (Row{"", "Log 5", "Pistol Bullet 4", "Pistol Bullet 11", "Pistol Bullet 9"}))
        << "the hidden slot is skipped and the last stack is left alone";
    // The result tells whether anything was loaded, so a full weapon and a null item both give
    // false.
    EXPECT_FALSE(world.ammo->ReloadVoid(pistol)) << "full";
    EXPECT_FALSE(world.ammo->ReloadVoid(nullptr));
}

TEST(AmmoDragHandler, AReloadInsertsAMagazineFromTheInventory)
{
    AmmoWorld world;
    world.Put(0, "5.56 Bullet", 30);
    const std::shared_ptr<SavableItem> magazine = world.Put(1, "Ammo Magazine");
    AmmoWorld::SetRounds(magazine, 25);
    const std::shared_ptr<SavableItem> rifle = SavableItem::Create(world.Data("Assault Rifle"));
    // The loose rounds lie in an earlier slot than the magazine, so slot order alone would reach
    // them first.
    EXPECT_TRUE(world.ammo->reloadKey(rifle));
    EXPECT_TRUE(AmmoWorld::MagazineIn(rifle));
    EXPECT_EQ(AmmoWorld::Rounds(rifle), 25);
    EXPECT_EQ(world.Row(2), (Row{"5.56 Bullet 30", ""})) << "loose rounds never go into the rifle itself";
}

TEST(AmmoDragHandler, TheReloadButtonReloadsTheHeldWeapon)
{
    AmmoWorld world;
    world.Put(0, "Pistol Bullet", 30);
    const std::shared_ptr<SavableItem> pistol = world.Make("Pistol");
    world.HotbarSlot(0).SetItem(pistol);
    world.player->ChangeEquippedItem.Try(pistol, false);
    // The button acts on the item set here; clearing it further down is enough to stop the reload.
    world.player->EquippedItem.Set(pistol);
    world.Input().PressButton(AmmoDragHandler::ReloadButton);
    world.Step(3);
    EXPECT_EQ(AmmoWorld::Rounds(pistol), 12);
    EXPECT_EQ(world.Row(1), (Row{"Pistol Bullet 18"}));

    world.player->EquippedItem.Set(nullptr);
    world.Input().PressButton(AmmoDragHandler::ReloadButton);
    world.Step(3);
    EXPECT_EQ(world.Row(1), (Row{"Pistol Bullet 18"})) << "nothing held, nothing happens";
}

TEST(AmmoDragHandler, TheBowReloadsSilentlyOnlyWhileTheInventoryIsClosed)
{
    AmmoWorld world;
    world.Put(0, "Wooden Arrow", 5);
    const std::shared_ptr<SavableItem> bow = world.Make(std::string(ItemNames::HuntingBow));
    world.player->EquippedItem.Set(bow);
    // AmmoWorld leaves the inventory open, so this is the open case without further setup.
    EXPECT_TRUE(world.ammo->PlayAudio()) << "open inventory: the player is loading it by hand";
    world.inventory->State.Set(ET::InventoryState::Closed);
    EXPECT_FALSE(world.ammo->PlayAudio());
    EXPECT_TRUE(world.ammo->ReloadVoid(bow));
    // The bow holds a single arrow, so one reload takes 1 of the 5.
    EXPECT_EQ(AmmoWorld::Rounds(bow), 1);
    EXPECT_EQ(world.Row(1), (Row{"Wooden Arrow 4"}));
    world.player->EquippedItem.Set(world.Make("Pistol"));
    // The inventory is still closed, so the silence depends on the bow as well and not on the
    // closed inventory alone.
    EXPECT_TRUE(world.ammo->PlayAudio());
}

} // namespace
