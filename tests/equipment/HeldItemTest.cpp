/*
 * Checks drawing, aiming, striking and firing with held objects, from the hotbar slot to the
 * damage done and the wear on the item. Each test builds an EquipmentWorld, draws an item with
 * Hold, tries an action such as AttackOnce or Aim on the player, and steps the engine until the
 * delay in question has passed. The manager decides whether an attack may start, and the drawn
 * weapon decides what it does. Several timing tests repeat at late clock times, because rounding
 * grows with the clock and can cost a frame.
 */
#include "EquipmentWorld.h"
#include "core/GameController.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "world/MineableObject.h"

#include <cmath>
#include <gtest/gtest.h>

namespace vh::test
{
namespace
{

// Each test of object and state adds 0 or 1. An empty reference counts as 0 and is not followed.
int ShownObjects(const FPManager& manager)
{
    int shown = 0;
    for (const engine::Ref<FPObject>& object : manager.m_Objects)
        shown += object && object->GetGameObject().ActiveSelf();
    return shown;
}

TEST(FPManager, AQuickRunOverThreeSlotsEndsWithTheThirdDrawnAndNeverShowsTwo)
{
    EquipmentWorld world;
    const char* names[] = {"Metal Hatchet", "Club", "Pistol"};
    for (std::size_t slot = 0; slot < 3; ++slot)
        world.HotbarSlot(slot).SetItem(SavableItem::Create(world.Data(names[slot])));
    world.hotbar->TrySelectSlot(0);
    // One second is longer than the 0.7 s draw, so the run starts with the hatchet fully in hand.
    world.Advance(1.f);
    ASSERT_EQ(world.manager->m_EquippedObject.Get(), world.Held<FPObject>("Hatchet"));
    int most = 0;
    for (int slot : {1, 2})
    {
        world.hotbar->TrySelectSlot(slot);
        // Three frames are 0.05 s, far less than a draw, so the third slot is chosen while the
        // change to the second is still going on.
        for (int frame = 0; frame < 3; ++frame)
        {
            world.Step();
            // The peak is taken after each step, so an overlap of a single frame would still raise
            // it to 2.
            most = std::max(most, ShownObjects(*world.manager));
        }
    }
    for (int frame = 0; frame < 60; ++frame)
    {
        world.Step();
        most = std::max(most, ShownObjects(*world.manager));
    }
    EXPECT_EQ(most, 1);
    EXPECT_EQ(world.manager->m_EquippedObject.Get(), world.Held<FPObject>("Pistol"));
    EXPECT_TRUE(world.Held<FPObject>("Pistol")->IsEnabled);
    EXPECT_FALSE(world.Held<FPObject>("Club")->GetGameObject().ActiveSelf());
    EXPECT_EQ(world.player->EquippedItem.Get()->Name(), "Pistol");
}

TEST(FPManager, AnItemWithoutAHeldObjectShowsNothingAndTheCameraKeepsItsFieldOfView)
{
    EquipmentWorld world;
    world.Hold("Log");
    EXPECT_EQ(world.manager->m_EquippedObject.Get(), nullptr);
    EXPECT_EQ(ShownObjects(*world.manager), 0);
    EXPECT_FLOAT_EQ(world.manager->WorldFOV(), world.manager->WorldNormalFOV());
    EXPECT_FALSE(world.player->AttackOnce.Try());
    // The plan goes into slot 1, so this is a change away from an item that showed nothing.
    world.Hold("Building Plan", 1);
    EXPECT_EQ(world.manager->WorldFOV(), 45.f) << "the object's own m_TargetFOV";
    EXPECT_FALSE(world.player->AttackOnce.Try()) << "a plan is no weapon";
}

TEST(FPManager, RefusesAttacksWhileDrawingRunningNearALadderOrWithTheInventoryOpen)
{
    struct Case
    {
        const char* what;
        std::function<void(EquipmentWorld&)> set;
        bool approved;
    };
    // Each entry changes one condition of a drawn, ready pistol. The first changes nothing and
    // proves that the refusals come from the condition and not from the setup.
    const Case cases[] = {
        {"ready", [](EquipmentWorld&) {}, true},
        {"running", [](EquipmentWorld& w) { w.player->Run.ForceStart(); }, false},
        {"near a ladder", [](EquipmentWorld& w) { w.player->NearLadders.emplace_back(w.Create("Ladder")); }, false},
        {"inventory open", [](EquipmentWorld& w) { w.inventory->State.Set(ET::InventoryState::Normal); }, false},
        {"close to an object, a weapon that may not be used there",
         [](EquipmentWorld& w) {
             w.Held<FPWeaponBase>("Pistol")->m_UseWhileNearObjects = false;
             w.player->IsCloseToAnObject.Set(true);
         },
         false},
        {"close to an object, a weapon that may", [](EquipmentWorld& w) { w.player->IsCloseToAnObject.Set(true); },
         true},
    };
    // A fresh world for each case keeps a forced state, such as running, from reaching the next
    // one.
    for (const Case& c : cases)
    {
        EquipmentWorld world;
        world.Hold("Free Gun");
        // Allowed here for every case; the entry that tests the refusal turns it off again in its
        // own setup.
        world.Held<FPWeaponBase>("Pistol")->m_UseWhileNearObjects = true;
        world.Hold("Pistol", 1);
        c.set(world);
        EXPECT_EQ(world.player->AttackOnce.Try(), c.approved) << c.what;
    }
}

// 0.7 s at 1/60 s frames is 42 frames; a clock that rounds may see 41.9999 of them.
TEST(FPManager, TheDrawTimeEndsAtItsFrameAtAnyClock)
{
    // Near 10000 a 32-bit float can only tell times about 0.001 s apart, so a clock kept that
    // coarsely would show up in these counts.
    for (double start : {0.0, 123.456, 10000.1})
    {
        EquipmentWorld world(start);
        world.Hold("Free Gun", 0, false);
        const double drawn = world.Held<FPObject>("Free Gun")->LastDrawTime;
        int frames = 0;
        // An attack is tried before each step, so `frames` is the number of steps the draw held it
        // back. The limit of 100 ends the loop if the weapon never becomes ready.
        while (!world.player->AttackOnce.Try() && frames < 100)
        {
            world.Step();
            ++frames;
        }
        EXPECT_NEAR(engine::Time::NowPrecise() - drawn, 0.7, 1e-3) << "start " << start;
        EXPECT_EQ(frames, 42) << "start " << start;
    }
}

TEST(FPManager, AttacksAreRefusedWhileTheWeaponIsPutAway)
{
    EquipmentWorld world;
    world.Hold("Free Gun");
    world.HotbarSlot(1).SetItem(SavableItem::Create(world.Data("Club")));
    world.hotbar->TrySelectSlot(1);
    world.Step();
    // Makes sure the gun is still on its way out; otherwise the refusals below could have another
    // cause.
    ASSERT_TRUE(world.manager->m_WaitingToDisable);
    EXPECT_FALSE(world.player->AttackOnce.Try());
    EXPECT_FALSE(world.player->AttackContinuously.Try());
}

TEST(FPManager, AimingNeedsADrawnObjectAndMovesTheHeldFieldOfViewForFirearms)
{
    EquipmentWorld world;
    world.Hold("Pistol", 0, false);
    EXPECT_FALSE(world.player->Aim.TryStart()) << "within the draw time";
    world.Advance(1.f);
    ASSERT_TRUE(world.player->Aim.TryStart());
    EXPECT_FLOAT_EQ(world.player->MovementSpeedFactor.Get(), 0.6f);
    // Half a second at 30 degrees a second takes 15 off 75. One frame moves the view by 0.5
    // degrees, so the tolerance of 0.6 allows for one frame either way.
    world.Advance(0.5f);
    EXPECT_NEAR(world.manager->HeldFOV(), 75.f - 15.f, 0.6f) << "30 degrees a second";
    // A further second could take 30 degrees more, but only 15 are left before the view stops at
    // 45.
    world.Advance(1.f);
    EXPECT_FLOAT_EQ(world.manager->HeldFOV(), 45.f);
    world.player->Aim.ForceStop();
    EXPECT_FLOAT_EQ(world.player->MovementSpeedFactor.Get(), 1.f);
    // The way back is 30 degrees as well and takes one second; the extra 0.1 s makes sure it has
    // ended.
    world.Advance(1.1f);
    EXPECT_FLOAT_EQ(world.manager->HeldFOV(), 75.f);

    world.Held<FPWeaponBase>("Pistol")->m_UseWhileNearObjects = false;
    ASSERT_TRUE(world.player->Aim.TryStart());
    // The aim has already begun here, so this checks that the new state ends it and not just that
    // a new aim is refused.
    world.player->IsCloseToAnObject.Set(true);
    EXPECT_FALSE(world.player->Aim.Active()) << "coming close to an object stops the aim";
    world.player->Run.ForceStart();
    EXPECT_FALSE(world.player->Aim.TryStart());
}

TEST(FPManager, SleepsEndRedrawsTheHeldObject)
{
    EquipmentWorld world;
    world.Hold("Free Gun");
    world.player->Sleep.ForceStart();
    world.player->Sleep.ForceStop();
    EXPECT_FALSE(world.player->AttackOnce.Try()) << "the draw time starts anew";
    // 0.75 s is just past the 0.7 s draw, which is counted from the end of the sleep.
    world.Advance(0.75f);
    EXPECT_TRUE(world.player->AttackOnce.Try());
}

TEST(FPManager, ReloadIsTheShownWeaponsAnswer)
{
    EquipmentWorld world;
    EXPECT_FALSE(world.player->Reload.Try(0, false)) << "empty hands";
    world.Hold("Club");
    EXPECT_FALSE(world.player->Reload.Try(0, false)) << "a melee weapon does not reload";
}

// ----- melee -----

TEST(FPMelee, ASwingHitsOnlyWithinReachAndTheHitComesAfterItsDelay)
{
    // The two distances lie on either side of the club's reach of 0.5. The dummy's own place 2
    // units away plays no part, since the swing uses the distance given to Aim.
    for (float distance : {0.4f, 0.6f})
    {
        EquipmentWorld world;
        engine::GameObject* part = nullptr;
        AIEventHandler* dummy = world.Dummy(2.f, 1.f, &part);
        world.Hold("Club");
        auto* club = world.Held<FPMelee>("Club");
        std::vector<bool> swings;
        int hits = 0, misses = 0;
        // This event comes when the swing starts and already tells whether a target is in reach;
        // m_Hit and m_Miss follow after the delay.
        club->m_MeleeAttack.AddListener([&](bool hit) { swings.push_back(hit); });
        club->m_Hit.AddListener([&] { ++hits; });
        club->m_Miss.AddListener([&] { ++misses; });
        world.Aim(part, distance);
        ASSERT_TRUE(world.player->AttackOnce.Try());
        EXPECT_EQ(swings, std::vector<bool>{distance < 0.5f});
        EXPECT_FLOAT_EQ(dummy->Health.Get(), 100.f) << "not before the swing's hit moment";
        world.Advance(club->m_HitDelay + 0.05f);
        EXPECT_FLOAT_EQ(dummy->Health.Get(), distance < 0.5f ? 85.f : 100.f) << "at " << distance;
        // One swing ends in a hit or a miss, never in both or neither.
        EXPECT_EQ(hits + misses, 1);
        EXPECT_EQ(hits, distance < 0.5f ? 1 : 0);
    }
}

TEST(FPMelee, AHitBoxDoublesAFifteenPointHit)
{
    EquipmentWorld world;
    engine::GameObject* part = nullptr;
    // The multiplier of 2 turns the club's -15 into -30, which leaves 70. The manager's record is
    // taken before that, so it still says -15.
    AIEventHandler* dummy = world.Dummy(2.f, 2.f, &part);
    world.Hold("Club");
    world.Aim(part, 0.3f);
    ASSERT_TRUE(world.player->AttackOnce.Try());
    world.Advance(0.5f);
    EXPECT_FLOAT_EQ(dummy->Health.Get(), 70.f);
    ASSERT_EQ(world.manager->DamageRecords().size(), 1u);
    EXPECT_EQ(world.manager->DamageRecords().back().delta, -15.f) << "the request, before the multiplier";
}

// 0.85 s at 1/60 s frames is 51 frames; a held button swings every 51st frame.
TEST(FPMelee, AHeldButtonSwingsEveryTimeBetweenAttacks)
{
    for (double start : {0.0, 10000.3})
    {
        EquipmentWorld world(start);
        world.Hold("Club");
        int swings = 0;
        world.Held<FPMelee>("Club")->m_Attack.AddListener([&] { ++swings; });
        // 510 frames hold swings at frames 0, 51, 102 and so on up to 459, which makes ten. The
        // next would fall on frame 510, just after the loop; a wait one frame too long also gives
        // ten here, but one frame too short gives eleven.
        for (int frame = 0; frame < 51 * 10; ++frame)
        {
            world.player->AttackContinuously.Try();
            world.Step();
        }
        EXPECT_EQ(swings, 10) << "start " << start;
    }
}

TEST(FPMelee, PuttingTheWeaponAwayCancelsThePendingHit)
{
    EquipmentWorld world;
    engine::GameObject* part = nullptr;
    AIEventHandler* dummy = world.Dummy(2.f, 1.f, &part);
    world.Hold("Club");
    world.Aim(part, 0.3f);
    ASSERT_TRUE(world.player->AttackOnce.Try());
    // The item is taken from the hands right after the swing starts, before its hit moment, so the
    // blow must never land.
    world.player->ChangeEquippedItem.Try(nullptr, false);
    world.Advance(1.f);
    EXPECT_FLOAT_EQ(dummy->Health.Get(), 100.f);
}

// "Durability" 2.5 wears to 1.5, 0.5 and then below 0, where it breaks: the slot and the hands are emptied.
TEST(FPMelee, WearsTheItemsOwnDurabilityAndBreaksAtZeroOrBelow)
{
    EquipmentWorld world;
    engine::GameObject* part = nullptr;
    world.Dummy(2.f, 1.f, &part);
    // The shared pointer keeps the club alive after it breaks and leaves the slot, so its last
    // durability can still be read.
    const std::shared_ptr<SavableItem> club = world.Hold("Club");
    std::vector<float> seen;
    for (int swing = 0; swing < 3; ++swing)
    {
        world.Aim(part, 0.3f);
        ASSERT_TRUE(world.player->AttackOnce.Try()) << "swing " << swing;
        // 0.9 s is longer than the 0.85 s between swings, so the next press is accepted.
        world.Advance(0.9f);
        seen.push_back(Durability(*club));
    }
    // These values are exact in binary, so the vectors can be compared without a tolerance.
    EXPECT_EQ(seen, (std::vector<float>{1.5f, 0.5f, -0.5f}));
    EXPECT_FALSE(world.HotbarSlot(0).HasItem());
    EXPECT_EQ(world.player->EquippedItem.Get(), nullptr);
    // The slot and the equipped item are already empty; the object on screen is checked one step
    // later.
    world.Step();
    EXPECT_EQ(ShownObjects(*world.manager), 0);
}

TEST(FPTool, AHitOnAResourceOfItsPurposeHarvestsIt)
{
    EquipmentWorld world;
    // The spawn chance of 1 and equal minimum and maximum take chance out of the loot: 2 logs,
    // doubled at efficiency 1, make 4. Zero resistance lets the whole 15 points through, from 100
    // to 85.
    engine::GameObject* tree = world.Build(R"({"name": "Tree", "layer": "Resource", "components": [
        {"type": "MineableObject", "m_RequiredToolPurpose": "CutWood", "m_Resistance": 0, "m_CurrentHealth": 100,
         "m_Loot": [{"m_ItemName": "Log", "m_SpawnChance": 1, "m_MinAmount": 2, "m_MaxAmount": 2}]}]})");
    ASSERT_TRUE(tree);
    const std::shared_ptr<SavableItem> hatchet = world.Hold("Metal Hatchet");
    world.Aim(tree, 1.f);
    ASSERT_TRUE(world.player->AttackOnce.Try());
    world.Advance(0.5f);
    EXPECT_FLOAT_EQ(tree->GetComponent<MineableObject>()->Health(), 85.f);
    EXPECT_EQ(world.Count("Log"), 4) << "twice the amount, at efficiency 1";
    EXPECT_FLOAT_EQ(Durability(*hatchet), 199.f);
}

// ----- firearms -----

TEST(FPHitscan, AnEmptyPistolClicksAndThreeRoundsGiveThreeShots)
{
    EquipmentWorld world;
    AIEventHandler* dummy = world.Dummy(5.f);
    const std::shared_ptr<SavableItem> pistol = world.Hold("Pistol");
    auto* gun = world.Held<FPHitscan>("Pistol");
    int shots = 0;
    gun->m_Attack.AddListener([&] { ++shots; });
    // The fourth press finds no round left. It still counts as an accepted attack, but fires no
    // shot, does no damage and wears nothing.
    for (int press = 0; press < 4; ++press)
    {
        EXPECT_TRUE(world.player->AttackOnce.Try());
        // 0.25 s is longer than the 0.22 s between shots, so no press is refused for coming too
        // early.
        world.Advance(0.25f);
    }
    EXPECT_EQ(shots, 3);
    EXPECT_EQ(Ammo(*pistol), 0.f);
    EXPECT_NEAR(dummy->Health.Get(), 100.f - 3.f * 15.f, 1e-3f);
    EXPECT_FLOAT_EQ(Durability(*pistol), 297.f) << "only the shots wear it";
}

TEST(FPHitscan, AShotReadsTheItemsAmmunitionNotACopyTakenAtTheDraw)
{
    EquipmentWorld world;
    const std::shared_ptr<SavableItem> pistol = world.Hold("Pistol");
    // The pistol was drawn with 3 rounds and is given 12 afterwards. A shot must leave 11; a count
    // remembered from the draw would leave 2.
    pistol->GetPropertyValue("Ammo")->SetValue(ItemProperty::Type::Int, ItemProperty::Int(12, 12));
    ASSERT_TRUE(world.player->AttackOnce.Try());
    EXPECT_EQ(Ammo(*pistol), 11.f);
}

TEST(FPHitscan, SemiAutomaticFiresOncePerPressAtMostEvery022Seconds)
{
    EquipmentWorld world;
    world.Hold("Free Gun");
    int shots = 0;
    world.Held<FPHitscan>("Free Gun")->m_Attack.AddListener([&] { ++shots; });
    EXPECT_FALSE(world.player->AttackContinuously.Try()) << "holding the button fires nothing more";
    EXPECT_TRUE(world.player->AttackOnce.Try());
    // 0.2 s is still inside the 0.22 s wait. The next 0.03 s ends it, which also shows that a
    // refused press does not start the wait again.
    world.Advance(0.2f);
    EXPECT_FALSE(world.player->AttackOnce.Try());
    world.Advance(0.03f);
    EXPECT_TRUE(world.player->AttackOnce.Try());
    EXPECT_EQ(shots, 2);
}

// At 1/60 s frames a held 450-rounds-a-minute weapon fires every 8th frame: 450 shots a minute at any clock,
// and with a frame a hair shorter than 1/60 s (as a float step may be).
TEST(FPHitscan, FullyAutomaticFireKeepsItsCadenceAtAnyClock)
{
    // nextafter gives the closest smaller float, the least amount by which a frame can fall short.
    const float shortFrame = std::nextafter(TestWorld::kFrame, 0.f);
    for (const auto& [start, frameLength] :
         {std::pair{0.0, TestWorld::kFrame}, std::pair{0.37, TestWorld::kFrame}, std::pair{841.2, TestWorld::kFrame},
          std::pair{10000.0, TestWorld::kFrame}, std::pair{0.0, shortFrame}, std::pair{10000.0, shortFrame}})
    {
        EquipmentWorld world(start);
        const std::shared_ptr<SavableItem> rifle = world.Hold("Rifle");
        // Enough rounds and durability for the whole minute, so that only the cadence limits the
        // count.
        rifle->GetPropertyValue("Ammo")->SetValue(ItemProperty::Type::Int, ItemProperty::Int(100000, 12));
        rifle->GetPropertyValue("Durability")->SetValue(ItemProperty::Type::Float, ItemProperty::Float(1e6f, 300));
        int shots = 0;
        world.Held<FPHitscan>("Rifle")->m_Attack.AddListener([&] { ++shots; });
        // 3600 frames are one minute, and 3600 / 8 = 450 shots. If rounding made each shot wait
        // for a 9th frame, only 400 would be fired.
        for (int frame = 0; frame < 3600; ++frame)
        {
            world.player->AttackContinuously.Try();
            // Steps the engine directly because the frame length is part of the case.
            world.GetEngine().Step(frameLength);
        }
        EXPECT_EQ(shots, 450) << "start " << start << " frame " << frameLength;
    }
}

TEST(FPHitscan, ABurstFiresItsShotsAndStopsWhenPutAway)
{
    EquipmentWorld world;
    world.Hold("Burst Gun");
    auto* gun = world.Held<FPHitscan>("Burst Gun");
    EXPECT_NEAR(gun->m_MinTimeBetweenShots, 0.65, 1e-6);
    int shots = 0;
    gun->m_Attack.AddListener([&] { ++shots; });
    ASSERT_TRUE(world.player->AttackOnce.Try());
    // Half a second is enough for all three shots but still within the 0.65 s before the next
    // burst may start. With the 0.2 s below the total is 0.7 s, and a new press is accepted.
    world.Advance(0.5f);
    EXPECT_EQ(shots, 3);
    ASSERT_TRUE(world.player->AttackOnce.Try() == false) << "the pause after the burst";
    world.Advance(0.2f);
    ASSERT_TRUE(world.player->AttackOnce.Try());
    // The second burst has fired one shot by now, so the total stays at 3 + 1 = 4.
    world.player->ChangeEquippedItem.Try(nullptr, false);
    world.Advance(0.5f);
    EXPECT_EQ(shots, 4) << "the rest of the burst is not fired";
}

TEST(FPHitscan, DamageFollowsTheDistanceCurveAndABodyWithoutReceiverIsPushed)
{
    EquipmentWorld world;
    AIEventHandler* far = world.Dummy(75.f);
    world.Hold("Free Gun");
    auto* gun = world.Held<FPHitscan>("Free Gun");
    // Without spread the shot flies straight along the eye's view, so the distance to the body is
    // known.
    gun->m_NormalSpread = 0.f;
    // The curve falls from 1 at the muzzle to 0 at the full range of 150. At 74.5 it gives about
    // 0.503, so the hit takes roughly 7.55 points.
    gun->m_RayImpact.m_DistanceCurve = engine::AnimationCurve::Linear(0.f, 1.f, 1.f, 0.f);
    ASSERT_TRUE(world.player->AttackOnce.Try());
    // The body's face is half a unit nearer than its centre.
    EXPECT_NEAR(far->Health.Get(), 100.f - 15.f * (1.f - 74.5f / 150.f), 1e-3f);
    EXPECT_NEAR(world.manager->DamageRecords().back().distance, 74.5f, 0.02f) << "the collision margin";

    // The crate stands 3 units ahead, between the eye and the dummy, and takes the next shot. It
    // has no damage receiver, so the shot can only push its rigidbody.
    engine::GameObject* crate = world.Create("Crate");
    crate->GetTransform().SetPosition({0.f, 1.6f, 3.f});
    crate->AddComponent<engine::BoxCollider>();
    auto* body = crate->AddComponent<engine::Rigidbody>();
    body->m_UseGravity = false;
    world.Step();
    // Waits out the 0.22 s between shots before the second press.
    world.Advance(0.3f);
    ASSERT_TRUE(world.player->AttackOnce.Try());
    world.Step();
    EXPECT_GT(body->Velocity().z, 1.f);
}

TEST(FPHitscan, HalfTheDistanceAtCurveOneHalfTakesSevenAndAHalf)
{
    RayImpact impact;
    impact.m_DistanceCurve = engine::AnimationCurve::Linear(0.f, 1.f, 1.f, 0.f);
    // 75 of 150 is 0.5 on the curve, and half of 15 is 7.5. The next line asks for 300 of 150,
    // which is 2 and is held at the curve's end, where nothing is left.
    EXPECT_FLOAT_EQ(impact.GetDamageAtDistance(75.f, 150.f), 7.5f);
    EXPECT_FLOAT_EQ(impact.GetDamageAtDistance(300.f, 150.f), 0.f) << "clamped to the curve's end";
    EXPECT_FLOAT_EQ(impact.GetImpulseAtDistance(-5.f, 150.f), 15.f) << "and to its start";
}

TEST(FPHitscan, ShotsPublishTheGunshotForCreaturesToHear)
{
    EquipmentWorld world;
    world.Hold("Free Gun");
    int heard = 0;
    // The listener is added after the draw, so what it counts is the shot that follows.
    world.game->LastGunshot.AddChangeListener([&](const Gunshot&) { ++heard; });
    ASSERT_TRUE(world.player->AttackOnce.Try());
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(world.game->LastGunshot.Get().Shooter.Get(), world.player);
    EXPECT_NEAR(world.game->LastGunshot.Get().Time, engine::Time::NowPrecise(), 1e-9);
}

// 10,000 seeded rays lie within s·√2 of the centre and reach both sides of both axes, whatever the heading.
TEST(FPHitscan, TheSpreadFillsBothAxesAtAnyHeading)
{
    // A fixed seed gives the same rays on each run, so the limits below cannot fail by chance.
    engine::Random::Seed(7);
    const float spread = 2.f;
    // At a heading of 90 the view runs along the world's X axis, where offsets made on fixed world
    // axes would lose one of their two directions.
    for (const engine::Vector3 view : {engine::Vector3(0, 0, 0), engine::Vector3(0, 90, 0),
                                       engine::Vector3(-30, 225, 0), engine::Vector3(60, 300, 0)})
    {
        const engine::Quaternion rotation = engine::Math::Euler(view);
        const engine::Vector3 centre = rotation * engine::Math::Forward();
        const engine::Vector3 right = rotation * engine::Math::Right();
        const engine::Vector3 up = rotation * engine::Math::Up();
        float widest = 0.f, minX = 0.f, maxX = 0.f, minY = 0.f, maxY = 0.f;
        for (int i = 0; i < 10000; ++i)
        {
            const engine::Vector3 d = FPHitscan::SpreadDirection(rotation, spread);
            // Rounding can push the dot product slightly above 1, for which acos gives NaN, so it
            // is clamped first.
            widest = std::max(widest, glm::degrees(std::acos(std::clamp(glm::dot(d, centre), -1.f, 1.f))));
            // The dot product with a unit side axis is the sine of the angle off centre, so x and
            // y are signed degrees to the right and upwards.
            const float x = glm::degrees(std::asin(glm::dot(d, right)));
            const float y = glm::degrees(std::asin(glm::dot(d, up)));
            minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
        // Each axis may reach 2 degrees, so the furthest ray lies in a corner of the square, at 2
        // * 1.414 = 2.83 degrees.
        EXPECT_LE(widest, spread * std::sqrt(2.f) + 1e-3f);
        // The minima are negated so that all four edges can be held to the same limit of 1.8
        // degrees. A spread that missed one side or flattened one axis would fail here.
        for (float edge : {-minX, maxX, -minY, maxY})
            EXPECT_GT(edge, spread * 0.9f) << "heading " << view.y << " pitch " << view.x;
    }
}

} // namespace
} // namespace vh::test
