/*
 * Drives a player through a pool and checks what swimming does to the movement values, the screen,
 * the oxygen and the stored settings, and what a bottle in the hands offers beside that water.
 * SwimWorld lays out the scene and a live player; the tests teleport that player, run frames, and
 * read the results from the swimming component, the mover and the scene's objects. BottleWorld
 * adds an equipped item and a ray cast from the camera. Water, oxygen and prompts are followed
 * over frames, so each teleport needs a Step or Advance before its effects are read.
 */
#include "PlayerWorld.h"
#include "core/HealthEventData.h"
#include "core/MessageFeed.h"
#include "engine/core/Layers.h"
#include "engine/render/ColorGrading.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "items/SavableItem.h"
#include "player/FPWater.h"
#include "player/KR_Swim.h"
#include "player/PlayerVitals.h"
#include "player/Water.h"

#include <functional>
#include <gtest/gtest.h>

namespace vh::test
{
namespace
{

// Keeps the text of each message in order of arrival, ignores the other two arguments and reports
// success, so a test can compare the whole list at once.
class FeedRecorder : public MessageFeed
{
public:
    std::vector<std::string> lines;
    bool PushMessage(std::string_view message, const engine::Color&, float) override
    {
        lines.emplace_back(message);
        return true;
    }
};

// Flat ground at y = 0 with a pool beside it: water from x = 10 to 40 whose surface is at y = 0 and whose
// floor lies 100 m down (a "Swim" trigger over a pit) but for a ledge a metre under the surface at its far
// end, the sea's kind (not drinkable) unless asked. The player
// swims (sounds named, so the oxygen rules run), with bars and controls to show and hide, and the render
// settings' fog.
class SwimWorld : public PlayerWorld
{
public:
    // The order matters: the component types are registered before any JSON names them, and the
    // controls, looks and pool are built before the player, whose KR_Swim refers to them by path.
    // The closing 0.3 s lets the player settle on the ground before a test touches it.
    explicit SwimWorld(bool drinkable = false, const std::function<void()>& beforePlayer = {})
    {
        engine::RegisterUiComponents();
        engine::RegisterRenderComponents();
        engine::ComponentRegistry::Instance().Register<FeedRecorder>("FeedRecorder");
        Box("Ground", {-40.f, -0.5f, 0.f}, {100.f, 1.f, 100.f});
        Box("Pit floor", {25.f, -100.5f, 0.f}, {30.f, 1.f, 100.f});
        // A ledge to stand on at the far end, a metre under the surface.
        Box("Ledge", {38.f, -1.5f, 0.f}, {4.f, 1.f, 100.f});
        Build(R"({"name": "RenderSettings", "components": [{"type": "RenderSettings", "m_FogDensity": 0.004}]})");
        Build(R"({"name": "Feed", "components": [{"type": "FeedRecorder"}]})");
        Build(R"({"name": "Controls", "children": [{"name": "Normal"}, {"name": "WaterUp", "active": false},
            {"name": "Hotbar"}, {"name": "Oxygen", "active": false, "components": [{"type": "Image"}]}]})");
        // The two looks for the camera. Under has exposure -1, while Up keeps the default, so the
        // tests can tell which one is in force by reading -1 or 0 from the camera's own
        // ColorGrading.
        Build(
            R"({"name": "Deep", "children": [{"name": "Under", "components": [{"type": "ColorGrading", "m_Exposure": -1},
            {"type": "PostProcessing", "m_Vignette": 0.9}]}, {"name": "Up", "components": [{"type": "ColorGrading"},
            {"type": "PostProcessing", "m_Vignette": 0.3}]}]})");
        // The trigger's centre lies 50 m down and it is 100 m high, so its top is at -50 + 50 = 0,
        // the surface, and its bottom at -100, level with the top of the pit floor (-100.5 + 0.5).
        pool = Build(std::string(R"({"name": "Pool", "layer": "Swim", "position": [25, 0, 0], "components": [
            {"type": "BoxCollider", "m_IsTrigger": true, "m_Center": [0, -50, 0], "m_Size": [30, 100, 100]},
            {"type": "Water", "isDrinkable": )") +
                     (drinkable ? "true" : "false") + "}]}");
        // A stored "InWater" has to be written here, because the player picks it up when it
        // starts; after the constructor it would be too late.
        if (beforePlayer)
            beforePlayer();
        // Thirst and hunger stand still, so the losses counted under water can come only from the
        // lack of oxygen.
        AddPlayer({0.f, 0.f, 0.f}, true,
                  R"(, {"type": "PlayerVitals", "m_ThirstDepletion": {"m_DepletionRate": 0},
              "m_HungerDepletion": {"m_DepletionRate": 0}},
            {"type": "KR_Swim", "m_Camera": "FPCamera", "EnterWater": "swim_loop", "SwimmingUnderWater": "underwater_loop",
             "Hotbar": "/Controls/Hotbar", "NormalControls": "/Controls/Normal", "WaterControls": "/Controls/WaterUp",
             "OxygenBar": "/Controls/Oxygen", "OxygenBarFill": "/Controls/Oxygen", "UnderWater": "/Deep/Under",
             "UpWater": "/Deep/Up"})");
        camera->GetGameObject().AddComponent<engine::ColorGrading>();
        camera->GetGameObject().AddComponent<engine::PostProcessing>();
        swim = playerObject->GetComponent<KR_Swim>();
        Advance(0.3f);
    }
    // Searches inactive objects too, since the tests also ask about hidden ones, and reads the
    // object's own flag, whatever its parents' state. The name must belong to an object in the
    // scene.
    bool Shown(const char* name) { return GetScene().Find(name, true)->ActiveSelf(); }
    float Fog() { return engine::RenderSettings::Current()->m_FogDensity; }

    engine::GameObject* pool = nullptr;
    KR_Swim* swim = nullptr;
};

TEST(Swimming, TheWaterSwitchesToTheSwimmingValuesAndLeavingGivesBackThoseOfBefore)
{
    SwimWorld world;
    // Not the design's walking values: leaving must not put 25 in place of the controller's own 20.
    world.mover_->m_Gravity = 20.f;
    world.mover_->m_ForwardSpeed = 4.5f;
    // Two metres above the surface: at gravity 20 the fall takes about √(2·2/20) ≈ 0.45 s, just
    // inside the half second that follows.
    world.mover_->Teleport({25.f, 2.f, 0.f});
    world.Advance(0.5f);
    ASSERT_TRUE(world.swim->inWater);
    EXPECT_TRUE(world.player->Swim.Active());
    EXPECT_EQ(world.mover_->m_Gravity, 3.f);
    EXPECT_EQ(world.mover_->m_Acceleration, 1.f);
    EXPECT_EQ(world.mover_->m_ForwardSpeed, 2.f);
    EXPECT_FALSE(world.Shown("Hotbar"));
    EXPECT_FALSE(world.Shown("Normal"));
    EXPECT_TRUE(world.Shown("WaterUp"));
    EXPECT_FLOAT_EQ(SettingsStore::Get().GetFloat("InWater"), 0.f);
    // The stored surface height is itself 0, so the key's presence is checked apart from its
    // value.
    EXPECT_TRUE(SettingsStore::Get().HasKey("InWater"));

    // Out onto the ground: the feet rise above the surface.
    world.mover_->Teleport({-2.f, 0.3f, 0.f});
    world.Advance(0.5f);
    EXPECT_FALSE(world.swim->inWater);
    EXPECT_FALSE(world.player->Swim.Active());
    EXPECT_EQ(world.mover_->m_Gravity, 20.f);
    EXPECT_EQ(world.mover_->m_ForwardSpeed, 4.5f);
    // The test never set the acceleration, so 5 is the controller's own value, saved on entering
    // and put back with the other two.
    EXPECT_EQ(world.mover_->m_Acceleration, 5.f);
    EXPECT_TRUE(world.Shown("Hotbar"));
    EXPECT_FALSE(world.Shown("WaterUp"));
    EXPECT_FALSE(SettingsStore::Get().HasKey("InWater"));
}

// A second water entered while swimming must not be taken for the walking values.
TEST(Swimming, ASecondWaterWhileSwimmingKeepsTheWalkingValues)
{
    SwimWorld world;
    // This smaller trigger covers x = 23 to 27 inside the pool. The first teleport, to x = 20,
    // enters only the pool; the second, to x = 25, is inside both. Had the second entry saved the
    // values then in force, leaving would give back gravity 3 and acceleration 1.
    world.Build(R"({"name": "Inner", "layer": "Swim", "position": [25, 0, 0], "components": [
        {"type": "BoxCollider", "m_IsTrigger": true, "m_Center": [0, -5, 0], "m_Size": [4, 10, 4]}]})");
    world.mover_->Teleport({20.f, -3.f, 0.f});
    world.Advance(0.3f);
    ASSERT_TRUE(world.swim->inWater);
    world.mover_->Teleport({25.f, -1.f, 0.f});
    world.Advance(0.3f);
    world.mover_->Teleport({-2.f, 0.3f, 0.f});
    world.Advance(0.5f);
    EXPECT_FALSE(world.swim->inWater);
    EXPECT_EQ(world.mover_->m_Gravity, 20.f);
    EXPECT_EQ(world.mover_->m_Acceleration, 5.f);
}

// Deep water is no fall: the stick steers at the swimming speed, and a dive slows to the light gravity's
// pull.
TEST(Swimming, InDeepWaterTheStickSteersAndADiveSlows)
{
    SwimWorld world;
    world.mover_->Teleport({25.f, 8.f, 0.f});
    // Stops on the first frame in the water, so the speed read next is still that of the fall; the
    // light gravity would soon wear it down. The count keeps a failed entry from looping forever.
    for (int i = 0; i < 120 && !world.swim->inWater; ++i)
        world.Step();
    ASSERT_TRUE(world.swim->inWater);
    const float dive = world.player->Velocity.Get().y;
    EXPECT_LT(dive, -8.f) << "a fall from 8 m";
    world.Advance(4.f);
    EXPECT_NEAR(world.player->Velocity.Get().y, -3.f, 0.35f) << "slowed to the light gravity's pace";
    // Six seconds at 2 m/s cover about 12 m, so z > 5 leaves room for the slow start. The 100 m
    // pit is deep enough that the floor is not reached during the whole test.
    world.Walk(0.f, 1.f, 6.f);
    EXPECT_NEAR(world.Speed(), 2.f, 0.1f) << "forward at the swimming speed";
    EXPECT_GT(world.Feet().z, 5.f);
    // Six seconds at 1.5 m/s take x from 25 to at most about 34, past the checked 30 and still
    // short of the pool's edge at 40.
    world.Walk(1.f, 0.f, 6.f);
    EXPECT_NEAR(world.Speed(), 1.5f, 0.1f) << "and sideways: it steers";
    EXPECT_GT(world.Feet().x, 30.f);
    EXPECT_NEAR(world.player->Velocity.Get().y, -3.f, 0.35f) << "and never faster";
}

TEST(Swimming, UnderWaterTheOxygenLastsTwentySecondsAndThenEveryFrameHurts)
{
    SwimWorld world;
    world.mover_->Teleport({25.f, -6.f, 0.f});
    int hits = 0;
    // Counts losses only, so a heal cannot pass for a hit.
    world.player->ChangeHealth.AddListener([&](const HealthEventData& d) {
        if (d.Delta < 0.f)
            ++hits;
    });
    world.Advance(1.f);
    ASSERT_TRUE(world.swim->IsUnderWater());
    EXPECT_TRUE(world.Shown("Oxygen"));
    EXPECT_FLOAT_EQ(world.Fog(), 0.03f);
    EXPECT_FLOAT_EQ(world.camera->GetGameObject().GetComponent<engine::ColorGrading>()->m_Exposure, -1.f);
    // Oxygen falls by 5 a second: 95 after the first second, about 2.5 after 19.5 s, and 0 from 20
    // s on.
    EXPECT_NEAR(world.swim->Oxygen, 95.f, 0.2f);
    world.Advance(18.5f);
    EXPECT_GT(world.swim->Oxygen, 0.f);
    EXPECT_EQ(hits, 0);
    world.Advance(1.f);
    EXPECT_EQ(world.swim->Oxygen, 0.f);
    // The oxygen ran out partway through the last second, so some hits have already landed; only
    // those of the next 30 frames are compared.
    const int before = hits;
    world.Step(30);
    EXPECT_EQ(hits - before, 30) << "a hit of 0.1 every frame";
}

TEST(Swimming, TheUpButtonLiftsTheSwimmerAndTheOxygenComesBackAFrameAtATime)
{
    SwimWorld world;
    world.mover_->Teleport({25.f, -6.f, 0.f});
    world.Advance(2.f);
    ASSERT_LT(world.swim->Oxygen, 100.f);
    // Held down until the head is out, with a limit of 600 frames, and then released so that it
    // does not lift the player off the ledge below.
    world.Input().SetButton("WaterUp", true);
    for (int i = 0; i < 600 && world.swim->IsUnderWater(); ++i)
        world.Step();
    world.Input().SetButton("WaterUp", false);
    ASSERT_FALSE(world.swim->IsUnderWater()) << "the button lifts the swimmer";
    EXPECT_FLOAT_EQ(world.Fog(), 0.004f);
    EXPECT_FLOAT_EQ(world.camera->GetGameObject().GetComponent<engine::ColorGrading>()->m_Exposure, 0.f);

    // Standing on the ledge, head above the water.
    world.mover_->Teleport({38.f, -1.f, 0.f});
    // The feet are at -1 on the ledge and the surface is at 0, so the player is still in the water
    // while the head is out: the one state in which swimming goes on and oxygen comes back.
    world.Step(2);
    ASSERT_TRUE(world.swim->inWater);
    ASSERT_FALSE(world.swim->IsUnderWater());
    const float surfaced = world.swim->Oxygen;
    world.Step();
    EXPECT_NEAR(world.swim->Oxygen - surfaced, 0.1f, 1e-3f);
    EXPECT_TRUE(world.Shown("Oxygen"));
    // At 95, for example, this is 5 / 0.1 = 50 frames; the two extra ones make up for the cast
    // rounding down.
    world.Step(static_cast<int>((100.f - world.swim->Oxygen) / 0.1f) + 2);
    EXPECT_EQ(world.swim->Oxygen, 100.f);
    EXPECT_FALSE(world.Shown("Oxygen")) << "hidden once full";
}

TEST(Swimming, ARestartInTheWaterSwimsAgainAtTheStoredSurface)
{
    // The player starts at the origin, outside the pool, so the swimming can come only from the
    // stored key. Its 1.5 also differs from the pool's surface of 0, which shows where the height
    // was taken from.
    SwimWorld world(false, [] { SettingsStore::Get().SetFloat("InWater", 1.5f); });
    EXPECT_TRUE(world.swim->inWater);
    EXPECT_TRUE(world.player->Swim.Active());
    EXPECT_FLOAT_EQ(world.swim->m_WaterSurfacePosition, 1.5f);
    EXPECT_TRUE(world.Shown("WaterUp"));
    EXPECT_FALSE(world.Shown("Normal"));

    SwimWorld other(false, [] { SettingsStore::Get().SetString("InWater", "deep"); });
    EXPECT_FALSE(other.swim->inWater);
    EXPECT_TRUE(other.ExpectLogged("KR_Swim: the stored \"InWater\" is no water height; the player starts on land"));
    EXPECT_FALSE(SettingsStore::Get().HasKey("InWater")) << "refused once, not again at every start";
}

TEST(Swimming, TheRespawnTakesThePlayerOutOfTheWaterWithTheOxygenAsItWas)
{
    SwimWorld world;
    world.mover_->Teleport({25.f, -6.f, 0.f});
    world.Advance(3.f);
    const float oxygen = world.swim->Oxygen;
    // No frame runs between here and the last check, so the results are those of WaterOff and
    // SetDead alone, though the player is still inside the pool's trigger. WaterOff leaves the
    // oxygen and its bar as they are; SetDead refills it and hides the bar.
    world.swim->WaterOff();
    EXPECT_FALSE(world.swim->inWater);
    EXPECT_EQ(world.swim->Oxygen, oxygen);
    EXPECT_TRUE(world.Shown("Oxygen"));
    EXPECT_FLOAT_EQ(world.Fog(), 0.004f) << "out of the water, the air's fog";
    world.swim->SetDead(true);
    EXPECT_FALSE(world.Shown("Oxygen"));
    EXPECT_EQ(world.swim->Oxygen, 100.f);
}

// The bottle in the player's hands: its prompts by what the centre of the screen looks at.
class BottleWorld : public SwimWorld
{
public:
    // The item is equipped and the prompts exist before the bottle is switched on; it is built
    // inactive for that reason, so it finds both ready when it starts.
    explicit BottleWorld(bool drinkable, bool refill = true) : SwimWorld(drinkable)
    {
        bottleData = std::make_unique<ItemData>();
        ItemData& data = *bottleData;
        data.m_Name = "Refillable Bottle";
        data.m_PropertyValues.emplace_back("Can Consume", ItemProperty::Type::None);
        for (const char* name : {"Consume Amount", "Container Amount", "Container Capacity"})
        {
            ItemProperty::Value value(name, ItemProperty::Type::Float);
            // The arguments are the current and the default value: the container holds 0.3 of a
            // capacity of 0.5, which leaves something to refill.
            value.m_Float = ItemProperty::Float(name == std::string("Container Amount") ? 0.3f : 0.5f, 0.5f);
            data.m_PropertyValues.push_back(std::move(value));
        }
        if (refill)
            data.m_PropertyValues.emplace_back("Refill", ItemProperty::Type::None);
        player->EquippedItem.Set(SavableItem::Create(*bottleData, 1));
        Build(
            R"({"name": "Prompts", "children": [{"name": "Refill", "active": false, "components": [{"type": "Text"}]},
            {"name": "Not", "active": false, "components": [{"type": "Text"}]}]})");
        engine::GameObject* bottle = Build(R"({"name": "Bottle", "active": false, "components": [{"type": "FPWater",
            "m_WorldCamera": "/FPSController/FPCamera", "m_LayerMask": ["Default", "Swim"], "m_RefillMessage": "/Prompts/Refill", "m_NotMessage": "/Prompts/Not"}]})",
                                           &camera->GetGameObject());
        water = bottle->GetComponent<FPWater>();
        bottle->SetActive(true);
        // One metre from the water's edge at x = 10, looking towards it and 40° down. The ray
        // meets ground level h / tan 40° ahead for an eye at height h, so any eye higher than
        // about 0.84 m looks past the edge into the water.
        mover_->Teleport({9.f, 0.f, 0.f});
        look->SetLook(90.f, 40.f);
        Step(3);
    }
    std::unique_ptr<ItemData> bottleData;
    FPWater* water = nullptr;
};

TEST(BottleRefill, DrinkableWaterWithinReachOffersTheRefillAndTheSeaSaysItIsNotDrinkable)
{
    {
        BottleWorld world(true);
        EXPECT_TRUE(world.Shown("Refill")) << "the ray hits the water's trigger, not the player's own capsule";
        EXPECT_FALSE(world.Shown("Not"));
        EXPECT_EQ(world.GetScene().Find("Refill")->GetComponent<engine::Text>()->GetText(), "REFILL THE BOTTLE");
        // Turned round, the same downward look lands on the ground behind, which is in the ray's
        // mask but carries no water.
        world.look->SetLook(-90.f, 40.f);
        world.Step(2);
        EXPECT_FALSE(world.Shown("Refill")) << "the ground is no water";
        world.water->GetGameObject().SetActive(false);
        EXPECT_FALSE(world.Shown("Not"));
    }
    {
        BottleWorld world(false);
        EXPECT_FALSE(world.Shown("Refill"));
        EXPECT_TRUE(world.Shown("Not"));
    }
    {
        // Without the "Refill" property neither prompt appears, even over drinkable water.
        BottleWorld world(true, false);
        EXPECT_FALSE(world.Shown("Refill")) << "a bottle that does not refill";
        EXPECT_FALSE(world.Shown("Not"));
    }
}

TEST(BottleRefill, RefillingFillsToHalfALitreAndSaysSo)
{
    BottleWorld world(true);
    FeedRecorder* feed = world.GetScene().Find("Feed")->GetComponent<FeedRecorder>();
    world.water->Refill();
    const ItemProperty::Value* amount = world.player->EquippedItem.Get()->GetPropertyValue("Container Amount");
    EXPECT_FLOAT_EQ(amount->m_Float.Current(), 0.5f);
    EXPECT_FLOAT_EQ(amount->m_Float.Default(), 0.5f);
    // Already at 0.5 of 0.5, so this second call changes nothing and only reports it.
    world.water->Refill();
    // The whole list is compared, so each call must push exactly one message, identical to the
    // letter, colour tags included.
    EXPECT_EQ(feed->lines,
              (std::vector<std::string>{"<color=red>Refillable Bottle</color> is <color=yellow>refilledl</color>",
                                        "<color=red>Refillable Bottle</color> is <color=yellow>already full</color>"}));
}

// The authored bottle's ray sees the water's triggers and the ground, never the player's own capsule (it
// starts inside it).
TEST(BottleRefill, TheAuthoredBottleLooksPastThePlayer)
{
    SwimWorld world;
    engine::GameObject* authored =
        world.Build(R"({"name": "Authored", "template": "Player", "position": [0, 0, -30]})");
    ASSERT_TRUE(authored);
    const FPWater* water = authored->GetComponentInChildren<FPWater>(true);
    ASSERT_TRUE(water);
    // A mask holds one bit per layer, so a nonzero result means the ray can hit that layer and
    // zero means it passes through.
    EXPECT_TRUE(water->m_LayerMask & engine::Layers::Bit(engine::Layers::NameToLayer("Swim")));
    EXPECT_FALSE(water->m_LayerMask & engine::Layers::Bit(engine::Layers::NameToLayer("Player")));
}

} // namespace
} // namespace vh::test
