/*
 * Checks a night in a sleeping bag from the moment it is used to getting up, including the clock,
 * the vitals, the respawn point and a death in between. SleepWorld sets up the player, the bag and
 * the sky; using the bag starts the player's Sleep and sets the sky's SleepTime. These end at
 * different moments: SleepTime stops when the player wakes, and Sleep a little later when it is up
 * again, so the tests choose which of the two to wait for. Dying ends both at once.
 */
#include "DeathWorld.h"
#include "engine/core/Time.h"
#include "player/PlayerSleepHandler.h"
#include "player/SleepingBag.h"

#include <gtest/gtest.h>

namespace vh::test
{
namespace
{

// A DeathWorld whose player sleeps too (its movement and look switched off meanwhile), a 24-minute day
// running from the hour asked, and a sleeping bag 3 m ahead of the player.
class SleepWorld : public DeathWorld
{
public:
    // The player has to exist first, since the handler is added to it and the list of things to
    // switch off points at it and its camera. The sky is looked up by name and must already be in
    // the scene.
    explicit SleepWorld(double hour)
    {
        AddPlayer();
        playerObject->AddComponent<PlayerSleepHandler>();
        sleep = playerObject->GetComponent<PlayerSleepHandler>();
        // Switched off when the sleep starts and on again when the player is up. A death keeps
        // them off until the respawn.
        sleep->m_ToDisable.m_Behaviours = {{playerObject, "CCDrivenController"}, {&look->GetGameObject(), "MouseLook"}};
        bagObject = Build(R"({"name": "Bag", "position": [0, 0, 3], "components": [
            {"type": "SleepingBag", "m_SleepPosOffset": [0, 0.12, 0], "m_SleepRotOffset": [-90, 0, 0]}]})");
        bag = bagObject->GetComponent<SleepingBag>();
        sky = GetScene().Find("Sky")->GetComponent<platform::Sky>();
        sky->m_Progress = true;
        // At 24 minutes a day, an hour of the clock takes 60 seconds of normal running. A ten-hour
        // night can end within SleepThrough's 30 seconds only because the clock runs faster during
        // the sleep.
        sky->m_DayLengthInMinutes = 24.f;
        sky->SetHour(hour);
        Advance(0.5f);
    }
    // Calls the bag directly, without the ray, so the player does not have to look at it.
    void Use() { bag->OnInteract(*player); }
    // Frames until the player is awake (Sleep ended), at most `seconds` of game time.
    void SleepThrough(float seconds = 30.f)
    {
        // Also stops when the time is up, so callers that need the player awake still check Sleep
        // afterwards.
        for (float t = 0.f; t < seconds && player->Sleep.Active(); t += kFrame)
            Step();
    }
    engine::Vector3 Body() const { return playerObject->GetTransform().Position(); }

    PlayerSleepHandler* sleep = nullptr;
    engine::GameObject* bagObject = nullptr;
    SleepingBag* bag = nullptr;
    platform::Sky* sky = nullptr;
};

TEST(PlayerSleep, ABagUsedInDaytimeDoesNothing)
{
    SleepWorld world(12.0);
    world.Use();
    EXPECT_FALSE(world.player->Sleep.Active());
    EXPECT_FALSE(world.sky->SleepTime);
}

TEST(PlayerSleep, TheNightIsSleptUntilTheGetUpHourFromWheneverItBegan)
{
    // Each pair is the hour the sleep begins and the hours left until 08:00; the last two start
    // after and just before midnight.
    for (const auto& [from, about] : std::vector<std::pair<double, double>>{{22.0, 10.0}, {2.0, 6.0}, {23.9, 8.1}})
    {
        SleepWorld world(from);
        // The added 24 keeps the value from going negative: from 22 it is 8 - 22 + 24 = 10, and
        // from 2 it is 30, which wraps to 6. The sky's own hour is read because the clock has
        // already moved on a little during the set-up.
        const double hours = std::fmod(8.0 - world.sky->m_Hour + 24.0, 24.0);
        EXPECT_NEAR(hours, about, 0.05) << from;
        world.Use();
        ASSERT_TRUE(world.player->Sleep.Active()) << from;
        EXPECT_TRUE(world.sky->SleepTime) << from;
        world.SleepThrough();
        EXPECT_FALSE(world.player->Sleep.Active()) << from;
        EXPECT_FALSE(world.sky->SleepTime) << from;
        // Ends within the one frame's step that reaches the hour.
        EXPECT_GE(world.sleep->HoursSlept(), hours - 1e-9) << from;
        EXPECT_LT(world.sleep->HoursSlept(), hours + 0.5) << from;
    }
}

// A sleep at time scale 100 steps over hours at a time: it still ends the first time round, not a day later.
TEST(PlayerSleep, AFastClockCannotStepOverTheGetUpHour)
{
    SleepWorld world(22.0);
    engine::Time::SetTimeScale(100.f);
    world.Use();
    // The frame limit lets the test fail instead of hanging if the sleep never ends.
    for (int frame = 0; frame < 600 && world.player->Sleep.Active(); ++frame)
        world.Step();
    EXPECT_FALSE(world.player->Sleep.Active());
    // From 22:00 the hour is about 10 hours away, and a clock that stepped over it would need
    // about 34, so 16 tells the two apart.
    EXPECT_LT(world.sleep->HoursSlept(), 16.0) << "round once to 08:00";
}

TEST(PlayerSleep, WakingRaisesHealthToSeventyCostsFoodAndWaterAndTheEndOfTheSleepHeals)
{
    struct Case
    {
        float health, hunger, thirst;
        float hungerAfter, thirstAfter;
    };
    // The night costs 20 food and 16 water but leaves at least 1 of each: 50 and 40 become 30 and
    // 24, 21 and 17 land exactly on 1, and 10 and 12 are held at 1. A health of 90 is already
    // above 70 and stays as it is.
    for (const Case c : {Case{30, 50, 40, 30, 24}, Case{90, 10, 12, 1, 1}, Case{69, 21, 17, 1, 1}})
    {
        SleepWorld world(22.0);
        world.player->Health.Set(c.health);
        world.player->Hunger.Set(c.hunger);
        world.player->Thirst.Set(c.thirst);
        world.Use();
        // Waits for the end of SleepTime, not of Sleep, to catch the moment between waking and
        // being up. Once Sleep ends, health is 100 and the rise to 70 could no longer be seen.
        for (int frame = 0; frame < 200 && world.sky->SleepTime; ++frame)
            world.Step();
        ASSERT_FALSE(world.sky->SleepTime);
        EXPECT_EQ(world.player->Health.Get(), std::max(c.health, 70.f)) << c.health << ": awake, not up yet";
        EXPECT_EQ(world.player->Hunger.Get(), c.hungerAfter) << c.hunger;
        EXPECT_EQ(world.player->Thirst.Get(), c.thirstAfter) << c.thirst;
        world.SleepThrough();
        EXPECT_EQ(world.player->Health.Get(), 100.f) << "up: the end of Sleep heals";
    }
}

TEST(PlayerSleep, ThePlayerLiesInTheBagGetsUpWhereItStoodAndRespawnsAtTheBag)
{
    SleepWorld world(22.0);
    const engine::Vector3 before = world.Body();
    world.Use();
    EXPECT_FALSE(world.playerObject->GetComponent<CCDrivenController>()->Enabled());
    EXPECT_FALSE(world.player->StartSleeping.Try(world.bag)) << "asleep already";
    // The player is not placed in the bag at once, so it gets some frames to reach it.
    world.Step(20);
    EXPECT_LT(engine::Math::Distance(world.Body(), world.bag->SleepPosition()), 0.3f) << "lying in the bag";
    world.SleepThrough();
    // The tolerance is tight because the player is put back where it stood before the sleep, not
    // left beside the bag.
    EXPECT_NEAR(engine::Math::Distance(world.Body(), before), 0.f, 1e-4f);
    EXPECT_TRUE(world.playerObject->GetComponent<CCDrivenController>()->Enabled());
    EXPECT_TRUE(world.look->Enabled());
    const engine::Vector3 spawn = world.bag->SpawnPosition();
    EXPECT_EQ(world.player->LastSleepPosition.Get(), spawn);

    // The respawn uses the position the finished sleep stored. Height is left out of the
    // comparison.
    world.Kill();
    world.WaitForRespawn();
    EXPECT_NEAR(world.Body().x, spawn.x, 0.01f);
    EXPECT_NEAR(world.Body().z, spawn.z, 0.01f);
}

// Dying asleep: no waking vitals (never back at 70), no getting up, and what the death switched off stays off
// until the respawn.
TEST(PlayerSleep, DyingAsleepEndsTheSleepWithoutWaking)
{
    SleepWorld world(22.0);
    world.Use();
    world.Step(5);
    const engine::Vector3 lying = world.Body();
    // Far more than the player's health, so this one change kills it. The checks that follow run
    // without a frame in between, so the sleep has to end within this call.
    world.player->ChangeHealth.Try(HealthEventData(-1000.f));
    EXPECT_FALSE(world.player->Sleep.Active());
    EXPECT_FALSE(world.sky->SleepTime);
    EXPECT_EQ(world.player->Health.Get(), 0.f);
    // Long enough for a wrongly continued sleep to raise the health or move the body.
    world.Advance(2.f);
    EXPECT_EQ(world.player->Health.Get(), 0.f) << "not raised to 70";
    EXPECT_NEAR(engine::Math::Distance(world.Body(), lying), 0.f, 0.05f) << "no getting up";
    // The end of the sleep must not switch these on again, because the player is dead by now.
    EXPECT_FALSE(world.playerObject->GetComponent<CCDrivenController>()->Enabled());
    EXPECT_FALSE(world.look->Enabled());
    EXPECT_EQ(world.player->LastSleepPosition.Get(), engine::Vector3(0.f)) << "a sleep cut short sets no bag";
    world.WaitForRespawn();
    EXPECT_EQ(world.player->Health.Get(), 100.f);
    EXPECT_TRUE(world.playerObject->GetComponent<CCDrivenController>()->Enabled());
    EXPECT_TRUE(world.look->Enabled());
}

} // namespace
} // namespace vh::test
