/*
 * Plays a player's death from the killing blow to the respawn and checks what becomes of the
 * items, vitals, place, camera, death screen and save. The tests build a DeathWorld, add the
 * player, often store a known kit, then kill the player and advance the clock past the moments
 * that matter. The bag is filled from the last save and not from the live inventory, so the kit
 * has to be saved before the death wherever a bag's content is checked. Tests of a restart copy
 * the committed store out of one world and start a second world on it.
 */
#include "DeathWorld.h"
#include "player/Respawn.h"

#include <gtest/gtest.h>

namespace vh::test
{
namespace
{

using Row = std::vector<std::string>;

// The bag's slots as texts in holder order, an empty slot as "", so that a comparison checks the
// places as well as the items.
Row Slots(const LootObject& bag) { return InventoryWorld::Shown(bag.ItemHolders); }

// The state of the last save: a helmet worn, a pistol in hotbar slot 1 and logs in inventory slot 2.
void SaveAKit(DeathWorld& world)
{
    // The bag lists 4 equipment places, 6 hotbar slots and 24 inventory slots in a row. The helmet
    // therefore lands at index 0, the pistol at 4 + 1 = 5 and the logs at 4 + 6 + 2 = 12.
    world.Equipment(0).SetItem(world.Make("Cloth Helmet"));
    world.HotbarSlot(1).SetItem(world.Make("Pistol"));
    world.InventorySlot(2).SetItem(world.Make("Log", 50));
    // The inventory and PlayerPersistence each save their own part, so a whole save takes both
    // calls.
    world.inventory->SaveGame();
    world.playerObject->GetComponent<PlayerPersistence>()->SaveGame();
}

TEST(PlayerDeath, TheBagHoldsTheLastSaveInItsSlotsAndThePlayerCarriesNothing)
{
    DeathWorld world;
    ASSERT_TRUE(world.AddPlayer());
    SaveAKit(world);
    // Since the save: logs used, a stone picked up.
    world.InventorySlot(2).SetItem(world.Make("Log", 5));
    // Were the bag filled from the carried items, this stone would show at index 13 and the logs
    // as 5 instead of 50.
    world.InventorySlot(3).SetItem(world.Make("Stone", 9));
    int deaths = 0;
    world.player->Death.AddListener([&] { ++deaths; });

    // No frame is stepped before the checks: the death event, the bag and the emptied slots are
    // all there when the call returns.
    world.Kill();
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(world.player->Respawning.Get());
    ASSERT_TRUE(world.BagLoot());
    // The player has three equipment slots here but the bag keeps four places for them, so index 3
    // stays empty and the hotbar starts at 4.
    ASSERT_EQ(world.BagLoot()->ItemHolders.size(), 34u) << "4 + 6 + 24: every saved slot has a place";
    Row expected(34, "");
    expected[0] = "Cloth Helmet 1";
    expected[5] = "Pistol 1";
    expected[12] = "Log 50";
    EXPECT_EQ(Slots(*world.BagLoot()), expected) << "what the save held, not what was carried";
    EXPECT_EQ(world.Shown(world.inventory->InventoryHolders()), Row(24, ""));
    EXPECT_EQ(world.Shown(world.inventory->HotbarHolders()), Row(6, ""));
    EXPECT_EQ(world.Shown(world.inventory->GetEquipmentHolders()), Row(3, ""));
    EXPECT_EQ(world.player->Defense.Get(), 0);

    world.Advance(0.6f);
    world.BagLoot()->OnInteract(*world.player);
    EXPECT_EQ(world.inventory->State.Get(), ET::InventoryState::Loot);
    EXPECT_EQ(world.loot->ItemHolders(), world.BagLoot()->ItemHolders) << "the bag opens in the loot panel";

    // More damage and a health set directly to 0 are two ways to die again, and neither may raise
    // Death twice. The heal that follows is refused, so nothing but the respawn brings the player
    // back.
    world.Kill();
    world.player->Health.Set(0.f);
    EXPECT_EQ(deaths, 1) << "dead once";
    EXPECT_FALSE(world.player->ChangeHealth.Try(HealthEventData(50.f)));
}

TEST(PlayerDeath, TheRespawnPutsThePlayerAtASpawnPointWithFullVitalsAndTheKit)
{
    DeathWorld world;
    world.Build(R"({"name": "Point", "tag": "Spawn Point", "position": [40, 0.2, 10]})");
    ASSERT_TRUE(world.AddPlayer());
    SaveAKit(world);
    // Lowered first, so that the 100 expected after the respawn shows a refill and not an
    // untouched value.
    world.player->Thirst.Set(20.f);
    world.player->Stamina.Set(3.f);
    auto* mover = world.playerObject->GetComponent<CCDrivenController>();
    int respawns = 0;
    world.player->Respawn.AddListener([&] { ++respawns; });

    world.Kill();
    // These two are the behaviours that AddPlayer lists in m_BehavioursToDisable. They stop with
    // the death and come back only when the block ends.
    EXPECT_FALSE(mover->Enabled());
    EXPECT_FALSE(world.look->Enabled());
    // The move comes at 2 + 1 = 3 s and the block ends a second later. A stop at 3.1 s falls
    // between the two, and the next 1.1 s lead to 4.2 s, past the end.
    world.Advance(3.1f);
    EXPECT_NEAR(world.playerObject->GetTransform().Position().x, 40.f, 0.01f) << "moved after 2 + 1 s";
    EXPECT_TRUE(world.player->Respawning.Get()) << "still blocked";
    world.Advance(1.1f);
    EXPECT_EQ(respawns, 1);
    EXPECT_FALSE(world.player->Respawning.Get());
    EXPECT_TRUE(mover->Enabled());
    EXPECT_TRUE(world.look->Enabled());
    for (float value : {world.player->Health.Get(), world.player->Thirst.Get(), world.player->Hunger.Get(),
                        world.player->Stamina.Get()})
        EXPECT_EQ(value, 100.f);
    // This is the starting kit and not the saved one: its pistol is in slot 2, while SaveAKit put
    // one into slot 1.
    EXPECT_EQ(world.Shown(world.inventory->HotbarHolders()),
              (Row{"Metal Hatchet 1", "Metal Pickaxe 1", "Pistol 1", "Iron Spear 1", "Building Plan 1",
                   "Refillable Bottle 1"}));
    EXPECT_EQ(world.Shown(world.InventorySlot(0)), "Pistol Bullet 30");
    EXPECT_EQ(world.inventory->GetItemCount("Water Bottle"), 20);
    EXPECT_EQ(world.inventory->GetItemCount("Cooked Meat"), 20);
    EXPECT_FALSE(SaveStore::Get().HasKey("Saved")) << "deleted at the respawn";
    // The heading came through the look's angles: the next frame keeps it.
    const float heading = world.playerObject->GetTransform().EulerAngles().y;
    world.Step(3);
    EXPECT_NEAR(world.playerObject->GetTransform().EulerAngles().y, heading, 1e-3f);
    // The yaw may be negative or beyond a full turn, so it is brought into 0 to 360 before the
    // comparison: -90 becomes 630 and then 270.
    EXPECT_NEAR(std::fmod(world.look->Yaw() + 720.f, 360.f), heading, 1e-3f);
}

// Each row takes away the place preferred in the row before, and every place has its own x, so the
// x alone tells which one was chosen. With nothing left the player stays at 0, where AddPlayer put
// it.
TEST(PlayerDeath, TheRespawnPrefersTheLastSleepThenASpawnPointThenTheMarker)
{
    struct Case
    {
        const char* what;
        bool slept, point, marker;
        float x;
    };
    for (const Case c : {Case{"slept", true, true, true, -20.f}, Case{"a spawn point", false, true, true, 40.f},
                         Case{"the marker", false, false, true, 15.f}, Case{"nothing", false, false, false, 0.f}})
    {
        DeathWorld world;
        if (c.point)
            world.Build(R"({"name": "Point", "tag": "Spawn Point", "position": [40, 0.2, 10]})");
        if (c.marker)
            world.Build(R"({"name": "Marker", "position": [15, 0.2, 0], "components": [{"type": "Respawn"}]})");
        ASSERT_TRUE(world.AddPlayer());
        if (c.slept)
            world.player->LastSleepPosition.Set({-20.f, 0.3f, 5.f});
        world.Kill();
        world.WaitForRespawn();
        EXPECT_NEAR(world.playerObject->GetTransform().Position().x, c.x, 0.01f) << c.what;
        // Only the last row lacks the marker, and it lacks a spawn point too, so this is the one
        // case where the message is due.
        if (!c.marker)
        {
            EXPECT_TRUE(world.ExpectLogged("PlayerDeathHandler: the scene has no spawn point and no Respawn marker; "
                                           "the player respawns where it fell"));
        }
    }
}

// The camera falls to the ground beside the body: its ray starts inside the capsule and must not stop there.
TEST(PlayerDeath, TheCameraDropsToTheGroundAndComesBackAtTheRespawn)
{
    DeathWorld world;
    ASSERT_TRUE(world.AddPlayer());
    world.Advance(0.5f);
    engine::Transform* camera = world.look->m_LookRoot.Get();
    world.Kill();
    EXPECT_NEAR(camera->Position().y, 0.1f, 0.02f) << "0.1 above the floor, not on the capsule";
    // The angle is reported within 0 to 360, so -30 reads as 330.
    EXPECT_NEAR(engine::Math::EulerAngles(camera->Rotation()).x, 330.f, 0.01f) << "looking up at -30";
    world.WaitForRespawn();
    // Compared in local space this time: 1.6 is the height above the feet at which AddPlayer
    // builds the camera.
    EXPECT_NEAR(camera->LocalPosition().y, 1.6f, 1e-4f);
}

TEST(PlayerDeath, TheDeathScreenShowsAfterTwoSecondsWithTheTextsAndHidesAtTheRespawn)
{
    DeathWorld world;
    // The screen starts inactive, so the lookups below pass true to find objects in it.
    world.Build(R"({"name": "Death Screen", "active": false, "children": [{"name": "Splash", "active": false,
        "children": [{"name": "Days", "components": [{"type": "Text"}]}, {"name": "Title", "components": [{"type": "Text"}]},
                     {"name": "Tip", "components": [{"type": "Text"}]}]}]})");
    auto* sky = world.GetScene().Find("Sky")->GetComponent<SkyController>();
    sky->DayText2 = world.GetScene().Find("Days", true)->GetComponent<engine::Text>();
    sky->DeathTitle = world.GetScene().Find("Title", true)->GetComponent<engine::Text>();
    sky->DayTextInfo = world.GetScene().Find("Tip", true)->GetComponent<engine::Text>();
    // The extra fields are pasted into the death handler's JSON behind its other fields, hence the
    // leading comma.
    ASSERT_TRUE(world.AddPlayer({0, 0, 0}, R"(, "SplashScreen": "/Death Screen/Splash", "CanvasOn": "/Death Screen",
        "SurviveCount": "Days")"));
    // Any value but 0 would do: it makes the reset at the death visible.
    ExtraMenu::Find(world.GetScene())->TimePassed = 500.f;
    engine::GameObject* screen = world.GetScene().Find("Death Screen", true);
    world.Kill();
    EXPECT_EQ(ExtraMenu::Find(world.GetScene())->TimePassed, 0.f) << "the survival time starts again";
    EXPECT_EQ(world.GetScene().Find("Title", true)->GetComponent<engine::Text>()->GetText(),
              "YOU\n<color=#FF0000>DIED</color>");
    EXPECT_EQ(world.GetScene().Find("Days", true)->GetComponent<engine::Text>()->GetText(), "Day 1");
    // Just short of the 2 s wait. The next step reaches 2.4 s, with the screen up and its text
    // growing: 1 + 7 * 0.05 = 1.35.
    world.Advance(1.9f);
    EXPECT_FALSE(screen->ActiveSelf());
    world.Advance(0.5f);
    EXPECT_TRUE(screen->ActiveSelf());
    engine::Transform& days = world.GetScene().Find("Days", true)->GetTransform();
    EXPECT_NEAR(days.LocalScale().x, 1.35f, 1e-4f) << "seven steps of 0.05";
    // At 4.4 s the respawn is over.
    world.Advance(2.f);
    EXPECT_FALSE(screen->ActiveSelf());
    EXPECT_NEAR(days.LocalScale().x, 0.5f, 1e-4f);
}

// From death to respawn no save writes the player's holders, place, vitals or "Saved": a quit or a kill
// meanwhile brings the player back alive at the last save with its items, which is what the bag held.
TEST(PlayerDeath, ASaveOrAKillWhileDeadLosesAndDoublesNothing)
{
    // Declared outside the block so that it outlives the first world, which is gone before the
    // second one starts from this copy.
    platform::MemoryKeyValueStore committed;
    {
        DeathWorld world;
        ASSERT_TRUE(world.AddPlayer({3.f, 0.f, 3.f}));
        auto* save = world.Create("Save")->AddComponent<Save>();
        world.Step();
        SaveAKit(world);
        ASSERT_TRUE(save->SaveGame());
        world.Kill();
        world.Advance(1.f);
        // The save itself succeeds on the death screen. What it must leave alone are the player's
        // entries, as the checks on the copy show.
        ASSERT_TRUE(save->SaveGame()) << "a save on the death screen";
        world.GetEngine().NotifyApplicationQuit();
        // Reopened gives what was committed, without changes still pending in the store, as a
        // restarted game would find it.
        committed = world.save->Reopened();
    }
    EXPECT_FLOAT_EQ(committed.GetFloat("HealthData"), 100.f);
    EXPECT_TRUE(committed.HasKey("Saved"));
    EXPECT_EQ(committed.GetString("HotbarEsyalar_1"), "Pistol");

    DeathWorld world(&committed);
    ASSERT_TRUE(world.AddPlayer());
    world.Step();
    EXPECT_EQ(world.player->Health.Get(), 100.f);
    // This world puts the player at 0, so an x of 3 can only have come from the save.
    EXPECT_NEAR(world.playerObject->GetTransform().Position().x, 3.f, 0.01f);
    EXPECT_EQ(world.Shown(world.HotbarSlot(1)), "Pistol 1");
    EXPECT_EQ(world.Shown(world.InventorySlot(2)), "Log 50");
    EXPECT_EQ(world.GetScene().FindObjectsOfType<LootObject>().size(), 0u) << "the bag is not saved";
}

// An older save may hold a health of 0: whichever of the player's components starts first, the player dies
// at once (no corpse stays), the bag holds that save's items and the inventory does not hold them twice.
TEST(PlayerDeath, AStoredHealthOfZeroDiesAtOnceWhateverTheStartOrder)
{
    platform::MemoryKeyValueStore committed;
    {
        DeathWorld world;
        ASSERT_TRUE(world.AddPlayer());
        SaveAKit(world);
        // Written over the health that SaveAKit stored, and flushed because the copy below takes
        // only what is committed.
        SaveStore::Get().SetFloat("HealthData", 0.f);
        SaveStore::Get().Flush();
        committed = world.save->Reopened();
    }
    // The words set the order in which AddPlayer puts the components on the player, and so the
    // order they start in. The death handler may thus start before or after the saved health and
    // the saved items are loaded.
    for (const char* order : {"persistence death inventory", "death persistence inventory",
                              "inventory persistence death", "inventory death persistence"})
    {
        DeathWorld world(&committed);
        int deaths = 0;
        ASSERT_TRUE(world.AddPlayer({0, 0, 0}, "", order)) << order;
        world.player->Death.AddListener([&] { ++deaths; });
        world.Step(2);
        EXPECT_TRUE(world.player->Respawning.Get()) << order;
        ASSERT_TRUE(world.BagLoot()) << order;
        EXPECT_EQ(world.Shown(*world.BagLoot()->ItemHolders[5]), "Pistol 1") << order;
        // The inventory may already have loaded the saved pistol when the player dies, or load it
        // afterwards. Either way the hotbar slot must end up empty.
        EXPECT_EQ(world.Shown(world.HotbarSlot(1)), "") << order << ": not in the bag and the hotbar both";
        world.WaitForRespawn();
        EXPECT_EQ(world.player->Health.Get(), 100.f) << order;
        EXPECT_EQ(world.Shown(world.HotbarSlot(0)), "Metal Hatchet 1") << order << ": the kit, once";
        // Still one bag after the respawn, so the stored 0 caused no second death.
        EXPECT_EQ(world.GetScene().FindObjectsOfType<LootObject>().size(), 1u) << order;
    }
}

// A start-over deletes "Saved" at once, but like the calendar's reset that is committed with the next save;
// and until the respawn nothing writes "Saved" again: a save (or a quit) meanwhile and a restart give a new
// game.
TEST(PlayerDeath, StartingOverWipesBuildingsAndCalendarAndASaveMeanwhileKeepsTheNewGame)
{
    platform::MemoryKeyValueStore committed;
    {
        DeathWorld world;
        world.Build(R"({"name": "Wall", "tag": "Building"})");
        world.Build(R"({"name": "Furnace - 1", "tag": "Furnace"})");
        ASSERT_TRUE(world.AddPlayer());
        auto* save = world.Create("Save")->AddComponent<Save>();
        world.Step();
        // A date unlike the first of month 6 that a new game starts with, so the reset can be told
        // from the old calendar.
        world.GetScene().Find("Sky")->GetComponent<platform::Sky>()->SetDate(14, 8);
        SaveAKit(world);
        ASSERT_TRUE(save->SaveGame());
        EXPECT_EQ(world.save->Reopened().GetInt("Month"), 8);

        world.death->Restart();
        EXPECT_TRUE(world.player->Respawning.Get());
        EXPECT_FALSE(SaveStore::Get().HasKey("Saved"));
        EXPECT_TRUE(world.save->Reopened().HasKey("Saved")) << "deleted at once, committed with the next save";
        // The buildings are looked for after a frame has run, not right after Restart.
        world.Step();
        EXPECT_FALSE(world.GetScene().Find("Wall"));
        EXPECT_FALSE(world.GetScene().Find("Furnace - 1"));
        EXPECT_EQ(SaveStore::Get().GetInt("Month"), 6);
        // Restart takes the player through the same steps as a killing blow, which include the
        // bag.
        EXPECT_EQ(world.GetScene().FindObjectsOfType<LootObject>().size(), 1u) << "the death steps ran";

        // One second in, well before the respawn at 4 s, so this save falls into the time in which
        // "Saved" must not be written.
        world.Advance(1.f);
        ASSERT_TRUE(save->SaveGame());
        committed = world.save->Reopened();
    }
    EXPECT_FALSE(committed.HasKey("Saved"));
    EXPECT_EQ(committed.GetInt("Day"), 1);
    EXPECT_EQ(committed.GetInt("Month"), 6);
    // The world's sky starts at 9 and does not progress, so 7 comes from the reset.
    EXPECT_FLOAT_EQ(committed.GetFloat("Hour"), 7.f);
}

TEST(PlayerDeath, StartingOverWhileDeadMakesNoSecondBag)
{
    DeathWorld world;
    ASSERT_TRUE(world.AddPlayer());
    SaveAKit(world);
    world.Kill();
    world.Advance(1.f);
    // The first death is still running here, its bag already made. Restart must join that death
    // instead of beginning another.
    world.death->Restart();
    world.Step();
    EXPECT_EQ(world.GetScene().FindObjectsOfType<LootObject>().size(), 1u);
    // A full wait counted from Restart, 5.2 s after the kill.
    world.WaitForRespawn();
    EXPECT_EQ(world.player->Health.Get(), 100.f);
    EXPECT_EQ(world.Shown(world.HotbarSlot(0)), "Metal Hatchet 1");
    EXPECT_EQ(world.Shown(world.HotbarSlot(1)), "Metal Pickaxe 1") << "one kit";
}

TEST(PlayerDeath, TheRewardIsARevolverAndTheRagdollOptionWithoutARagdollIsLogged)
{
    DeathWorld world;
    ASSERT_TRUE(world.AddPlayer({0, 0, 0}, R"(, "m_EnableRagdoll": true)"));
    // The message is due when the player starts, before any death.
    EXPECT_TRUE(world.ExpectLogged("The ragdoll option has been enabled but no ragdoll object is assigned!"));
    // Whatever the method's name says, the item it gives is a revolver.
    world.death->RewardAssaultRifle();
    EXPECT_EQ(world.inventory->GetItemCount("Revolver"), 1);
    world.Kill();
    world.WaitForRespawn();
    EXPECT_EQ(world.player->Health.Get(), 100.f) << "death goes on without one";
}

// DeathSpawn copies the last save into a bag whatever the player carries: it is the console's alone.
TEST(PlayerDeath, DeathSpawnMakesABagOfTheLastSaveWhileThePlayerKeepsItsItems)
{
    DeathWorld world;
    ASSERT_TRUE(world.AddPlayer());
    SaveAKit(world);
    // Called on a living player, without a kill. The bag is filled as at a death, but the player's
    // own slots are not emptied.
    ASSERT_TRUE(world.inventory->DeathSpawn());
    // Inventory slot 2 again, at 4 + 6 + 2 = 12.
    EXPECT_EQ(world.Shown(*world.BagLoot()->ItemHolders[12]), "Log 50");
    EXPECT_EQ(world.Shown(world.InventorySlot(2)), "Log 50") << "the items are doubled";
}

} // namespace
} // namespace vh::test
