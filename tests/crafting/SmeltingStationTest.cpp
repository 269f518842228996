/*
 * Runs furnaces and campfires through whole burns and through a save and restart. A test puts fuel
 * and input into a station's holders, lights it and advances the world to just before and just
 * after a moment that matters, so both the event and its timing are checked. Fuel, input and
 * outputs together decide when the fire dies, and turnedOn falls with it. The save tests write the
 * stations' records, commit them and either open a second world on the result or check that the
 * records are gone. Records are keyed by object name, so names must be unique and stay the same
 * across a restart.
 */
#include "CraftingWorld.h"
#include "crafting/StationRemoval.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "persistence/Save.h"
#include "persistence/SaveStore.h"

#include <gtest/gtest.h>

using namespace vh;
using namespace vh::test;

namespace
{

// Each test gets a fresh world with a player but without stations; the tests build the ones they
// need.
class SmeltingStationTest : public ::testing::Test
{
protected:
    SmeltingStationTest() { world.AddPlayer(); }

    // An empty name picks a default by type. Two stations of one type in a test therefore need
    // explicit names. The frame after building lets the station start up before a test touches its
    // holders.
    SmeltingStation* Station(SmeltingStationType type, const std::string& name = "", const std::string& fields = "")
    {
        const std::string n = !name.empty()                           ? name
                              : type == SmeltingStationType::Campfire ? "Campfire - 1"
                                                                      : "Furnace - 1";
        SmeltingStation* station = world.AddStation(n, type, fields);
        world.Step();
        return station;
    }

    // One entry per output slot, with an empty string for an empty slot, so a comparison also
    // fixes where each item landed.
    static std::vector<std::string> Outputs(const SmeltingStation& station)
    {
        return InventoryWorld::Shown(station.LootSlots);
    }

    CraftingWorld world;
};

// Four ores at 5 s and two logs at 10 s both end at 20 s. The finished ore must win that tie and
// stop the fire before the second log is used up.
TEST_F(SmeltingStationTest, TwoLogsSmeltFourOresAndTheLastOreEndsTheBurn)
{
    SmeltingStation* furnace = Station(SmeltingStationType::Furnace);
    world.Put(*furnace->FuelSlot, "Log", 2);
    world.Put(*furnace->InputSlot, "Metal Ore", 4);
    CraftingWorld::Light(*furnace);
    EXPECT_TRUE(furnace->IsBurning.Get());

    world.Advance(19.95f);
    EXPECT_TRUE(furnace->IsBurning.Get());
    // Ores finish at 5, 10 and 15 s, so just before 20 s there are three fragments and the fourth
    // is still cooking.
    EXPECT_EQ(Outputs(*furnace)[0], "Metal Fragment 3");
    world.Advance(0.1f);
    EXPECT_FALSE(furnace->IsBurning.Get());
    EXPECT_FALSE(furnace->turnedOn);
    // The first fragment at 5 s took slot 0 before the first log left its coal at 10 s, hence the
    // coal in slot 1.
    EXPECT_EQ(Outputs(*furnace), (std::vector<std::string>{"Metal Fragment 4", "Coal 1", "", "", "", ""}));
    EXPECT_FALSE(furnace->InputSlot->HasItem());
    // The second log was never spent: no second coal.
    EXPECT_EQ(InventoryWorld::Shown(*furnace->FuelSlot), "Log 1");
    EXPECT_FLOAT_EQ(furnace->Progress.Get(), 0.f);
}

// A twig burns for 5 s while something cooks and 2.5 s otherwise. An input that this station
// cannot cook must count as no input at all.
TEST_F(SmeltingStationTest, FuelLastsHalfAsLongWhileNothingCooks)
{
    struct Case
    {
        SmeltingStationType type;
        const char* input; // "" for none
        float secondsPerUnit;
    };
    const Case cases[] = {
        {SmeltingStationType::Furnace, "", 2.5f},           {SmeltingStationType::Furnace, "Metal Ore", 5.f},
        {SmeltingStationType::Furnace, "Stone", 2.5f},    // cannot be cooked at all
        {SmeltingStationType::Furnace, "Raw Meat", 2.5f}, // a campfire's
        {SmeltingStationType::Campfire, "Metal Ore", 2.5f},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        // Each station gets its own number, as all five stand in the same world.
        SmeltingStation* station = Station(c.type, std::string("Station - ") + std::to_string(++n));
        world.Put(*station->FuelSlot, "Twig", 3);
        if (*c.input)
            world.Put(*station->InputSlot, c.input, 5);
        CraftingWorld::Light(*station);
        // The two advances end 0.05 s before and 0.05 s after the expected moment, so a twig used
        // up one tenth of a second early or late fails.
        world.Advance(c.secondsPerUnit - 0.05f);
        EXPECT_EQ(InventoryWorld::Shown(*station->FuelSlot), "Twig 3") << c.input;
        world.Advance(0.1f);
        EXPECT_EQ(InventoryWorld::Shown(*station->FuelSlot), "Twig 2") << c.input;
        // Twigs leave no coal.
        for (const std::string& output : Outputs(*station))
            EXPECT_EQ(output.find("Coal"), std::string::npos) << c.input;
        CraftingWorld::Light(*station);
        // The station is turned off before the next case, so it does not go on burning beside the
        // following ones.
        station->turnedOn = false;
        station->TurnOnOff();
    }
}

// With nothing to cook, the log's 10 s shrink to 5 s. The fire then dies for lack of fuel and
// leaves its coal, while the ore stays as it was.
TEST_F(SmeltingStationTest, AnInputTheStationCannotCookIsNeverTouched)
{
    SmeltingStation* campfire = Station(SmeltingStationType::Campfire);
    world.Put(*campfire->FuelSlot, "Log", 1);
    world.Put(*campfire->InputSlot, "Metal Ore", 5);
    CraftingWorld::Light(*campfire);
    world.Advance(4.95f);
    EXPECT_TRUE(campfire->IsBurning.Get());
    EXPECT_EQ(InventoryWorld::Shown(*campfire->InputSlot), "Metal Ore 5");
    world.Advance(0.1f);
    EXPECT_FALSE(campfire->IsBurning.Get());
    EXPECT_FALSE(campfire->FuelSlot->HasItem());
    EXPECT_EQ(InventoryWorld::Shown(*campfire->InputSlot), "Metal Ore 5");
    EXPECT_EQ(Outputs(*campfire)[0], "Coal 1");
}

// Two pieces at 3 s are done after 6 s, when the log still has 4 s of cooking time in it. The fire
// going out at 6 s therefore comes from the empty input and not from the fuel.
TEST_F(SmeltingStationTest, ACampfireCooksEveryThreeSecondsAndTheLastPiecePutsItOut)
{
    SmeltingStation* campfire = Station(SmeltingStationType::Campfire);
    world.Put(*campfire->FuelSlot, "Log", 1);
    world.Put(*campfire->InputSlot, "Raw Meat", 2);
    CraftingWorld::Light(*campfire);
    world.Advance(3.05f);
    EXPECT_EQ(Outputs(*campfire)[0], "Cooked Meat 1");
    EXPECT_EQ(InventoryWorld::Shown(*campfire->InputSlot), "Raw Meat 1");
    world.Advance(2.9f);
    EXPECT_TRUE(campfire->IsBurning.Get());
    world.Advance(0.1f);
    EXPECT_EQ(Outputs(*campfire)[0], "Cooked Meat 2");
    EXPECT_FALSE(campfire->InputSlot->HasItem());
    EXPECT_FALSE(campfire->IsBurning.Get());
    EXPECT_FALSE(campfire->turnedOn);
}

// The single output slot is filled with 200 stones, a full stack of another item, so the first
// fragment due at 5 s has no place.
TEST_F(SmeltingStationTest, AResultWithNowhereToGoPutsTheFireOutBeforeTheInputIsUsed)
{
    SmeltingStation* furnace = Station(SmeltingStationType::Furnace, "", R"(, "m_LootContainerSize": 1)");
    world.Put(*furnace->LootSlots[0], "Stone", 200);
    world.Put(*furnace->FuelSlot, "Log", 3);
    world.Put(*furnace->InputSlot, "Metal Ore", 2);
    CraftingWorld::Light(*furnace);
    world.Advance(5.05f);
    EXPECT_FALSE(furnace->IsBurning.Get());
    // Both ores are still there: room for the result is checked before the input is taken, so a
    // blocked station loses nothing.
    EXPECT_EQ(InventoryWorld::Shown(*furnace->InputSlot), "Metal Ore 2");
    EXPECT_EQ(Outputs(*furnace)[0], "Stone 200");

    // A result the database does not know costs the input and yields nothing.
    furnace->LootSlots[0]->SetItem(nullptr);
    world.Put(*furnace->InputSlot, "Mystery Ore", 2);
    // The blocked result had put the fire out, so the station must be lit again for the second
    // half.
    CraftingWorld::Light(*furnace);
    world.Advance(5.05f);
    EXPECT_EQ(InventoryWorld::Shown(*furnace->InputSlot), "Mystery Ore 1");
    EXPECT_EQ(Outputs(*furnace)[0], "");
}

// Fuel and input alone start nothing: the fire needs turnedOn as well as fuel, in whichever order
// the two arrive.
TEST_F(SmeltingStationTest, OnlyThePlayerLightsAStation)
{
    SmeltingStation* furnace = Station(SmeltingStationType::Furnace);
    world.Put(*furnace->FuelSlot, "Log", 1);
    world.Put(*furnace->InputSlot, "Metal Ore", 1);
    world.Step();
    EXPECT_FALSE(furnace->IsBurning.Get());

    // Without fuel the light button's turnedOn changes nothing that burns.
    furnace->FuelSlot->SetItem(nullptr);
    CraftingWorld::Light(*furnace);
    EXPECT_FALSE(furnace->IsBurning.Get());
    // Once lit, fuel put in later catches.
    world.Put(*furnace->FuelSlot, "Log", 1);
    // No frame passes between the two lines: the station reacts to the change in its fuel holder
    // itself, both here and when the fuel is taken out.
    EXPECT_TRUE(furnace->IsBurning.Get());
    // Taking the fuel out puts it out.
    furnace->FuelSlot->SetItem(nullptr);
    EXPECT_FALSE(furnace->IsBurning.Get());
    // Running out of fuel also clears the flag, so the player's wish to burn does not outlive the
    // fire.
    EXPECT_FALSE(furnace->turnedOn);
}

TEST_F(SmeltingStationTest, TheFireShowsWhileItBurns)
{
    // The world registers the audio components but not the render ones. Without this call the
    // particle system and the light in the JSON below would be unknown types.
    engine::RegisterRenderComponents();
    // Fire, sound and light sit on one child and the damage area on another. The sound starts at
    // volume 0 and the damage area inactive, so any change comes from the station.
    engine::GameObject* object = world.Build(R"({"name": "Campfire - 9", "tag": "Campfire", "components": [
        {"type": "SmeltingStation", "m_Type": 1, "m_Fire": "Campfire - 9/Fire",
         "m_FireSource": "Campfire - 9/Fire",
         "m_FireLight": "Campfire - 9/Fire", "m_DamageArea": "Campfire - 9/Hurt", "m_FireVolume": 0.5,
         "DefaultCampfire": true}],
        "children": [
            {"name": "Fire", "components": [{"type": "ParticleSystem", "m_PlayOnAwake": false},
                {"type": "AudioSource", "m_Clip": "fire_crackle_loop", "m_Loop": true, "m_Volume": 0},
                {"type": "Light", "m_Type": "Point", "m_Range": 6}]},
            {"name": "Hurt", "active": false}]})");
    ASSERT_NE(object, nullptr);
    world.Step();
    auto* station = object->GetComponent<SmeltingStation>();
    auto* fire = world.GetScene().Find("Campfire - 9/Fire")->GetComponent<engine::ParticleSystem>();
    auto* sound = world.GetScene().Find("Campfire - 9/Fire")->GetComponent<engine::AudioSource>();
    auto* light = world.GetScene().Find("Campfire - 9/Fire")->GetComponent<engine::Light>();
    engine::GameObject* hurt = world.GetScene().Find("Campfire - 9/Hurt", true);

    // A default campfire burns for show, unlit, until it is first used.
    EXPECT_TRUE(fire->IsPlaying());
    EXPECT_TRUE(hurt->ActiveSelf());
    EXPECT_FALSE(light->Enabled());
    EXPECT_FALSE(station->IsBurning.Get());
    // Opening counts as the first use: it ends the display fire, and from then on the effects
    // follow the real burning state.
    station->Open();
    EXPECT_TRUE(station->StartedCampfire);
    EXPECT_FALSE(fire->IsPlaying());
    EXPECT_FALSE(hurt->ActiveSelf());
    EXPECT_FLOAT_EQ(sound->FadeTarget(), 0.f);

    world.Put(*station->FuelSlot, "Log", 1);
    CraftingWorld::Light(*station);
    EXPECT_TRUE(fire->IsPlaying());
    EXPECT_TRUE(light->Enabled());
    EXPECT_TRUE(hurt->ActiveSelf());
    // The target changes at once while the volume itself follows over time, so the volume is
    // checked only after the world has advanced.
    EXPECT_FLOAT_EQ(sound->FadeTarget(), 0.5f);
    world.Advance(3.1f);
    EXPECT_FLOAT_EQ(sound->m_Volume, 0.5f);

    station->turnedOn = false;
    station->TurnOnOff();
    EXPECT_FALSE(fire->IsPlaying());
    EXPECT_FALSE(light->Enabled());
    EXPECT_FALSE(hurt->ActiveSelf());
    EXPECT_FLOAT_EQ(sound->FadeTarget(), 0.f);
}

// ----- saving -----

class StationSaveTest : public ::testing::Test
{
protected:
    // Stands in for quitting and starting again: saves every smelting station, commits the store,
    // and opens a new world on a copy of the committed data. The flush has to come between the
    // saving and the copy, or the records would not be in it. Anvils are not saved here. The old
    // world stays alive and belongs to the caller.
    static std::unique_ptr<CraftingWorld> Restart(CraftingWorld& before, const std::string& scene)
    {
        for (SmeltingStation* s : before.GetScene().FindObjectsOfType<SmeltingStation>())
            s->SaveGame();
        SaveStore::Get().Flush();
        const platform::MemoryKeyValueStore committed = before.save->Reopened();
        auto after = std::make_unique<CraftingWorld>(MakeCraftingDatabase(), &committed);
        after->AddPlayer();
        after->BuildScene(scene);
        after->Step();
        return after;
    }
};

TEST_F(StationSaveTest, EveryOutputSlotAndEveryStationKeepsItsOwnItems)
{
    // The same scene text is built before and after the restart, which keeps the names equal and
    // lets each station find its own records.
    const std::string scene = R"({"objects": [
        {"name": "Furnace - 3", "tag": "Furnace", "components": [{"type": "SmeltingStation", "m_Type": 0}]},
        {"name": "Campfire - 4", "tag": "Campfire", "components": [{"type": "SmeltingStation", "m_Type": 1}]},
        {"name": "Campfire - 5", "tag": "Campfire", "components": [
            {"type": "SmeltingStation", "m_Type": 1, "DefaultCampfire": true}]}]})";
    CraftingWorld world;
    world.AddPlayer();
    world.BuildScene(scene);
    world.Step();
    // Takes the world as a parameter because the same station is looked up in the old world and in
    // the restored one.
    auto station = [&](CraftingWorld& w, const char* name) {
        return w.GetScene().Find(name)->GetComponent<SmeltingStation>();
    };
    SmeltingStation* furnace = station(world, "Furnace - 3");
    // Each slot gets a different count, 1 to 6, so slots that were swapped, merged or saved under
    // one key would show.
    for (int i = 0; i < 6; ++i)
        world.Put(*furnace->LootSlots[i], "Metal Fragment", i + 1);
    world.Put(*furnace->FuelSlot, "Log", 7);
    world.Put(*station(world, "Campfire - 4")->InputSlot, "Raw Meat", 3);
    world.Put(*station(world, "Campfire - 5")->FuelSlot, "Twig", 2);

    auto after = Restart(world, scene);
    EXPECT_EQ(InventoryWorld::Shown(station(*after, "Furnace - 3")->LootSlots),
              (std::vector<std::string>{"Metal Fragment 1", "Metal Fragment 2", "Metal Fragment 3", "Metal Fragment 4",
                                        "Metal Fragment 5", "Metal Fragment 6"}));
    EXPECT_EQ(InventoryWorld::Shown(*station(*after, "Furnace - 3")->FuelSlot), "Log 7");
    EXPECT_EQ(InventoryWorld::Shown(*station(*after, "Campfire - 4")->InputSlot), "Raw Meat 3");
    // An empty holder must come back empty and not pick up the fuel of another station.
    EXPECT_FALSE(station(*after, "Campfire - 4")->FuelSlot->HasItem());
    // A default campfire keeps what was left in it.
    EXPECT_EQ(InventoryWorld::Shown(*station(*after, "Campfire - 5")->FuelSlot), "Twig 2");
    // Restored fuel lights nothing.
    EXPECT_FALSE(station(*after, "Furnace - 3")->IsBurning.Get());
}

TEST_F(StationSaveTest, StartingOverRemovesTheStationsAndTheirRecords)
{
    const std::string scene = R"({"objects": [
        {"name": "Furnace - 3", "tag": "Furnace", "components": [{"type": "SmeltingStation", "m_Type": 0}]},
        {"name": "Anvil - 2", "tag": "Anvil", "components": [{"type": "Anvil"}]}]})";
    CraftingWorld world;
    world.AddPlayer();
    world.BuildScene(scene);
    world.Step();
    auto* furnace = world.GetScene().Find("Furnace - 3")->GetComponent<SmeltingStation>();
    auto* anvil = world.GetScene().Find("Anvil - 2")->GetComponent<Anvil>();
    world.Put(*furnace->FuelSlot, "Log", 7);
    world.Put(*anvil->InputHolder, "Sword", 1);
    furnace->SaveGame();
    anvil->SaveGame();
    SaveStore::Get().Flush();
    // Makes sure the record was really written under this key, object name first. Otherwise its
    // absence at the end would prove nothing.
    ASSERT_EQ(SaveStore::Get().GetString("Furnace - 3FurnaceFuelSlot"), "Log");

    // Counts the stations removed, here the furnace and the anvil. The flush then commits the
    // deletion of the records, and the frame lets the destroyed objects leave the scene before
    // Find looks for them.
    EXPECT_EQ(DestroyStationsAndRecords(world.GetScene()), 2);
    SaveStore::Get().Flush();
    world.Step();
    EXPECT_EQ(world.GetScene().Find("Furnace - 3"), nullptr);
    const platform::MemoryKeyValueStore committed = world.save->Reopened();
    // Looks at the committed copy, since a record removed only from memory would come back at the
    // next start.
    EXPECT_FALSE(committed.HasKey("Furnace - 3FurnaceFuelSlot"));
    EXPECT_FALSE(committed.HasKey("Anvil - 2AnvilInputSlot"));
}

} // namespace
