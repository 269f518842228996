/*
 * Checks what building, repairing and upgrading a part cost, and what the player gets to read
 * about it. The fixture hands out items, places a wall through the builder and then looks at the
 * inventory count, the message feed and the save store. Messages pile up in the feed, so a test
 * clears it before the action it wants to check. The readout tests build on the same fixture and
 * add a text and a bar, which follow the targeted part or the creature behind a hit joint.
 */
#include "BuildingWorld.h"
#include "building/StabilityText.h"
#include "core/EntityEventHandler.h"
#include "core/RaycastData.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "persistence/SaveStore.h"
#include "persistence/SettingsStore.h"
#include "world/LootObjectJoint.h"

#include <gtest/gtest.h>

namespace vh::test
{
namespace
{

// Eye height is 1.6 above the ground, four units from the origin, where most of the walls here are
// placed.
const engine::Vector3 kEye{0.f, 1.6f, -4.f};
const engine::Color kRed{1.f, 0.f, 0.f, 1.f};
const engine::Color kGreen{0.f, 1.f, 0.f, 1.f};

class PartCostTest : public ::testing::Test
{
protected:
    // The player is added first because Give and Lines go through the inventory and the feed.
    PartCostTest() { world.AddPlayer(); }
    void Give(const std::string& item, int count) { world.inventoryContainer->TryAddItem(item, count); }
    std::vector<std::string> Lines() const { return world.FeedTexts(); }
    // A wall costs 4 logs, so a test gives at least that many before calling this. A denied
    // placement comes back as nullptr, which the callers assert on.
    CustomGenericPart* PlaceWall() { return world.Vitals(world.PlaceAt("Wall", kEye, {0.f, 0.f, 0.f})); }

    BuildingWorld world;
};

TEST_F(PartCostTest, PlacingAWallCostsItsLogsWithOneMessageEachAndCountsTheStorage)
{
    Give("Log", 10);
    CustomGenericPart* wall = PlaceWall();
    ASSERT_TRUE(wall);
    // 10 logs less the wall's 4.
    EXPECT_EQ(world.Count("Log"), 6);
    // An ASSERT, because the lines below read the first entry of the feed.
    ASSERT_EQ(Lines(), std::vector<std::string>{"-4 Log"});
    EXPECT_EQ(world.feed->lines[0].color, kRed);
    EXPECT_FLOAT_EQ(world.feed->lines[0].height, 16.f);
    EXPECT_EQ(SaveStore::Get().GetInt("StorageCount"), 1);
    // The resistance of the first look; the upgrade test sees it rise to 0.4 with the second.
    EXPECT_FLOAT_EQ(wall->Resistance(), 0.1f);
}

TEST_F(PartCostTest, ThePlacementCheckFindsTheInventoryItselfAndRefusesWhatCannotBePaid)
{
    world.builder->ChangeMode(platform::BuildMode::Placement);
    world.builder->SelectPrefab("Wall");
    world.Aim(kEye, {0.f, 0.f, 0.f});
    // Only the preview is examined and nothing is placed, so no logs are taken and the same ghost
    // can be asked again.
    CustomGenericPart* ghost = world.Vitals(world.builder->Preview());
    ASSERT_TRUE(ghost);
    // The ghost has no container until the check itself looks one up, and it keeps what it found.
    EXPECT_FALSE(ghost->Container);
    // 3 logs are one short of the price. The further log below makes exactly 4, which is enough.
    Give("Log", 3);
    EXPECT_FALSE(ghost->HasRequiredPlacementItems());
    EXPECT_TRUE(ghost->Container);
    EXPECT_EQ(Lines(), std::vector<std::string>{"You don't have the resources to build the part."});
    Give("Log", 1);
    EXPECT_TRUE(ghost->HasRequiredPlacementItems());
}

TEST_F(PartCostTest, WithoutAnInventoryThePlacementCheckFails)
{
    world.builder->ChangeMode(platform::BuildMode::Placement);
    world.builder->SelectPrefab("Wall");
    // The inventory is found by its collection name, so renaming it is enough to lose it. This
    // happens before Aim, so that the preview has no chance to find it under the old name.
    world.inventoryContainer->m_Name = "Elsewhere";
    world.Aim(kEye, {0.f, 0.f, 0.f});
    CustomGenericPart* ghost = world.Vitals(world.builder->Preview());
    ASSERT_TRUE(ghost);
    EXPECT_FALSE(ghost->HasRequiredPlacementItems());
    EXPECT_TRUE(world.LoggedPart("no \"Inventory\" collection to pay for 'Wall'"));
}

TEST_F(PartCostTest, AnEmptyListPlacesFreeAndTheSameItemTwiceIsCheckedLineByLineThenChargedTwice)
{
    world.builder->ChangeMode(platform::BuildMode::Placement);
    world.builder->SelectPrefab("Wall");
    world.Aim(kEye, {0.f, 0.f, 0.f});
    CustomGenericPart* ghost = world.Vitals(world.builder->Preview());
    ASSERT_TRUE(ghost);
    // An empty list asks for nothing, so the check passes although no logs have been given yet.
    ghost->AppearancesSettings[0].RequiredItemsAtPlacement.clear();
    EXPECT_TRUE(ghost->HasRequiredPlacementItems());
    Give("Log", 3);
    // Each line is compared with the 3 logs held on its own: 3 covers 3, and 3 covers 2. The sum
    // of 5 is not looked at, so the check passes.
    ghost->AppearancesSettings[0].RequiredItemsAtPlacement = {{"Log", 3}, {"Log", 2}};
    EXPECT_TRUE(ghost->HasRequiredPlacementItems());
    platform::BuildPart* placed = world.builder->PlacePrefab();
    ASSERT_TRUE(placed);
    CustomGenericPart* wall = world.Vitals(placed);
    // The placed wall is handed the same list itself, since the edit above was made on the ghost.
    wall->AppearancesSettings[0].RequiredItemsAtPlacement = {{"Log", 3}, {"Log", 2}};
    // Drops the message of the placement above, so that only the direct call below shows in the
    // feed.
    world.feed->lines.clear();
    wall->OnPlacedPart(*placed, nullptr);
    // The feed names the listed amounts, 3 and 2, although only 3 logs were ever given; the count
    // ends at 0.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"-3 Log", "-2 Log"}));
    EXPECT_EQ(world.Count("Log"), 0);
}

TEST_F(PartCostTest, OtherPartsPlacementsAndTheStoragesOwnAreNotCharged)
{
    Give("Log", 20);
    CustomGenericPart* first = PlaceWall();
    ASSERT_TRUE(first);
    world.feed->lines.clear();
    // While this is set, a placement counts as the storage bringing a part back: it is neither
    // charged nor added to the stored count. It must be switched off again, or later placements
    // would be free as well.
    world.manager->SetRestoring(true);
    platform::BuildPart* restored =
        world.manager->Place("Wall", {10.f, 0.f, 0.f}, engine::Quaternion(1, 0, 0, 0), engine::Vector3(1.f), nullptr);
    world.manager->SetRestoring(false);
    ASSERT_TRUE(restored);
    EXPECT_TRUE(Lines().empty());
    // Only the first wall was paid for: 20 - 4 = 16.
    EXPECT_EQ(world.Count("Log"), 16);
    EXPECT_EQ(SaveStore::Get().GetInt("StorageCount"), 1);
}

TEST_F(PartCostTest, ARepairAtFullHealthCostsTheSameAndSaysRepairedInGreen)
{
    Give("Log", 10);
    CustomGenericPart* wall = PlaceWall();
    ASSERT_TRUE(wall);
    world.feed->lines.clear();
    // The wall is still at 100, so this shows that the price does not depend on the damage.
    wall->RepairPartByAppearanceIndex(0);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"-2 Log", "Repaired."}));
    EXPECT_EQ(world.feed->lines[1].color, kGreen);
    // 10 logs less 4 for the wall and 2 for the repair.
    EXPECT_EQ(world.Count("Log"), 4);
    EXPECT_FLOAT_EQ(wall->Health(), 100.f);

    wall->Entity()->Health.Set(40.f);
    world.feed->lines.clear();
    // The language is read when the message is made, so a change in the middle of a test takes
    // effect at once. The cost line has the same text in both languages.
    SettingsStore::Get().SetString("Language", "TURKISH");
    wall->RepairPartByAppearanceIndex(0);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"-2 Log", "Tamir Edildi."}));
    EXPECT_FLOAT_EQ(wall->Health(), 100.f);
}

TEST_F(PartCostTest, ARepairThatCannotBePaidSaysSoTwiceAndChangesNothing)
{
    // The wall uses up all 4 logs, which leaves nothing for the repair's 2.
    Give("Log", 4);
    CustomGenericPart* wall = PlaceWall();
    ASSERT_TRUE(wall);
    wall->Entity()->Health.Set(30.f);
    world.feed->lines.clear();
    wall->RepairPartByAppearanceIndex(0);
    // The first line is the one a failed placement check also gives; the second is the repair's
    // own.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"You don't have the resources to build the part.",
                                                 "You don't have the resources to repair the part."}));
    EXPECT_FLOAT_EQ(wall->Health(), 30.f);
}

TEST_F(PartCostTest, AnUpgradeChangesTheLookAndResistanceButNotTheHealthAndIsChargedEvenToTheSameLook)
{
    // 4 logs pay for the wall, and 12 stones pay for exactly two upgrades at 6 each.
    Give("Log", 4);
    Give("Stone", 12);
    CustomGenericPart* wall = PlaceWall();
    ASSERT_TRUE(wall);
    // A value below 100 shows that an upgrade, unlike a repair, leaves the health alone.
    wall->Entity()->Health.Set(70.f);
    world.feed->lines.clear();
    wall->UpgradePartByAppearanceIndex(1);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"-6 Stone", "The part has been upgraded to Stone."}));
    EXPECT_EQ(wall->Part()->m_AppearanceIndex, 1);
    EXPECT_FLOAT_EQ(wall->Resistance(), 0.4f);
    EXPECT_FLOAT_EQ(wall->Health(), 70.f);
    // The looks are child objects of the part, and an upgrade switches the new one on and the old
    // one off.
    EXPECT_TRUE(wall->GetGameObject().GetTransform().Find("Stone")->GetGameObject().ActiveSelf());
    EXPECT_FALSE(wall->GetGameObject().GetTransform().Find("Wood")->GetGameObject().ActiveSelf());

    world.feed->lines.clear();
    SettingsStore::Get().SetString("Language", "TURKISH");
    // The wall already has look 1, yet the second 6 stones are taken: 12 - 6 - 6 = 0.
    wall->UpgradePartByAppearanceIndex(1);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"-6 Stone", "Parçayı Stone Yükselttin."}));
    EXPECT_EQ(world.Count("Stone"), 0);

    world.feed->lines.clear();
    wall->UpgradePartByAppearanceIndex(2);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Yeterli malzemeye sahip değilsin.",
                                                 "Bu parçayı yükseltmek için yeterli malzemen yok."}));
    // A refused upgrade keeps the look it had.
    EXPECT_EQ(wall->Part()->m_AppearanceIndex, 1);
}

// ----- the readout -----

TEST(StabilityTextFormat, ZeroDecimalsRoundHalvesAwayFromZero)
{
    // The halves are the telling cases: rounding to the even neighbour would turn 56.5 into 56 and
    // 0.5 into 0.
    EXPECT_EQ(StabilityText::FormatZero(56.5f), "57");
    EXPECT_EQ(StabilityText::FormatZero(57.6f), "58");
    EXPECT_EQ(StabilityText::FormatZero(57.4f), "57");
    EXPECT_EQ(StabilityText::FormatZero(0.5f), "1");
    EXPECT_EQ(StabilityText::FormatZero(100.f), "100");
}

class ReadoutTest : public PartCostTest
{
protected:
    ReadoutTest()
    {
        // The text starts out white, and the test of the unstable part relies on that colour
        // coming back.
        readoutObject = world.Build(R"({"name": "Readout", "components": [{"type": "RectTransform"},
            {"type": "StabilityText", "Text": "Text", "ImageBar": "Bar", "ImageBarBackground": "Back"}],
            "children": [
              {"name": "Text", "components": [{"type": "RectTransform"}, {"type": "Text", "m_Color": "#FFFFFF"}]},
              {"name": "Bar", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
              {"name": "Back", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]})",
                                    world.canvasObject);
        readout = readoutObject->GetComponent<StabilityText>();
        text = readoutObject->GetTransform().Find("Text")->GetGameObject().GetComponent<engine::Text>();
        world.Step();
    }
    // Calls Show directly with a hit made by hand, so the result does not depend on what the
    // player's own ray meets. The hit lives only for this call. An inactive text object is
    // reported as "hidden", whatever text it still holds.
    std::string Shown(engine::GameObject* hit)
    {
        RaycastData data;
        data.GameObject = engine::Ref<engine::GameObject>(hit);
        readout->Show(&data);
        return text->GetGameObject().ActiveSelf() ? text->GetText() : "hidden";
    }

    engine::GameObject* readoutObject = nullptr;
    StabilityText* readout = nullptr;
    engine::Text* text = nullptr;
};

TEST_F(ReadoutTest, ATargetedPartShowsStableAtRoundedOrDurabilityUnderPhysics)
{
    Give("Log", 4);
    CustomGenericPart* wall = PlaceWall();
    ASSERT_TRUE(wall);
    // Leaving placement mode lets the builder target the wall that stands there, and the aim at a
    // height of 1 meets it.
    world.builder->ChangeMode(platform::BuildMode::None);
    world.Aim(kEye, {0.f, 1.f, 0.f});
    ASSERT_EQ(world.builder->TargetedPart(), wall->Part());
    // The hit object has nothing to do with the wall, so the text can come only from the part the
    // builder targets.
    engine::GameObject* elsewhere = world.Create("Plain");
    struct Case
    {
        float health;
        bool physics;
        const char* text;
    };
    // Under physics, a health of 1 still counts as almost destroyed, and so does 0.5, which would
    // otherwise round to 1%. Without physics the wording is "STABLE AT".
    const Case cases[] = {
        {56.5f, false, "STABLE AT 57%"}, {57.6f, true, "DURABILITY 58%"},  {0.5f, true, "ALMOST DESTROYED"},
        {1.f, true, "ALMOST DESTROYED"}, {100.f, true, "DURABILITY 100%"},
    };
    for (const Case& c : cases)
    {
        wall->Entity()->Health.Set(c.health);
        wall->Part()->m_UseConditionalPhysics = c.physics;
        EXPECT_EQ(Shown(elsewhere), c.text) << c.health;
        // The bar takes the health before rounding: 56.5 fills it to 0.565 while the text says
        // 57%.
        EXPECT_NEAR(readout->ImageBar->FillAmount(), c.health / 100.f, 1e-5f);
    }
}

TEST_F(ReadoutTest, AnUnstablePartTurnsTheTextRedAndTheNextReadoutGivesTheColourBack)
{
    Give("Log", 4);
    CustomGenericPart* wall = PlaceWall();
    ASSERT_TRUE(wall);
    world.builder->ChangeMode(platform::BuildMode::None);
    world.Aim(kEye, {0.f, 1.f, 0.f});
    engine::GameObject* elsewhere = world.Create("Plain");
    wall->Part()->m_UseConditionalPhysics = true;
    // Health is still 100 here, so being unstable takes precedence over the percentage.
    wall->Part()->Stable = false;
    EXPECT_EQ(Shown(elsewhere), "UNSTABLE");
    // Red replaces the text's own colour, which therefore has to be remembered for the next
    // readout.
    EXPECT_EQ(text->GetColor(), engine::Color::Red());
    wall->Part()->Stable = true;
    EXPECT_EQ(Shown(elsewhere), "DURABILITY 100%");
    EXPECT_EQ(text->GetColor(), engine::Color::White());
    SettingsStore::Get().SetString("Language", "TURKISH");
    wall->Part()->m_UseConditionalPhysics = false;
    EXPECT_EQ(Shown(elsewhere), "SAĞLAMLIK 100%");
}

TEST_F(ReadoutTest, ALootJointShowsTheCreaturesTruncatedHealthAndHidesAtZero)
{
    engine::GameObject* body = world.Create("Body");
    EntityEventHandler* creature = body->AddComponent<EntityEventHandler>();
    // The joint is a child of the body and has no health itself; the readout takes it from the
    // creature above it.
    engine::GameObject* joint = world.Create("Joint", body);
    joint->AddComponent<LootObjectJoint>();
    world.Step();
    // Creature health is cut off and not rounded as for parts: 57.9 shows 57, and 0.9 becomes 0,
    // which hides the readout just as a negative value does.
    const std::pair<float, const char*> cases[] = {{57.9f, "HEALTH 57%"}, {-0.5f, "hidden"}, {0.9f, "hidden"}};
    for (const auto& [health, shown] : cases)
    {
        creature->Health.Set(health);
        EXPECT_EQ(Shown(joint), shown) << health;
    }
    creature->Health.Set(12.f);
    SettingsStore::Get().SetString("Language", "TURKISH");
    EXPECT_EQ(Shown(joint), "CANI 12%");
}

TEST_F(ReadoutTest, NoHitHidesTheReadoutAndAnUntargetedHitLeavesItAsItWas)
{
    readout->Show(nullptr);
    EXPECT_FALSE(text->GetGameObject().ActiveSelf());
    // The text is switched on again and given a known content, so that a readout which does
    // nothing can be told from one that hides or rewrites it.
    text->GetGameObject().SetActive(true);
    text->SetText("before");
    EXPECT_EQ(Shown(world.Create("Plain")), "before");
}

} // namespace
} // namespace vh::test
