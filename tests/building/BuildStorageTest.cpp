/*
 * Covers how placed parts are written to the save store as JSON text and rebuilt when a new world
 * opens on that store. Most tests go the full way: place parts or prepare a text, write or flush,
 * open a world on the reopened store and inspect its live parts. Damaged input is the main
 * concern, since what cannot be restored must be kept in the save and not lost. One test feeds
 * thousands of altered texts straight to the parser, without a world. SaveStore::Get() is global,
 * so it is read while the world under test is alive.
 */
#include "BuildingWorld.h"
#include "persistence/SaveStore.h"
#include "world/LootObject.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>

namespace vh::test
{
namespace
{

const engine::Vector3 kEye{0.f, 1.6f, -4.f};
// The store key of the parts document. A text that is refused as a whole goes under this key with
// ".unread" appended, followed by a number if that key is taken.
constexpr const char* kKey = "BuildingStorage";

// Sets the "Saved" flag before flushing, because a world restores no parts without it, then hands
// back a reopened store that stands for the next session.
platform::MemoryKeyValueStore Committed(platform::MemoryKeyValueStore& save)
{
    save.SetInt("Saved", 1);
    save.Flush();
    return save.Reopened();
}

// The restored world gets no logs or stone, so parts charged for again on loading would leave a
// message in the feed. The empty feed shows that restoring is free.
TEST(BuildStorage, PartsComeBackWithTheirNamesLooksAndPosesAndCostNothing)
{
    // Declared outside the block so that the saved data outlives the first world, which is
    // destroyed before the second one is opened on it.
    platform::MemoryKeyValueStore committed;
    {
        BuildingWorld world;
        world.AddPlayer();
        world.inventoryContainer->TryAddItem("Log", 4);
        world.inventoryContainer->TryAddItem("Stone", 6);
        platform::BuildPart* wall = world.PlaceAt("Wall", kEye, {0.f, 0.f, 0.f});
        platform::BuildPart* box = world.PlaceAt("Storage Box", {8.f, 1.6f, -3.f}, {8.f, 0.f, 0.f});
        ASSERT_TRUE(wall && box);
        // The new look must bring its strength with it: after loading, index 1 has to give a
        // resistance of 0.4 again, so restoring the index alone is not enough.
        world.Vitals(wall)->UpgradePartByAppearanceIndex(1);
        box->GetGameObject().SetName("Storage - 3");
        EXPECT_TRUE(world.storage->Write(SaveStore::Get()));
        EXPECT_EQ(SaveStore::Get().GetInt("StorageCount"), 2);
        committed = Committed(*world.save);
    }
    // Loading happens while the world is constructed, from the store passed in. The parts come
    // back in the order they were written, so the wall is index 0 and the box index 1.
    BuildingWorld world(&committed);
    world.AddPlayer();
    const std::vector<platform::BuildPart*> parts = world.manager->LiveParts();
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0]->GetGameObject().Name(), "Wall(Clone)");
    EXPECT_EQ(parts[0]->m_AppearanceIndex, 1);
    EXPECT_FLOAT_EQ(world.Vitals(parts[0])->Resistance(), 0.4f);
    EXPECT_EQ(parts[1]->GetGameObject().Name(), "Storage - 3");
    EXPECT_NEAR(parts[1]->GetTransform().Position().x, 8.f, 1e-3f);
    EXPECT_TRUE(world.feed->lines.empty());
    EXPECT_EQ(SaveStore::Get().GetInt("StorageCount"), 2);
    EXPECT_TRUE(world.manager->Events().StorageLoadingDone());
}

// The document itself is valid and holds one wall, so only the absent "Saved" flag can explain the
// empty world. The end of loading is still announced, because listeners wait for it even when
// there is nothing to load.
TEST(BuildStorage, WithoutTheSavedFlagNothingIsRestored)
{
    platform::MemoryKeyValueStore committed;
    committed.SetString(kKey, R"J({"version":1,"parts":[{"template":"Wall","name":"Wall(Clone)","appearance":0,)J"
                              R"("state":4,"position":[0,0,0],"rotation":[0,0,0,1],"scale":[1,1,1]}]})");
    committed.Flush();
    const platform::MemoryKeyValueStore reopened = committed.Reopened();
    BuildingWorld world(&reopened);
    EXPECT_TRUE(world.manager->LiveParts().empty());
    EXPECT_TRUE(world.manager->Events().StorageLoadingDone());
}

// Damage is handled at two levels. A document that cannot be understood is moved whole to a side
// key, while a single bad entry is skipped and written back inside the next document, so the other
// parts still load.
TEST(BuildStorage, WhatCannotBeReadIsLoggedAndKeptAndTheRestLoads)
{
    const std::string wall = R"({"template":"Wall","name":"Wall - 1","appearance":0,"state":4,)"
                             R"("position":[1,0,2],"rotation":[0,0,0,1],"scale":[1,1,1]})";
    // One damaged text and what must follow from it. Either wholeTextKept is true or entryKept
    // names a fragment to find in the rewritten document, never both.
    struct Case
    {
        const char* what;
        std::string text;
        std::string logged;
        std::size_t parts;
        bool wholeTextKept;    // under the side key
        std::string entryKept; // written back inside the new document
    };
    // The first three texts are refused whole; the newer version loads nothing although its wall
    // is valid. In the last three only one entry fails. The position 1e39 is valid JSON but
    // exceeds the largest float, about 3.4e38, so it turns infinite, and a rotation of four zeros
    // has no length to normalise.
    const Case cases[] = {
        {"no JSON", "{\"version\":1,\"parts\":[", "does not parse", 0, true, ""},
        {"newer", R"({"version":2,"parts":[)" + wall + "]}", "is newer", 0, true, ""},
        {"no list", R"({"version":1})", "no list of parts", 0, true, ""},
        {"unknown template",
         R"({"version":1,"parts":[{"template":"Castle","name":"Castle","position":[0,0,0],"rotation":[0,0,0,1],)"
         R"("scale":[1,1,1]},)" +
             wall + "]}",
         "part 0: field 'template': no part \"Castle\"", 1, false, "\"Castle\""},
        {"infinite pose",
         R"({"version":1,"parts":[)" + wall +
             R"(,{"template":"Wall","name":"Far","position":[1e39,0,0],"rotation":[0,0,0,1],"scale":[1,1,1]}]})",
         "part 1: field 'position': expected finite numbers", 1, false, "\"Far\""},
        {"zero rotation",
         R"({"version":1,"parts":[{"template":"Wall","name":"Odd","position":[0,0,0],"rotation":[0,0,0,0],)"
         R"("scale":[1,1,1]}]})",
         "part 0: field 'rotation': not a rotation", 0, false, "\"Odd\""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        platform::MemoryKeyValueStore committed;
        committed.SetString(kKey, c.text);
        committed.SetInt("Saved", 1);
        // Text kept from an earlier failure is never replaced.
        committed.SetString("BuildingStorage.unread", "older");
        committed.Flush();
        const platform::MemoryKeyValueStore reopened = committed.Reopened();
        BuildingWorld world(&reopened);
        EXPECT_TRUE(world.LoggedPart(c.logged));
        EXPECT_TRUE(world.LoggedPart("Building storage 'BuildingStorage'"));
        EXPECT_EQ(world.manager->LiveParts().size(), c.parts);
        // Saving straight after a faulty load is the moment when unread data could be overwritten,
        // so the checks below look at the store after this write.
        ASSERT_TRUE(world.storage->Write(SaveStore::Get()));
        const std::string written = SaveStore::Get().GetString(kKey);
        EXPECT_NE(written, "");
        EXPECT_EQ(SaveStore::Get().GetString("BuildingStorage.unread"), "older");
        // The plain side key already holds "older", so a whole refused text must land under the
        // next free name, ending in ".2". A skipped entry must not create that key at all.
        if (c.wholeTextKept)
            EXPECT_EQ(SaveStore::Get().GetString("BuildingStorage.unread.2"), c.text);
        else
        {
            EXPECT_FALSE(SaveStore::Get().HasKey("BuildingStorage.unread.2"));
            EXPECT_NE(written.find(c.entryKept), std::string::npos) << written;
        }
    }
}

// Removing a box has to empty it and delete its saved records together. If the records stayed, a
// later box with the same name could find the old contents.
TEST(BuildStorage, ABoxTakenDownThrowsOutWhatItHeldAndItsRecordsGo)
{
    BuildingWorld world;
    world.AddPlayer();
    platform::BuildPart* part = world.PlaceAt("Storage Box", kEye, {0.f, 0.f, 0.f});
    ASSERT_TRUE(part);
    // The box's records carry its object name in their keys, so the name is set before the first
    // frame and before SaveGame. recordKeys counts the keys containing it.
    part->GetGameObject().SetName("Storage - 9");
    world.Step();
    LootObject* box = part->GetGameObject().GetComponent<LootObject>();
    ASSERT_TRUE(box && !box->ItemHolders.empty());
    box->ItemHolders[0]->SetItem(world.Make("Stone", 5));
    box->SaveGame();
    const auto recordKeys = [] {
        int n = 0;
        for (const std::string& key : SaveStore::Get().Keys())
            n += key.find("Storage - 9") != std::string::npos;
        return n;
    };
    ASSERT_GT(recordKeys(), 0);
    world.manager->Remove(*part);
    // These two checks come before the next Step, so records and contents must be gone as soon as
    // Remove returns. The pickup in the scene is looked for only after a frame.
    EXPECT_EQ(recordKeys(), 0);
    EXPECT_FALSE(box->ItemHolders[0]->HasItem());
    world.Step();
    EXPECT_TRUE(world.GetScene().Find("Stone Pickup(Clone)"));
    EXPECT_FALSE(world.GetScene().Find("Storage - 9"));
}

// Parse returns a true value when it refuses the whole text and a false one when it could read the
// document. In the second case each entry belongs either in Parts or, with its original text, in
// Entries.
TEST(BuildStorageText, DamagedTextsNeverCrashAndEveryEntryIsEitherPlacedOrKept)
{
    const std::string good =
        R"J({"version":1,"parts":[{"template":"Wall","name":"Wall(Clone)","appearance":1,"state":4,)J"
        R"J("position":[1.5,2,-3],"rotation":[0,0.7071068,0,0.7071068],"scale":[1,1,1]},)J"
        R"J({"template":"Storage Box","name":"Storage - 4","appearance":0,"state":4,"position":[-8,0.5,12],)J"
        R"J("rotation":[0,0,0,1],"scale":[1,1,1]},{"template":"Door","name":"Door(Clone)","appearance":2,)J"
        R"J("state":4,"position":[0,0,0],"rotation":[0,1,0,0],"scale":[1,2,1]}]})J";
    // Stands in for the list of templates. "Door" is unknown, so the undamaged text already gives
    // two parts and one kept entry, whose Index 2 is its place in the document.
    const auto known = [](const std::string& name) { return name != "Door"; };
    platform::BuildStorage::Parsed parsed;
    ASSERT_FALSE(platform::BuildStorage::Parse(good, known, parsed));
    EXPECT_EQ(parsed.Parts.size(), 2u);
    ASSERT_EQ(parsed.Entries.size(), 1u);
    EXPECT_EQ(parsed.Entries[0].Index, 2);

    // A fixed seed with plain remainders gives the same texts on each run and platform, which the
    // standard distributions would not promise, so a failing round can be repeated.
    std::mt19937 random(20261225);
    // Limited to JSON punctuation, digits and the letters of true, false and null, so many altered
    // texts stay close to valid and get past the first parsing steps.
    const std::string noise = "{}[],:\"0123456789.-eE tfnul\\";
    int whole = 0, partial = 0;
    for (int round = 0; round < 3000; ++round)
    {
        std::string text = good;
        // One to four edits, each erasing at most eight characters, so at most 32 are lost. The
        // text is far longer, so the remainder by its size never divides by zero.
        const int edits = 1 + int(random() % 4);
        for (int e = 0; e < edits; ++e)
        {
            const std::size_t at = random() % text.size();
            switch (random() % 3)
            {
            case 0:
                text[at] = noise[random() % noise.size()];
                break;
            case 1:
                text.erase(at, 1 + random() % 8);
                break;
            default:
                text.insert(at, 1, noise[random() % noise.size()]);
            }
        }
        // Rounds 0, 50, 100 and so on, 60 in all, are also cut at a random length, as a
        // half-written save would be. The cut may leave an empty text.
        if (round % 50 == 0)
            text.resize(random() % text.size());
        platform::BuildStorage::Parsed out;
        if (platform::BuildStorage::Parse(text, known, out))
        {
            ++whole;
            continue;
        }
        ++partial;
        // Accepted parts must be usable as they are: the sampled numbers are finite and the
        // rotation has unit length, however the text was damaged.
        for (const auto& part : out.Parts)
        {
            EXPECT_TRUE(std::isfinite(part.Position.x) && std::isfinite(part.Scale.y));
            EXPECT_NEAR(glm::length(part.Rotation), 1.f, 1e-4f);
        }
        for (const auto& entry : out.Entries)
            EXPECT_FALSE(entry.Text.empty());
    }
    // Both kinds of damage were met.
    EXPECT_GT(whole, 0);
    EXPECT_GT(partial, 0);
}

// Write reports success whether or not it touched the store, so the test plants a foreign text
// under the key to tell the two apart.
TEST(BuildStorage, AnUnchangedStorageIsNotWrittenAgain)
{
    BuildingWorld world;
    world.AddPlayer();
    world.inventoryContainer->TryAddItem("Log", 8);
    ASSERT_TRUE(world.PlaceAt("Wall", kEye, {0.f, 0.f, 0.f}));
    ASSERT_TRUE(world.storage->Write(SaveStore::Get()));
    const std::string first = SaveStore::Get().GetString(kKey);
    SaveStore::Get().SetString(kKey, "someone else's");
    ASSERT_TRUE(world.storage->Write(SaveStore::Get()));
    // The planted text survives because no part changed since the last write. Placing a second
    // wall makes the storage write again, which replaces it.
    EXPECT_EQ(SaveStore::Get().GetString(kKey), "someone else's");
    ASSERT_TRUE(world.PlaceAt("Wall", {6.f, 1.6f, -4.f}, {6.f, 0.f, 0.f}));
    ASSERT_TRUE(world.storage->Write(SaveStore::Get()));
    EXPECT_NE(SaveStore::Get().GetString(kKey), first);
    EXPECT_NE(SaveStore::Get().GetString(kKey).find("Wall(Clone)"), std::string::npos);
}

} // namespace
} // namespace vh::test
