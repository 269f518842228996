/*
 * Checks that a player's position and vitals survive a save and a restart, and when its keys are
 * written, refused or left alone. Each test builds a PlayerWorld, whose constructor puts fresh
 * memory stores in place, and passes the persistence component to AddPlayer as extra JSON. Values
 * meant to be restored have to be in the store before AddPlayer runs, because the tests read the
 * restored state as soon as it returns. Where commits matter, a test looks past SaveStore at the
 * memory store behind it, to count flushes or reopen what was committed.
 */
#include "player/PlayerPersistence.h"

#include "PlayerWorld.h"
#include "persistence/Save.h"
#include "persistence/SaveStore.h"

#include <gtest/gtest.h>

namespace vh::test
{
namespace
{

// Begins with a comma because AddPlayer pastes it straight after the last component of its own
// list. The bounds decide which stored positions are accepted: an x of 90000 lies outside -500 to
// 500.
constexpr const char* kSaver =
    R"(, {"type": "PlayerPersistence", "m_MapMin": [-500, -200, -500], "m_MapMax": [500, 500, 500]})";

// The cast is unchecked and holds because PlayerWorld's constructor takes its stores from
// GameStores::UseMemory. It reaches the stores made there, not ones a later GameStores::Use puts
// in.
platform::MemoryKeyValueStore& Backing(PlayerWorld& world)
{
    return static_cast<platform::MemoryKeyValueStore&>(world.stores->save);
}

TEST(PlayerPersistence, ASaveAndARestartBringBackThePositionAndTheVitals)
{
    // Lives outside the inner block so that it outlasts the first world, whose destructor closes
    // the stores.
    platform::MemoryKeyValueStore committed;
    {
        PlayerWorld world;
        world.Ground();
        ASSERT_TRUE(world.AddPlayer({0.f, 0.f, 0.f}, true, kSaver));
        world.mover_->Teleport({12.f, 0.f, -7.f});
        world.player->Health.Set(35.5f);
        world.player->Thirst.Set(0.f);
        world.player->Hunger.Set(64.f);
        world.player->Defense.Set(18);
        world.playerObject->GetComponent<PlayerPersistence>()->SaveGame();
        EXPECT_GE(Backing(world).FlushCount(), 1) << "without a save cycle it commits itself";
        committed = Backing(world).Reopened();
    }
    // Its constructor installs empty stores of its own, so the reopened ones have to replace them
    // after this line and before AddPlayer, which restores from them.
    PlayerWorld world;
    // A restart: the stores hold only what was committed.
    GameStores::Use(std::make_unique<platform::MemoryKeyValueStore>(),
                    std::make_unique<platform::MemoryKeyValueStore>(committed.Reopened()));
    world.Ground();
    ASSERT_TRUE(world.AddPlayer({0.f, 0.f, 0.f}, true, kSaver));
    // AddPlayer asked for the origin, so 12 and -7 can come from the stored position alone.
    EXPECT_NEAR(world.Feet().x, 12.f, 1e-3f);
    EXPECT_NEAR(world.Feet().z, -7.f, 1e-3f);
    EXPECT_FLOAT_EQ(world.player->Health.Get(), 35.5f);
    EXPECT_FLOAT_EQ(world.player->Thirst.Get(), 0.1f) << "a saved 0 comes back as 0.1";
    EXPECT_FLOAT_EQ(world.player->Hunger.Get(), 64.f);
    EXPECT_EQ(world.player->Defense.Get(), 18);
}

TEST(PlayerPersistence, WithoutThirstDataNothingIsRestored)
{
    PlayerWorld world;
    world.Ground();
    // ThirstData is missing on purpose. Both values here would be usable, since 50 is on the map
    // and 10 is a valid health, so a player still at x 1 with health 100 shows that the missing
    // key stops the whole restore and not just the thirst.
    SaveStore::Get().SetFloat("PlayerX", 50.f);
    SaveStore::Get().SetFloat("HealthData", 10.f);
    ASSERT_TRUE(world.AddPlayer({1.f, 0.f, 2.f}, true, kSaver));
    EXPECT_NEAR(world.Feet().x, 1.f, 1e-3f);
    EXPECT_FLOAT_EQ(world.player->Health.Get(), 100.f);
}

TEST(PlayerPersistence, StoredValuesTheGameCannotUseAreLoggedAndLeftOut)
{
    // One bad value and its effect. `write` spoils a single key of a good save, `atSpawn` says
    // whether the stored position is dropped, and `health` is what the player ends up with.
    struct Case
    {
        const char* what;
        std::function<void(SaveStore&)> write;
        const char* logged;
        bool atSpawn;
        float health;
    };
    // Position and vitals are judged apart: a bad position still lets the stored health of 80
    // through, and a bad health of 250 leaves the player its own 100 but still moves it to the
    // stored x of 4.
    const Case cases[] = {
        {"a position off the map", [](SaveStore& s) { s.SetFloat("PlayerX", 90000.f); },
         "PlayerPersistence: the stored position 90000 0 3 is off the map; the player starts at the spawn "
         "point",
         true, 80.f},
        {"a position key of text", [](SaveStore& s) { s.SetString("PlayerY", "high"); },
         "PlayerPersistence: \"PlayerY\" holds no number; the player keeps its own value", true, 80.f},
        {"a health above 100", [](SaveStore& s) { s.SetFloat("HealthData", 250.f); },
         "PlayerPersistence: \"HealthData\" holds 250, outside 0 to 100; the player keeps its own value", false, 100.f},
    };
    for (const Case& c : cases)
    {
        PlayerWorld world;
        world.Ground();
        SaveStore& save = SaveStore::Get();
        save.SetFloat("PlayerX", 4.f);
        save.SetFloat("PlayerY", 0.f);
        save.SetFloat("PlayerZ", 3.f);
        save.SetFloat("HealthData", 80.f);
        save.SetFloat("ThirstData", 50.f);
        save.SetFloat("HungerData", 50.f);
        // Has to come after the good values, which it overwrites, and before AddPlayer, which
        // reads them.
        c.write(save);
        ASSERT_TRUE(world.AddPlayer({1.f, 0.f, 2.f}, true, kSaver)) << c.what;
        EXPECT_TRUE(world.ExpectLogged(c.logged)) << c.what;
        // x is 1 at the spawn point and 4 at the stored position, so the two outcomes cannot be
        // confused.
        EXPECT_NEAR(world.Feet().x, c.atSpawn ? 1.f : 4.f, 1e-3f) << c.what;
        EXPECT_FLOAT_EQ(world.player->Health.Get(), c.health) << c.what;
        EXPECT_FLOAT_EQ(world.player->Thirst.Get(), 50.f) << c.what;
    }
}

// From death to respawn the player's keys keep the last save: a quit or a kill meanwhile restarts the player
// alive where it stood, with that save's items.
TEST(PlayerPersistence, NothingOfThePlayerIsWrittenWhileItRespawns)
{
    PlayerWorld world;
    world.Ground();
    ASSERT_TRUE(world.AddPlayer({0.f, 0.f, 0.f}, true, kSaver));
    // Names the player by path, so it is built after AddPlayer has made that object.
    ASSERT_TRUE(world.Build(R"({"name": "GameController", "components": [
        {"type": "GameController", "m_LocalPlayer": "/FPSController"}]})"));
    ASSERT_TRUE(world.AddInventory());
    world.Step();
    world.playerObject->GetComponent<PlayerPersistence>()->SaveGame();
    world.inventory->SaveGame();
    SaveStore& save = SaveStore::Get();
    const float savedX = save.GetFloat("PlayerX");
    ASSERT_TRUE(save.HasKey("Saved"));

    world.player->Respawning.Set(true);
    // Taken out so that a write by the inventory during the respawn would show as the key coming
    // back.
    save.DeleteKey("Saved");
    // Position and health are both moved away from what was saved, so a stray write would change
    // the stored values checked below.
    world.mover_->Teleport({30.f, 0.f, 30.f});
    world.player->Health.Set(0.f);
    world.playerObject->GetComponent<PlayerPersistence>()->SaveGame();
    world.inventory->SaveGame();
    world.look->SaveAtQuit();
    EXPECT_FLOAT_EQ(save.GetFloat("PlayerX"), savedX);
    EXPECT_FLOAT_EQ(save.GetFloat("HealthData"), 100.f);
    EXPECT_FALSE(save.HasKey("Saved")) << "the inventory save leaves \"Saved\" alone";
    EXPECT_FALSE(save.HasKey("playerrotx")) << "the quit's view keys";

    // The counterpart of the checks above: with the flag cleared the same call writes again, so it
    // was the respawn that held it back.
    world.player->Respawning.Set(false);
    world.inventory->SaveGame();
    EXPECT_TRUE(save.HasKey("Saved"));
}

// A pause with a save cycle in the scene is one commit: the cycle's save carries the player's keys.
TEST(PlayerPersistence, APauseIsOneCommitWhetherOrNotTheSceneHasASaveCycle)
{
    for (bool cycle : {true, false})
    {
        PlayerWorld world;
        world.Ground();
        ASSERT_TRUE(world.AddPlayer({0.f, 0.f, 0.f}, true, kSaver));
        if (cycle)
            world.Create("Save")->AddComponent<Save>();
        world.Step();
        world.mover_->Teleport({7.f, 0.f, 0.f});
        // Commits made while the scene was set up are counted here and subtracted below.
        const int before = Backing(world).FlushCount();
        world.GetEngine().NotifyApplicationPause(true);
        EXPECT_EQ(Backing(world).FlushCount() - before, 1) << cycle;
        // The flush count alone would not show what was committed. Reopening the store proves that
        // the new position was part of that one commit.
        EXPECT_FLOAT_EQ(Backing(world).Reopened().GetFloat("PlayerX"), 7.f) << cycle;
        world.GetEngine().NotifyApplicationPause(false);
    }
}

} // namespace
} // namespace vh::test
