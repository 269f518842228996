/*
 * Checks that unloading a slot moves its rounds or magazine out without losing or doubling them.
 * Most tests put an item into an AmmoWorld slot, set its rounds and call On_UnloadClicked, then
 * compare the item, the neighbouring slots and the message feed. What comes out goes to a free
 * slot, or into the world when there is none. The last test takes a loaded rifle through a save
 * and a second world.
 */
#include "AmmoWorld.h"
#include "persistence/SaveStore.h"
#include "persistence/SettingsStore.h"

#include <memory>

using namespace vh;
using namespace vh::test;
using Row = std::vector<std::string>;

namespace
{

// The slot in the form On_UnloadClicked takes, under the same index that Put and Row use; at()
// throws for an index past the end.
Slot& InventoryCell(AmmoWorld& world, std::size_t i) { return *world.inventoryContainer->Slots().at(i); }

TEST(ItemUnload, AWeaponGivesItsRoundsBackAndAnEmptyOneHasNothingToUnload)
{
    AmmoWorld world;
    const std::shared_ptr<SavableItem> pistol = world.Put(0, "Pistol");
    AmmoWorld::SetRounds(pistol, 12);
    EXPECT_TRUE(world.unload->On_UnloadClicked(InventoryCell(world, 0)));
    EXPECT_EQ(AmmoWorld::Rounds(pistol), 0);
    EXPECT_EQ(world.Row(2), (Row{"Pistol 1", "Pistol Bullet 12"}));
    // The rounds are already 0, so the second click fails and must not hand out another 12.
    EXPECT_FALSE(world.unload->On_UnloadClicked(InventoryCell(world, 0)));
    // The feed gets a line for the failure as well as the success, in the order of the clicks.
    EXPECT_EQ(world.feed->lines, (Row{"<color=yellow>Pistol</color> has been unloaded",
                                      "<color=yellow>Pistol</color> has nothing to unload"}));
    EXPECT_EQ(world.feed->heights, (std::vector<float>{16.f, 16.f}));
    EXPECT_TRUE(world.ExpectLogged("<color=yellow>Pistol</color> has nothing to unload"));
}

TEST(ItemUnload, ARifleGivesItsMagazineBackWithItsRoundsAndWithoutOneHasNothingToUnload)
{
    AmmoWorld world;
    const std::shared_ptr<SavableItem> rifle = world.Put(0, "Assault Rifle");
    EXPECT_FALSE(world.unload->On_UnloadClicked(InventoryCell(world, 0)));
    // Sets the flag and the rounds by hand, the same two properties that dropping a magazine on
    // the rifle changes.
    AmmoWorld::SetMagazineIn(rifle, true);
    AmmoWorld::SetRounds(rifle, 17);
    EXPECT_TRUE(world.unload->On_UnloadClicked(InventoryCell(world, 0)));
    EXPECT_FALSE(AmmoWorld::MagazineIn(rifle));
    EXPECT_EQ(AmmoWorld::Rounds(rifle), 0);
    const std::shared_ptr<SavableItem> magazine = world.InventorySlot(1).CurrentItem();
    ASSERT_TRUE(magazine);
    EXPECT_EQ(magazine->Name(), "Ammo Magazine");
    // The 17 rounds travel inside the magazine and do not appear as loose bullets.
    EXPECT_EQ(AmmoWorld::Rounds(magazine), 17);
    // Unloading cleared the flag; if it stayed set, each click would create a new magazine.
    EXPECT_FALSE(world.unload->On_UnloadClicked(InventoryCell(world, 0))) << "no second magazine from one";
    EXPECT_EQ(world.Row(3), (Row{"Assault Rifle 1", "Ammo Magazine 1", ""}));
}

TEST(ItemUnload, AMagazineStaysInItsPlaceEmptyAndItsRoundsGoToTheInventory)
{
    AmmoWorld world;
    world.Put(0, "Log", 3);
    const std::shared_ptr<SavableItem> magazine = world.Put(2, "Ammo Magazine");
    AmmoWorld::SetRounds(magazine, 10);
    EXPECT_TRUE(world.unload->On_UnloadClicked(InventoryCell(world, 2)));
    // Slot 1 is the first free one, so the rounds land between the logs and the magazine, which
    // keeps slot 2.
    EXPECT_EQ(world.Row(3), (Row{"Log 3", "5.56 Bullet 10", "Ammo Magazine 1"}));
    EXPECT_EQ(AmmoWorld::Rounds(world.InventorySlot(2).CurrentItem()), 0);
}

TEST(ItemUnload, RoundsThatDoNotFitAreThrownInFrontOfThePlayer)
{
    AmmoWorld world;
    // Slot 0 is left for the pistol and every other slot is filled, so not one of the 9 rounds
    // finds room.
    for (std::size_t i = 1; i < world.inventory->InventoryHolders().size(); ++i)
        world.Put(i, "Log", 10);
    const std::shared_ptr<SavableItem> pistol = world.Put(0, "Pistol");
    AmmoWorld::SetRounds(pistol, 9);
    // Still a success: the weapon is emptied even though its rounds end up on the ground.
    EXPECT_TRUE(world.unload->On_UnloadClicked(InventoryCell(world, 0)));
    EXPECT_EQ(AmmoWorld::Rounds(pistol), 0);
    EXPECT_EQ(world.Thrown("Pistol Bullet"), 9);
    EXPECT_TRUE(world.ExpectLogged("9 × 'Pistol Bullet' did not fit into 'Inventory' and were thrown in front of "
                                   "the player."));
}

TEST(ItemUnload, AnUnknownCalibreChangesNothing)
{
    AmmoWorld world;
    const std::shared_ptr<SavableItem> pistol = world.Put(0, "Pistol");
    AmmoWorld::SetRounds(pistol, 4);
    pistol->GetPropertyValue("Ammo Type")->SetValue(ItemProperty::Type::String, std::string("Dart"));
    EXPECT_FALSE(world.unload->On_UnloadClicked(InventoryCell(world, 0)));
    // The calibre has to be looked up before the weapon is emptied; in the other order the 4
    // rounds would be gone with no item to hold them.
    EXPECT_EQ(AmmoWorld::Rounds(pistol), 4);
    EXPECT_EQ(world.Row(2), (Row{"Pistol 1", ""}));
    EXPECT_TRUE(world.ExpectLogged(
        "'Pistol' is loaded with \"Dart\", which the item database does not know; it is not unloaded."));
    // The refusal goes to the log alone, so the player sees no message.
    EXPECT_TRUE(world.feed->lines.empty());
}

TEST(ItemUnload, AMagazineIsMadeOnlyFromADefinitionThatCanHoldRounds)
{
    AmmoWorld world;
    std::shared_ptr<SavableItem> made;
    EXPECT_TRUE(world.unload->unloadMag("Ammo Magazine", "7.62 Bullet", 3, 5, made));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetPropertyValue("Ammo Type")->m_String, "7.62 Bullet");
    EXPECT_EQ(AmmoWorld::Rounds(made), 3);
    // The capacity passed in replaces the one from the definition, so a magazine need not have the
    // standard size.
    EXPECT_EQ(made->GetPropertyValue("Ammo Capacity")->m_Int.Current(), 5);
    EXPECT_FALSE(world.unload->unloadMag("Log", "7.62 Bullet", 3, 5, made));
    // The pointer still held the magazine made above; a refusal resets it, so the caller cannot
    // take the old one for a new one.
    EXPECT_FALSE(made);
    EXPECT_FALSE(world.unload->unloadMag("Drum", "7.62 Bullet", 3, 5, made));
}

TEST(ItemUnload, TheMessageNamesTheItemInTheCurrentLanguage)
{
    AmmoWorld world;
    SettingsStore::Get().SetString("Language", "TURKISH");
    world.Put(0, "Pistol");
    world.unload->On_UnloadClicked(InventoryCell(world, 0));
    // The language is read at each click, so the same pistol gets its other name without being
    // made again. The setting lives in a shared store, and this also puts it back to English for
    // later tests.
    SettingsStore::Get().SetString("Language", "ENGLISH");
    world.unload->On_UnloadClicked(InventoryCell(world, 0));
    EXPECT_EQ(world.feed->lines, (Row{"<color=yellow>Tabanca</color> has nothing to unload",
                                      "<color=yellow>Pistol</color> has nothing to unload"}));
}

// The magazine has no key of its own: a restart finds it in a rifle that holds rounds.
TEST(ItemUnload, ALoadedMagazineSurvivesARestartAndComesOutAgain)
{
    // Held by pointer so that the first world can be destroyed before the second one is built.
    auto before = std::make_unique<AmmoWorld>();
    const std::shared_ptr<SavableItem> magazine = before->Put(0, "Ammo Magazine");
    AmmoWorld::SetRounds(magazine, 20);
    before->Put(1, "Assault Rifle");
    before->DragInventory(0, 1);
    ASSERT_TRUE(AmmoWorld::MagazineIn(before->InventorySlot(1).CurrentItem()));
    before->inventory->SaveGame();
    // SaveGame alone is not relied on: the flush comes before Reopened(), whose copy is all that
    // the second world gets to see.
    SaveStore::Get().Flush();
    // Must be copied before the reset, since the store is reached through the first world. It is
    // declared ahead of the second world and so outlives it.
    const platform::MemoryKeyValueStore committed = before->save->Reopened();
    before.reset();

    AmmoWorld after(&committed);
    const std::shared_ptr<SavableItem> rifle = after.InventorySlot(1).CurrentItem();
    ASSERT_TRUE(rifle);
    EXPECT_TRUE(AmmoWorld::MagazineIn(rifle));
    EXPECT_EQ(AmmoWorld::Rounds(rifle), 20);
    EXPECT_TRUE(after.unload->On_UnloadClicked(InventoryCell(after, 1)));
    // The magazine returns to slot 0, which has been empty since it was dragged into the rifle.
    EXPECT_EQ(after.Row(2), (Row{"Ammo Magazine 1", "Assault Rifle 1"}));
    EXPECT_EQ(AmmoWorld::Rounds(after.InventorySlot(0).CurrentItem()), 20);
}

} // namespace
