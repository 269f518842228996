/*
 * Checks how health, thirst, hunger and stamina react to hits, heals, landings and time, and how
 * the game screen shows it. A change is offered through ChangeHealth.Try; the vitals approve or
 * refuse it, scale it by the defence and then, for damage, by the resistance, and its listeners
 * see the delta before the resistance. VitalsWorld records those deltas on a player without
 * physics, DamageScreen adds a HUD to it, and the tests that need real falls use PlayerWorld
 * instead.
 */
#include "PlayerWorld.h"
#include "core/EntityVitals.h"
#include "core/GenericVitals.h"
#include "core/HealthEventData.h"
#include "engine/render/Animator.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "items/ItemDatabaseCache.h"
#include "items/inventory/InventoryWorld.h"
#include "player/DamageGUI.h"
#include "player/ImageFader.h"
#include "player/PlayerStatsGUI.h"
#include "player/PlayerVitals.h"
#include "player/PlayerVitalsGUI.h"

#include <gtest/gtest.h>

namespace vh::test
{
namespace
{

// The player's vitals on a player with an inventory (equipment "Head", "Torso", "Legs") and no physics.
class VitalsWorld : public InventoryWorld
{
public:
    // The given fields are spliced into the PlayerVitals object right after its type, so a
    // non-empty string must begin with a comma.
    explicit VitalsWorld(const std::string& vitalsFields = "")
    {
        RegisterPlayerComponents();
        AddPlayer("", R"(, {"type": "PlayerVitals")" + vitalsFields + "}");
        vitals = playerObject->GetComponent<PlayerVitals>();
        // Runs only for approved changes, so an empty list means that nothing got through. The
        // recorded delta has the defence taken off but not the resistance, and can be more than
        // the health really lost.
        player->ChangeHealth.AddListener([this](const HealthEventData& d) { approved.push_back(d.Delta); });
    }

    // Returns whether the change was approved. A change made this way has no hit point, which the
    // damage marker depends on.
    bool Change(float delta) { return player->ChangeHealth.Try(HealthEventData(delta)); }

    PlayerVitals* vitals = nullptr;
    std::vector<float> approved;
};

TEST(PlayerVitals, DefenceTakesItsShareOfEveryChangeAndResistanceOnlyOfDamage)
{
    struct Case
    {
        const char* what;
        int defense;
        float health, delta;
        bool approved;
        // The two differ by the resistance of 0.1. A hit of 10 at defence 20 is seen as 10 × 0.8 =
        // 8 and costs 8 × 0.9 = 7.2, leaving 92.8. A heal of 10 is also seen as 8 but arrives
        // whole: 50 + 8 = 58.
        float healthAfter, seenDelta;
    };
    const Case cases[] = {
        // 20 % in floating point: an integer share of 100 would leave the hit whole (9 lost, not 7.2).
        {"a hit of 10 at defence 20", 20, 100, -10, true, 92.8f, -8.f},
        {"a heal of 10 at defence 20", 20, 50, 10, true, 58.f, 8.f},
        {"a hit of 10 without defence", 0, 100, -10, true, 91.f, -10.f},
        {"a heal at full health", 0, 100, 10, false, 100.f, 0.f},
        {"a heal when dead", 0, 0, 10, false, 0.f, 0.f},
        {"a hit when dead", 0, 0, -10, false, 0.f, 0.f},
        {"a hit beyond what is left", 0, 5, -50, true, 0.f, -50.f},
    };
    for (const Case& c : cases)
    {
        // A fresh world for each case, so the list of approved deltas starts empty and no health
        // or defence carries over.
        VitalsWorld world;
        world.player->Defense.Set(c.defense);
        world.player->Health.Set(c.health);
        EXPECT_EQ(world.Change(c.delta), c.approved) << c.what;
        EXPECT_NEAR(world.player->Health.Get(), c.healthAfter, 1e-4f) << c.what;
        if (c.approved)
        {
            ASSERT_EQ(world.approved.size(), 1u) << c.what;
            EXPECT_NEAR(world.approved[0], c.seenDelta, 1e-4f) << c.what << ": what the listeners see";
        }
        else
            EXPECT_TRUE(world.approved.empty()) << c.what;
    }
}

TEST(PlayerVitals, NoChangeIsApprovedWhileThePlayerRespawns)
{
    VitalsWorld world;
    // Halfway, so neither refusal can be due to full health or to death; only the respawn is left
    // to explain them.
    world.player->Health.Set(50.f);
    world.player->Respawning.Set(true);
    EXPECT_FALSE(world.Change(-10.f));
    EXPECT_FALSE(world.Change(100.f));
    EXPECT_FLOAT_EQ(world.player->Health.Get(), 50.f);
}

TEST(PlayerVitals, DefenceIsTheSumOfTheWornPieces)
{
    VitalsWorld world;
    world.Equipment(0).SetItem(world.Make("Helmet"));
    EXPECT_EQ(world.player->Defense.Get(), 5);
    world.Equipment(1).SetItem(world.Make("Chestplate"));
    EXPECT_EQ(world.player->Defense.Get(), 5) << "a piece without Defense adds nothing";
    // Taking the helmet off must lower the sum again, from 5 to 0, with the chestplate still worn.
    world.Equipment(0).SetItem(nullptr);
    EXPECT_EQ(world.player->Defense.Get(), 0);
}

TEST(PlayerVitals, ThirstAtZeroHurtsAtOnceAndThenAfterEachPeriod)
{
    VitalsWorld world(R"(, "m_ThirstDepletion": {"m_DepletionRate": 0}, "m_HungerDepletion": {"m_DepletionRate": 0})");
    world.Advance(3.5f);
    world.player->Thirst.Set(0.f);
    // A single frame is enough: the first hit does not wait for a period of its own.
    world.Step();
    ASSERT_EQ(world.approved.size(), 1u) << "at once";
    EXPECT_NEAR(world.approved[0], -3.f, 1e-5f);
    EXPECT_NEAR(world.player->Health.Get(), 100.f - 2.7f, 1e-4f) << "3 less the resistance";
    // Just short of the 3 s period, so still one hit; the 0.2 s after it bring the total to 3.1 s
    // and the second.
    world.Advance(2.9f);
    EXPECT_EQ(world.approved.size(), 1u);
    world.Advance(0.2f);
    EXPECT_EQ(world.approved.size(), 2u) << "slightly more than 3 seconds later";
    world.Advance(3.1f);
    EXPECT_EQ(world.approved.size(), 3u);
    world.player->Thirst.Set(50.f);
    world.Advance(6.f);
    EXPECT_EQ(world.approved.size(), 3u) << "only while it stays at 0";
}

TEST(PlayerVitals, ThirstAndHungerFallAtTheirRatesAndStopAtZero)
{
    // In 10 s thirst loses 2 × 10 = 20 and hunger 0.5 × 10 = 5. Thirst then needs another 40 s to
    // run out, so the 60 s below leave it about 20 s at the bottom, where it must stay at exactly
    // 0.
    VitalsWorld world(
        R"(, "m_ThirstDepletion": {"m_DepletionRate": 2}, "m_HungerDepletion": {"m_DepletionRate": 0.5})");
    world.Advance(10.f);
    EXPECT_NEAR(world.player->Thirst.Get(), 80.f, 0.1f);
    EXPECT_NEAR(world.player->Hunger.Get(), 95.f, 0.1f);
    world.Advance(60.f);
    EXPECT_EQ(world.player->Thirst.Get(), 0.f);
}

TEST(PlayerVitals, HealthIsNotRaisedByRestAlone)
{
    // With both rates at 0 nothing takes health away either, so any movement from 40 would have to
    // be regeneration.
    VitalsWorld world(R"(, "m_ThirstDepletion": {"m_DepletionRate": 0}, "m_HungerDepletion": {"m_DepletionRate": 0})");
    world.player->Health.Set(40.f);
    world.Advance(30.f);
    EXPECT_FLOAT_EQ(world.player->Health.Get(), 40.f);
}

TEST(PlayerVitals, RunningNeedsStaminaAndWakingUpHealsFully)
{
    VitalsWorld world;
    world.player->Stamina.Set(0.f);
    EXPECT_FALSE(world.player->Run.TryStart());
    world.player->Stamina.Set(100.f);
    EXPECT_TRUE(world.player->Run.TryStart());

    world.player->Health.Set(30.f);
    // Forced, so no condition for falling asleep gets in the way; the healing comes when the sleep
    // stops.
    world.player->Sleep.ForceStart();
    world.player->Sleep.ForceStop();
    EXPECT_FLOAT_EQ(world.player->Health.Get(), 100.f);
    // Switched off between two sleeps on the same player, so the setting must be read at each
    // waking and not just once at the start.
    world.vitals->m_SleepRestoresHealth = false;
    world.player->Health.Set(30.f);
    world.player->Sleep.ForceStart();
    world.player->Sleep.ForceStop();
    EXPECT_FLOAT_EQ(world.player->Health.Get(), 30.f);
}

// A creature's generic vitals come back after the pause; the layers with landing damage never regenerate.
TEST(GenericVitals, RegeneratesAfterThePauseButTheWalkingLayerDoesNot)
{
    for (const char* type : {"GenericVitals", "EntityVitals"})
    {
        TestWorld world;
        RegisterCoreComponents();
        engine::GameObject* creature = world.Build(std::string(R"({"name": "Boar", "components": [
            {"type": "AIEventHandler"}, {"type": ")") +
                                                   type + R"("}]})");
        ASSERT_TRUE(creature) << type;
        auto* entity = creature->GetComponent<EntityEventHandler>();
        // One frame for the components to start, so that the vitals are there to answer the
        // change.
        world.Step();
        ASSERT_TRUE(entity->ChangeHealth.Try(HealthEventData(-50.f))) << type;
        // The resistance of 0.1 turns the 50 into 45, hence 100 - 45 = 55.
        EXPECT_FLOAT_EQ(entity->Health.Get(), 55.f) << type;
        world.Advance(1.5f);
        EXPECT_FLOAT_EQ(entity->Health.Get(), 55.f) << type << ": within the pause";
        // Now 3.5 s after the hit. The pause is over for GenericVitals, which must have gained
        // more than 5, while EntityVitals still stands at 55.
        world.Advance(2.f);
        if (std::string(type) == "GenericVitals")
            EXPECT_GT(entity->Health.Get(), 60.f) << type;
        else
            EXPECT_FLOAT_EQ(entity->Health.Get(), 55.f) << type;
    }
}

// A loss plays the hit on the entity's animator at its share of m_GetHitMax; a gain plays nothing.
TEST(EntityVitals, ALossPlaysTheHitAtItsShareOfTheFullStrengthLoss)
{
    TestWorld world;
    RegisterCoreComponents();
    engine::RegisterRenderComponents();
    engine::GameObject* creature = world.Build(R"({"name": "Walker", "components": [
        {"type": "AIEventHandler"}, {"type": "Animator"},
        {"type": "EntityVitals", "m_Animator": "Walker", "m_GetHitMax": 40}]})");
    ASSERT_TRUE(creature);
    auto* entity = creature->GetComponent<EntityEventHandler>();
    auto* animator = creature->GetComponent<engine::Animator>();
    world.Step();
    ASSERT_TRUE(entity->ChangeHealth.Try(HealthEventData(-10.f)));
    // 10 × 0.9 = 9 health lost, and 9 / 40 = 0.225 of the full strength: the share is of the real
    // loss, not of the delta offered.
    EXPECT_NEAR(animator->GetFloat("Get Hit Amount"), 9.f / 40.f, 1e-5f) << "10 less its 0.1 resistance";
    EXPECT_TRUE(animator->GetBool("Get Hit"));
    // Both traces of the hit are wiped, so whatever the heal played would show. Health is at 91,
    // so the heal of 5 is approved and not refused as one at full health would be.
    animator->ResetTrigger("Get Hit");
    animator->SetFloat("Get Hit Amount", 0.f);
    ASSERT_TRUE(entity->ChangeHealth.Try(HealthEventData(5.f)));
    EXPECT_FALSE(animator->GetBool("Get Hit"));
    EXPECT_EQ(animator->GetFloat("Get Hit Amount"), 0.f);
}

// Landing, on the Part's default values (m_MinFallSpeed 4).
TEST(EntityVitals, ALandingHurtsFromTheMinimumSpeedAndABounceDoesNotHurtTwice)
{
    VitalsWorld world;
    world.player->Land.Send(3.9f);
    EXPECT_TRUE(world.approved.empty());
    // Longer than the time in which a second landing is ignored, so it does not matter whether the
    // harmless landing counted as a first one.
    world.Advance(1.1f);
    world.player->Land.Send(4.5f);
    ASSERT_EQ(world.approved.size(), 1u);
    EXPECT_NEAR(world.approved[0], -15.f, 1e-4f) << "4.5 ÷ 15 × 50";
    EXPECT_NEAR(world.player->Health.Get(), 100.f - 13.5f, 1e-4f);
    world.Advance(0.5f);
    // Fast enough to cost 10 / 15 × 50 ≈ 33 by itself; only its closeness to the landing before
    // keeps it free.
    world.player->Land.Send(10.f);
    EXPECT_EQ(world.approved.size(), 1u) << "0.5 s later";
    world.Advance(1.1f);
    world.player->Land.Send(30.f);
    ASSERT_EQ(world.approved.size(), 2u);
    // 30 / 15 × 50 = 100. After the resistance that is 90, more than the 86.5 left, so the health
    // stops at 0.
    EXPECT_NEAR(world.approved[1], -100.f, 1e-4f);
    EXPECT_EQ(world.player->Health.Get(), 0.f);
}

TEST(PlayerVitals, TheWaterBreaksAFallOntoItsFloor)
{
    VitalsWorld world;
    // Sets the swimming state directly, as this world has no water and no physics.
    world.player->Swim.ForceStart();
    world.player->Land.Send(14.f);
    EXPECT_TRUE(world.approved.empty());
    world.player->Swim.ForceStop();
    world.Advance(1.1f);
    // The same speed again, on land and outside the time in which a repeated landing is ignored:
    // the hit now shows that it was the water that spared the player.
    world.player->Land.Send(14.f);
    EXPECT_EQ(world.approved.size(), 1u);
}

TEST(EntityVitals, FallingOutOfTheWorldComesBackAtTheMapsPointWithoutFallDamage)
{
    PlayerWorld world;
    // The top of this box is at 9.5 + 0.5 = 10, half a metre under the point of return. From that
    // height at a gravity of 20 the player would land at about √(2·20·0.5) ≈ 4.5, above the
    // minimum of 4, so the zero loss below means this landing is spared.
    world.Box("Landing", {50.f, 9.5f, 50.f}, {10.f, 1.f, 10.f});
    ASSERT_TRUE(
        world.AddPlayer({0.f, -199.f, 0.f}, true,
                        R"(, {"type": "PlayerVitals", "m_MinFallSpeed": 4, "m_OutOfWorldPosition": [50, 10.5, 50]})"));
    // Sums every approved change, heals as well as losses; the health is checked beside it for
    // that reason.
    float lost = 0.f;
    world.player->ChangeHealth.AddListener([&](const HealthEventData& d) { lost += d.Delta; });
    world.Advance(1.f);
    EXPECT_NEAR(world.Feet().x, 50.f, 0.01f);
    EXPECT_NEAR(world.Feet().z, 50.f, 0.01f);
    EXPECT_NEAR(world.Feet().y, 10.f, 0.2f) << "standing on the landing";
    EXPECT_EQ(lost, 0.f);
    EXPECT_EQ(world.player->Health.Get(), 100.f);
}

// The authored player lands from a jump at about 6 units a second: its m_MinFallSpeed keeps that free.
TEST(EntityVitals, TheAuthoredPlayerJumpsOnFlatGroundForFree)
{
    PlayerWorld world;
    engine::RegisterUiComponents();
    engine::RegisterRenderComponents();
    ItemDatabaseCache::Install();
    world.Ground();
    ASSERT_TRUE(world.Build(R"({"name": "GameController", "components": [{"type": "GameController"}]})"));
    engine::GameObject* player =
        world.Build(R"({"name": "FPSController", "template": "Player", "position": [0, 0.1, 0]})");
    ASSERT_TRUE(player);
    auto* hub = player->GetComponent<PlayerEventHandler>();
    float fastest = 0.f;
    hub->Land.AddListener([&](float speed) { fastest = std::max(fastest, speed); });
    // Lets the player drop the last 0.1 m and stand before the first jump.
    world.Advance(1.f);
    for (int jump = 0; jump < 3; ++jump)
    {
        ASSERT_TRUE(hub->Jump.TryStart()) << jump;
        // Long enough to land again: the next TryStart is asserted, and a player still in the air
        // could not pass it.
        world.Advance(1.2f);
    }
    // Without this lower bound the next check would also pass if no landing had ever been
    // reported, since fastest starts at 0.
    EXPECT_GT(fastest, 5.f) << "the landings were measured";
    EXPECT_LT(fastest, player->GetComponent<PlayerVitals>()->m_MinFallSpeed);
    EXPECT_EQ(hub->Health.Get(), 100.f);
}

// The game screen's side: bars, defence text, blood and the marker, on a small screen of their own.
class DamageScreen : public VitalsWorld
{
public:
    // Thirst and hunger are stopped because their hits at 0 would flash the blood in the middle of
    // a test.
    DamageScreen()
        : VitalsWorld(R"(, "m_ThirstDepletion": {"m_DepletionRate": 0}, "m_HungerDepletion": {"m_DepletionRate": 0})")
    {
        engine::GameObject* hud = Build(R"({"name": "HUD", "components": [
            {"type": "RectTransform", "m_AnchorMin": [0, 0], "m_AnchorMax": [1, 1], "m_SizeDelta": [0, 0]},
            {"type": "DamageGUI", "m_BloodScreenFader": "Blood", "BloodScreen": "Blood", "m_IndicatorRT": "Marker",
             "m_IndicatorFader": "Marker", "Indicator": "Marker"},
            {"type": "PlayerVitalsGUI", "m_HealthBar": "Health", "m_ThirstBar": "Thirst", "m_HungerBar": "Hunger"},
            {"type": "PlayerStatsGUI", "m_DefenseText": "Defense"}],
          "children": [
            {"name": "Blood", "components": [{"type": "Image", "m_Color": "#FF0000"}, {"type": "ImageFader"}]},
            {"name": "Marker", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "ImageFader"}]},
            {"name": "Health", "components": [{"type": "Image", "m_FillMethod": 1}]},
            {"name": "Thirst", "components": [{"type": "Image", "m_FillMethod": 1}]},
            {"name": "Hunger", "components": [{"type": "Image", "m_FillMethod": 1}]},
            {"name": "Defense", "components": [{"type": "Text"}]}]})",
                                        canvasObject);
        // Kept as pointers because the blood and the marker are switched off and on during the
        // tests, and would have to be searched for among inactive objects.
        damage = hud->GetComponent<DamageGUI>();
        blood = GetScene().Find("Blood");
        marker = GetScene().Find("Marker");
        Step();
    }
    engine::Vector2 MarkerAt() const { return marker->GetComponent<engine::RectTransform>()->m_AnchoredPosition; }
    DamageGUI* damage = nullptr;
    engine::GameObject* blood = nullptr;
    engine::GameObject* marker = nullptr;
};

TEST(DamageGUI, AHitWithoutAPointFlashesTheBloodButShowsNoMarker)
{
    DamageScreen world;
    EXPECT_FALSE(world.blood->ActiveSelf());
    world.Change(-5.f);
    world.Step(3);
    EXPECT_TRUE(world.blood->ActiveSelf());
    // A loss of 5 out of 100 would give an alpha of only 0.05, so the minimum of 0.4 takes over.
    EXPECT_NEAR(world.blood->GetComponent<ImageFader>()->Alpha(), 0.4f, 1e-4f) << "never less than m_MinAlpha";
    EXPECT_FALSE(world.marker->ActiveSelf());
    world.Advance(3.f);
    EXPECT_FALSE(world.blood->ActiveSelf()) << "once faded";
    // The hit left 100 - 4.5 = 95.5, so this heal is approved; the blood stays dark because it is
    // a gain, not because the change was refused.
    world.Change(60.f);
    world.Step(3);
    EXPECT_FALSE(world.blood->ActiveSelf()) << "a heal flashes nothing";
}

TEST(DamageGUI, TheMarkerStandsOnTheSideTheHitCameFrom)
{
    struct Case
    {
        const char* side;
        engine::Vector3 from;
        float x, y; // the sign of the marker's offset from the centre (y grows downwards)
    };
    // The player stands at the origin looking along +Z.
    for (const Case c : {Case{"right", {5, 0, 0}, 1, 0}, Case{"left", {-5, 0, 0}, -1, 0},
                         Case{"ahead", {0, 0, 5}, 0, -1}, Case{"behind", {0, 0, -5}, 0, 1}})
    {
        DamageScreen world;
        world.player->LookDirection.Set({0.f, 0.f, 1.f});
        // The third argument is the point the hit came from. With the player at the origin looking
        // along +Z, a point at x = 5 lies to the right and must put the marker at
        // +m_IndicatorDistance on x and 0 on y.
        world.player->ChangeHealth.Try(HealthEventData(-70.f, nullptr, c.from, {0.f, 0.f, 0.f}));
        world.Step(2);
        ASSERT_TRUE(world.marker->ActiveSelf()) << c.side;
        const engine::Vector2 at = world.MarkerAt();
        EXPECT_NEAR(at.x, c.x * world.damage->m_IndicatorDistance, 0.01f) << c.side;
        EXPECT_NEAR(at.y, c.y * world.damage->m_IndicatorDistance, 0.01f) << c.side;
        // 70 / 100 = 0.7, above the minimum. It follows the delta the listeners see, not the 63
        // lost after the resistance.
        EXPECT_NEAR(world.blood->GetComponent<ImageFader>()->Alpha(), 0.7f, 1e-4f) << c.side << ": a bigger hit";
    }
}

TEST(PlayerVitalsGUI, TheBarsAndTheDefenceTextFollowTheValues)
{
    DamageScreen world;
    world.player->Health.Set(35.f);
    // Beyond the full 100, to see that the bar stops at 1 instead of showing 1.5.
    world.player->Thirst.Set(150.f);
    world.player->Defense.Set(20);
    auto fill = [&](const char* bar) {
        return world.GetScene().Find(bar)->GetComponent<engine::Image>()->FillAmount();
    };
    // No frame has run since the values were set, so the bars and the text must follow each change
    // at once.
    EXPECT_FLOAT_EQ(fill("Health"), 0.35f);
    EXPECT_FLOAT_EQ(fill("Thirst"), 1.f);
    EXPECT_FLOAT_EQ(fill("Hunger"), 1.f);
    EXPECT_EQ(world.GetScene().Find("Defense")->GetComponent<engine::Text>()->GetText(), "20%");
}

} // namespace
} // namespace vh::test
