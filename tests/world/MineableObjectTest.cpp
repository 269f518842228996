/*
 * Tests rocks, ores and trees that are worn down by tool hits, from the first hit to their return
 * or removal. A hit with a fitting tool lowers the health, draws loot into the player's inventory
 * and shows a line in the feed; the hit that uses up the health also counts the resource and hides
 * or removes it. In these tests half of a hit's damage reaches the resource, and the efficiency
 * passed with it affects the yield, not the damage. Rocks return after two minutes unless
 * something occupies their place, while a tree leaves a trunk.
 */
#include "world/MineableObject.h"

#include "engine/core/Layers.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "persistence/SettingsStore.h"
#include "world/Fall.h"
#include "world/WorldTestWorld.h"

#include <gtest/gtest.h>
#include <set>

namespace vh::test
{
namespace
{

using engine::Vector3;

const std::vector<ToolPurpose> kPickaxe{ToolPurpose::BreakRocks};
const std::vector<ToolPurpose> kHatchet{ToolPurpose::CutWood};

// A resource of `kind` at (10, 0, 10): a rock's mesh and collider, or a tree's trunk box; `fields` are added
// to the MineableObject's (each starting with a comma).
std::string Resource(const std::string& kind, const std::string& fields = "",
                     const std::string& loot = R"([{"m_ItemName": "Stone", "m_SpawnChance": 1, "m_MinAmount": 2,
                                                    "m_MaxAmount": 5}])")
{
    // The kind is used as the object's name and as the component's own name field, which decides
    // the feed line and the counter. Exactly "Tree" gives a trunk box and needs CutWood; any other
    // kind becomes a stone that needs BreakRocks.
    const bool tree = kind == "Tree";
    return R"({"name": ")" + kind + R"(", "position": [10, 0, 10], "layer": "Resource", "components": [)" +
           (tree ? std::string(R"({"type": "BoxCollider", "m_Center": [0, 2, 0], "m_Size": [0.6, 4, 0.6]},)")
                 : std::string(R"({"type": "MeshRenderer", "m_Mesh": "Rock0"}, {"type": "MeshCollider"},)")) +
           R"({"type": ")" + (tree ? "MineableTree" : "MineableStone") + R"(", "name": ")" + kind +
           R"(", "m_RequiredToolPurpose": ")" + (tree ? "CutWood" : "BreakRocks") + R"(", "m_Loot": )" + loot + fields +
           "}]}";
}

class MineableObjectTest : public ::testing::Test
{
protected:
    // The fixture is built anew for each test, so inventory, feed and counters start fresh. The
    // player comes first because hits put their loot in the player's inventory.
    MineableObjectTest() { world.AddPlayer(); }

    // Returns null when the content was refused, otherwise the component after one step of the
    // scene.
    MineableObject* Make(const std::string& json)
    {
        engine::GameObject* go = world.Build(json);
        world.Step();
        return go ? go->GetComponent<MineableObject>() : nullptr;
    }

    WorldTestWorld world;
};

TEST_F(MineableObjectTest, FourHitsOfFiftyFellAHundredAtHalfResistanceWithLootOnEachHit)
{
    MineableObject* rock = Make(Resource("Stone"));
    ASSERT_TRUE(rock);
    int before = 0;
    for (int hit = 1; hit <= 4; ++hit)
    {
        EXPECT_FALSE(rock->IsDestroyed());
        // Of the 50 damage 25 gets through, so the fourth hit brings 100 to 0. Efficiency 0.5
        // makes the yield factor 1, which leaves the drawn 2 to 4 stones unchanged, and the last
        // hit yields as well.
        rock->OnToolHit(kPickaxe, 50.f, 0.5f);
        EXPECT_FLOAT_EQ(rock->Health(), 100.f - 25.f * hit);
        const int now = world.Count("Stone");
        EXPECT_GE(now - before, 2) << "hit " << hit;
        EXPECT_LE(now - before, 4) << "hit " << hit;
        before = now;
    }
    EXPECT_TRUE(rock->IsDestroyed());
    EXPECT_EQ(world.feed->lines.size(), 4u);
}

TEST_F(MineableObjectTest, TheWrongToolOrAnyHitOnADestroyedResourceDoesNothing)
{
    MineableObject* rock = Make(Resource("Stone"));
    rock->OnToolHit(kHatchet, 50.f, 1.f);
    rock->OnToolHit({}, 50.f, 1.f);
    EXPECT_FLOAT_EQ(rock->Health(), 100.f);
    EXPECT_EQ(world.Count("Stone"), 0);
    // The first matching purpose counts, wherever it comes.
    rock->OnToolHit({ToolPurpose::CutWood, ToolPurpose::BreakRocks}, 200.f, 1.f);
    // 200 is halved to 100, just enough to use up the whole health in one hit. The component still
    // exists afterwards and has to ignore further hits itself.
    ASSERT_TRUE(rock->IsDestroyed());
    const int gathered = world.Count("Stone");
    rock->OnToolHit(kPickaxe, 200.f, 1.f);
    EXPECT_EQ(world.Count("Stone"), gathered);
    EXPECT_EQ(world.feed->lines.size(), 1u);
}

TEST_F(MineableObjectTest, TwoToFiveYieldsFourSixOrEightAtEfficiencyOneAndTwoThreeOrFourAtHalf)
{
    for (const auto& [efficiency, expected] :
         {std::pair{1.f, std::set<int>{4, 6, 8}}, std::pair{0.5f, std::set<int>{2, 3, 4}}})
    {
        // The huge health keeps the rock standing through all 60 hits. With even odds, missing one
        // of the three amounts in 60 draws is practically impossible.
        MineableObject* rock = Make(Resource("Stone", R"(, "m_CurrentHealth": 1e9)"));
        std::set<int> seen;
        for (int hit = 0; hit < 60; ++hit)
        {
            const int before = world.Count("Stone");
            rock->OnToolHit(kPickaxe, 1.f, efficiency);
            seen.insert(world.Count("Stone") - before);
            // Emptied after each hit so that a full inventory never cuts a yield short.
            world.inventory->RemoveItems("Stone", 1000);
        }
        EXPECT_EQ(seen, expected) << "efficiency " << efficiency;
    }
}

TEST_F(MineableObjectTest, AZeroAmountAddsNothingAndShowsNoLine)
{
    // Without a minimum and maximum the amount is 0. The hit itself still counts: half of 10
    // brings the health to 95.
    MineableObject* rock = Make(Resource("Stone", "", R"([{"m_ItemName": "Stone", "m_SpawnChance": 1}])"));
    rock->OnToolHit(kPickaxe, 10.f, 1.f);
    EXPECT_EQ(world.Count("Stone"), 0);
    EXPECT_TRUE(world.feed->lines.empty());
    EXPECT_FLOAT_EQ(rock->Health(), 95.f);
}

TEST_F(MineableObjectTest, AStoneShowsItsLineButIsNotCountedAndARockIsCountedWithoutALine)
{
    MineableObject* stone = Make(Resource("Stone"));
    // Half of 500 is far more than the health, so one hit destroys it and both the line and the
    // counter can be checked.
    stone->OnToolHit(kPickaxe, 500.f, 0.5f);
    EXPECT_EQ(world.feed->lines.size(), 1u);
    EXPECT_EQ(world.menu->MinerCount, 0);

    MineableObject* rock = Make(Resource("Rock"));
    rock->OnToolHit(kPickaxe, 500.f, 0.5f);
    EXPECT_EQ(world.feed->lines.size(), 1u);
    EXPECT_GT(world.Count("Stone"), 0);
    EXPECT_EQ(world.menu->MinerCount, 1);
    // The new count is already in the save store, without a separate save call.
    EXPECT_EQ(world.save->GetInt("MinerCount"), 1);
}

TEST_F(MineableObjectTest, TheGatherLineNamesTheKindInTheLanguageInTheColoursGiven)
{
    struct Case
    {
        const char* kind;
        bool turkish;
        const char* word;
    };
    // Each colour channel is scaled to 0-255 and written in hex: 0.922 x 255 is about 235, or EB,
    // and 0.016 x 255 is about 4, or 04.
    for (const Case& c :
         {Case{"Stone", false, "Stone"}, Case{"Stone", true, "Taş"}, Case{"Sulfur Ore", false, "Sulfur Ore"},
          Case{"Sulfur Ore", true, "Sülfür Cevheri"}, Case{"Metal Ore", false, "Metal Ore"},
          Case{"Metal Ore", true, "Metal Cevheri"}, Case{"Tree", false, "Log"}, Case{"Tree", true, "Odun"}})
        EXPECT_EQ(MineableObject::GatherMessage(c.kind, c.turkish, {1.f, 0.922f, 0.016f, 1.f}, 7),
                  std::string("7 <color=#FFEB04>") + c.word + "</color>");
    // Kinds without a word of their own give no message. The match is case-sensitive, so "tree" is
    // as silent as an unknown name.
    for (const char* silent : {"Rock", "Unnamed", "tree"})
        EXPECT_EQ(MineableObject::GatherMessage(silent, false, engine::Color::White(), 3), "");

    // The language is set before the hit. The two colour fields do separate jobs: one is written
    // into the text around the item's name, the other colours the line as a whole.
    SettingsStore::Get().SetString("Language", "TURKISH");
    MineableObject* ore = Make(Resource("Metal Ore", R"(, "m_LootNameColor": "#102030", "m_MessageColor": "#808080")",
                                        R"([{"m_ItemName": "Metal Ore", "m_SpawnChance": 1, "m_MinAmount": 3,
                                            "m_MaxAmount": 3}])"));
    ore->OnToolHit(kPickaxe, 10.f, 0.5f);
    ASSERT_EQ(world.feed->lines.size(), 1u);
    const RecordingFeed::Line& line = world.feed->lines[0];
    EXPECT_EQ(line.text, "3 <color=#102030>Metal Cevheri</color>");
    EXPECT_EQ(line.color.ToHexRGB(), "#808080");
    EXPECT_FLOAT_EQ(line.height, 16.f);
}

TEST_F(MineableObjectTest, AFullInventoryTakesNothingShowsNothingAndTheHitStillCounts)
{
    // Helmets in all 24 slots leave no room and nothing for the stones to stack on. The yield is
    // dropped, while half of the 40 damage still brings the health to 80.
    for (int i = 0; i < 24; ++i)
        world.InventorySlot(static_cast<std::size_t>(i)).SetItem(world.Make("Helmet"));
    MineableObject* rock = Make(Resource("Stone"));
    rock->OnToolHit(kPickaxe, 40.f, 1.f);
    EXPECT_FLOAT_EQ(rock->Health(), 80.f);
    EXPECT_EQ(world.Count("Stone"), 0);
    EXPECT_TRUE(world.feed->lines.empty());
}

TEST_F(MineableObjectTest, AResourceWithoutLootCanStillBeDestroyed)
{
    MineableObject* rock = Make(Resource("Rock", "", "[]"));
    rock->OnToolHit(kPickaxe, 200.f, 1.f);
    EXPECT_TRUE(rock->IsDestroyed());
    EXPECT_EQ(world.menu->MinerCount, 1);
}

TEST_F(MineableObjectTest, ABrokenRockHidesAndComesBackAtFullHealthAfterTwoMinutes)
{
    // The m_CurrentHealth from the content is both the starting health and what the rock returns
    // with, here 80.
    MineableObject* rock = Make(Resource("Rock", R"(, "m_CurrentHealth": 80)"));
    auto* renderer = rock->GetGameObject().GetComponent<engine::MeshRenderer>();
    auto* collider = rock->GetGameObject().GetComponent<engine::MeshCollider>();
    ASSERT_TRUE(collider->Mesh()) << "the collider takes the drawn mesh";
    rock->OnToolHit(kPickaxe, 500.f, 1.f);
    // The rock is hidden by switching off its renderer and collider. The object itself has to
    // stay, as it runs the countdown to its return.
    EXPECT_FALSE(renderer->Enabled());
    EXPECT_FALSE(collider->Enabled());
    EXPECT_NEAR(rock->SecondsToRespawn(), 120.f, 0.1f);
    world.Advance(119.f);
    EXPECT_TRUE(rock->IsDestroyed());
    world.Advance(1.1f);
    EXPECT_FALSE(rock->IsDestroyed());
    EXPECT_TRUE(renderer->Enabled());
    EXPECT_TRUE(collider->Enabled());
    EXPECT_FLOAT_EQ(rock->Health(), 80.f);
    // Coming back does not touch the counter; the one destruction stays counted once.
    EXPECT_EQ(world.menu->MinerCount, 1);
}

TEST_F(MineableObjectTest, ARockWhosePlaceABuildingTookDoesNotComeBack)
{
    MineableObject* rock = Make(Resource("Rock", R"(, "layermask2": ["Building"])"));
    engine::Ref<engine::GameObject> object(&rock->GetGameObject());
    rock->OnToolHit(kPickaxe, 500.f, 1.f);
    world.Advance(60.f);
    // Placed while the rock is hidden, overlapping its spot. The place is checked when the two
    // minutes end, at 121 s here, and since layermask2 lists Building the rock is removed for
    // good.
    world.Building({10.5f, 0.5f, 10.f});
    world.Advance(61.f);
    EXPECT_FALSE(object);
}

TEST_F(MineableObjectTest, ARockComingBackOverThePlayerWaitsUntilThePlayerIsClear)
{
    MineableObject* rock = Make(Resource("Rock", R"(, "layermask2": ["Building"])"));
    rock->OnToolHit(kPickaxe, 500.f, 1.f);
    engine::GameObject* body = world.playerObject;
    // A player in the way delays the return where a building would end it, because players move
    // on.
    body->GetTransform().SetPosition({10.f, 0.5f, 10.f});
    body->AddComponent<engine::CharacterController>();
    world.Advance(125.f);
    EXPECT_TRUE(rock->IsDestroyed());
    // Five seconds past the two minutes the rock is still waiting and tries again at intervals of
    // at most a second, so the 1.1 s below are sure to include the next try.
    EXPECT_GT(rock->SecondsToRespawn(), 0.f);
    EXPECT_LE(rock->SecondsToRespawn(), 1.f);
    body->GetTransform().SetPosition({30.f, 0.5f, 30.f});
    world.Advance(1.1f);
    EXPECT_FALSE(rock->IsDestroyed());
    EXPECT_TRUE(rock->GetGameObject().GetComponent<engine::MeshRenderer>()->Enabled());
}

TEST_F(MineableObjectTest, AResourceStartingInABuildingIsRemovedAtOnce)
{
    world.Building({10.f, 0.5f, 10.f});
    // The building has to be in the scene before the resources start, since they check their place
    // at that point.
    world.Step();
    engine::Ref<engine::GameObject> blocked(world.Build(Resource("Rock", R"(, "layermask2": ["Building"])")));
    // Same place but no layermask2: without a layer to look for, the building is ignored and the
    // rock stays.
    engine::Ref<engine::GameObject> unmasked(world.Build(Resource("Rock")));
    world.Step(2);
    EXPECT_FALSE(blocked);
    EXPECT_TRUE(unmasked);
}

TEST_F(MineableObjectTest, AFelledTreeIsCountedOnceGoesAtOnceAndLeavesOneTrunkThatFollowsTheHittingPlayer)
{
    MineableObject* tree = Make(Resource("Tree", R"(, "m_DestroyedObject": "Tree Trunk",
        "m_DestroyedObjectOffset": [0, 0, 2])",
                                         R"([{"m_ItemName": "Log", "m_SpawnChance": 1, "m_MinAmount": 1,
                                             "m_MaxAmount": 4}])"));
    // A quarter turn about y makes the trunk's offset (0, 0, 2) point along x, so from (10, 0, 10)
    // it has to appear at x 12 and z 10.
    tree->GetTransform().SetRotation(engine::Math::Euler(0.f, 90.f, 0.f));
    engine::Ref<engine::GameObject> object(&tree->GetGameObject());
    int trunks = 0, destroyed = 0;
    tree->DestroyedObjectCreated.AddListener([&](engine::GameObject&) { ++trunks; });
    tree->Destroyed.AddListener([&] { ++destroyed; });
    // Each hit takes 7.5, so 13 hits leave 2.5 and the 14th fells the tree. The listeners above
    // count how often that is reported.
    for (int hit = 0; hit < 14; ++hit)
        tree->OnToolHit(kHatchet, 15.f, 0.5f);
    EXPECT_EQ(trunks, 1);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(world.menu->WoodCount, 1);
    EXPECT_EQ(world.save->GetInt("WoodCount"), 1);
    EXPECT_EQ(world.feed->lines.size(), 14u);
    // The collider is off at once, while the object itself lasts until the next step, so the tree
    // cannot block the new trunk in between.
    EXPECT_FALSE(tree->GetGameObject().GetComponent<engine::BoxCollider>()->Enabled());
    world.Step();
    EXPECT_FALSE(object);
    engine::GameObject* trunk = world.GetScene().Find("Tree Trunk(Clone)");
    ASSERT_TRUE(trunk);
    // The offset is turned into the tree's axes; the trunk stands unturned.
    EXPECT_NEAR(trunk->GetTransform().Position().x, 12.f, 1e-4f);
    EXPECT_NEAR(trunk->GetTransform().Position().z, 10.f, 1e-4f);
    // Nobody aimed at it first: the local player hits.
    EXPECT_EQ(trunk->GetComponent<Fall>()->Player.Get(), world.playerObject);
}

TEST_F(MineableObjectTest, ACopyOfADamagedRockIsWholeAndFindsItsOwnMesh)
{
    MineableObject* rock = Make(Resource("Stone", R"(, "m_CurrentHealth": 150)"));
    // Leaves the original at 130 of 150. The copy must start from the full value in the content
    // and not from the damaged one.
    rock->OnToolHit(kPickaxe, 40.f, 1.f);
    engine::GameObject* copy =
        engine::ContentLoader::Instantiate(rock->GetGameObject(), {30.f, 0.f, 30.f}, engine::Math::Identity());
    world.Step();
    MineableObject* twin = copy->GetComponent<MineableObject>();
    ASSERT_TRUE(twin);
    EXPECT_FLOAT_EQ(twin->Health(), 150.f);
    // A copied reference to the original's renderer would make the twin hide the wrong rock when
    // it breaks.
    EXPECT_EQ(twin->meshre.Get(), copy->GetComponent<engine::MeshRenderer>());
    twin->OnToolHit(kPickaxe, 400.f, 1.f);
    EXPECT_TRUE(twin->IsDestroyed());
    EXPECT_FALSE(rock->IsDestroyed());
}

TEST_F(MineableObjectTest, BadContentIsRefusedNamingTheField)
{
    struct Case
    {
        std::string fields;
        std::string loot;
        std::string problem;
    };
    const std::string stone = R"([{"m_ItemName": "Stone", "m_SpawnChance": 1}])";
    // A negative weight is refused even though the sum, -1 + 2, is positive. A missing
    // m_SpawnChance counts as 0, so the second table has nothing to draw. For layermask2 one wrong
    // layer is enough, even next to Building.
    for (const Case& c :
         {Case{"", R"([{"m_ItemName": "Stone", "m_SpawnChance": -1}, {"m_ItemName": "Log", "m_SpawnChance": 2}])",
               "field 'm_Loot': a weight is negative"},
          Case{"", R"([{"m_ItemName": "Stone", "m_SpawnChance": 0}, {"m_ItemName": "Log"}])",
               "field 'm_Loot': every weight is 0"},
          Case{"", R"([{"m_ItemName": "Stone", "m_SpawnChance": 1, "m_Chance": 2}])", "has no field 'm_Chance'"},
          Case{R"(, "layermask2": ["Terrain"])", stone, "field 'layermask2': only \"Building\""},
          Case{R"(, "layermask2": ["Building", "Resource"])", stone, "field 'layermask2': only \"Building\""},
          Case{R"(, "m_RequiredToolPurpose": "Dig")", stone, "field 'm_RequiredToolPurpose'"},
          Case{R"(, "m_DestroyedObject": "No Such Trunk")", stone, "field 'm_DestroyedObject'"}})
    {
        // Cleared for each case so that a message from an earlier one cannot satisfy the check.
        world.Log().Clear();
        EXPECT_FALSE(world.Build(Resource("Rock", c.fields, c.loot))) << c.problem;
        EXPECT_TRUE(world.LoggedPart(c.problem)) << c.problem;
    }
    EXPECT_TRUE(world.Build(Resource("Rock", "", "[]"))) << "an empty table is fine";
}

} // namespace
} // namespace vh::test
