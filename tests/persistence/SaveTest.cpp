/*
 * Checks when a game is saved, which owners take part and in what order, how owners are renamed,
 * and what reaches the stores. Cases on the fixture build a scene in a PersistenceWorld, advance
 * its clock or call SaveGame, then look at the commit count, the feed lines, the shared journal,
 * the log and the stores. The two SaveRestart cases manage their own stores: one carries committed
 * contents from a first world into a second, the other plants unreadable rows in a real SQLite
 * file and reads it again after two saves.
 */
#include "persistence/Save.h"

#include "PersistenceTestWorld.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "items/SavableItem.h"
#include "persistence/OwnerNames.h"
#include "persistence/PersistenceComponents.h"
#include "platform/store/SqliteKeyValueStore.h"
#include "platform/store/StoreTestFiles.h"
#include "ui/feed/FeedScene.h"

#include <gtest/gtest.h>
#include <set>

namespace vh::test
{
namespace
{

class SaveTest : public testing::Test
{
protected:
    SaveTest()
    {
        // Comes before any object is built; the notice cases name "Save" as a component type in
        // their JSON.
        RegisterPersistenceComponents();
        feed = BuildFeed(world);
    }

    Save* AddSave() { return world.Create("Save")->AddComponent<Save>(); }

    // Makes an owner that reports into the fixture's journal, so the order of the entries is the
    // order in which owners were saved. Boxes, furnaces, campfires and anvils are told apart by
    // tag and keep the Slots role; the player, inventory, sky and airdrops are Untagged and told
    // apart by role.
    RecordingOwner* Owner(const std::string& name, const std::string& tag, SaveRole role = SaveRole::Slots)
    {
        auto* owner = world.Tagged(name, tag)->AddComponent<RecordingOwner>();
        owner->m_Role = role;
        owner->m_Journal = &journal;
        return owner;
    }

    PersistenceWorld world;
    // Set by the constructor and not owned here; an empty Lines() is how the cases prove that a
    // save was silent.
    MessageDisplayer* feed = nullptr;
    // Filled only by components that were given its address: Owner does so, while a
    // NameListStorage has to be connected by hand.
    SaveJournal journal;
};

struct NoticeCase
{
    const char* label;
    const char* language;
    const char* colorField; // JSON of m_MessageColor, or null for the default
    // The whole line including its markup. The tag colour is the same in each case, while
    // m_MessageColor ends up as the colour of the Text component.
    const char* text;
    engine::Color color;
};

class SaveNotice : public SaveTest, public testing::WithParamInterface<NoticeCase>
{
};

// The clock stops on both sides of each deadline: 59.5 s gives no save and 60.5 s gives one, then
// 110.5 s still gives one and 120.5 s gives two. The second interval therefore counts from the
// first save.
TEST_P(SaveNotice, SixtySecondsOfPlayWriteOneSaveAndShowTheNoticeOnce)
{
    const NoticeCase& c = GetParam();
    world.settings->SetString("Language", c.language);
    std::string json = R"({"name": "Autosave", "components": [{"type": "Save")";
    // Leaving the field out, rather than writing a null, is what lets the component's own default
    // colour show.
    if (c.colorField)
        json += std::string(R"(, "m_MessageColor": )") + c.colorField;
    json += "}]}";
    engine::GameObject* object = world.Build(json);
    ASSERT_TRUE(object);
    Save* save = object->GetComponent<Save>();

    world.Advance(59.5f);
    EXPECT_EQ(save->SavesCommitted(), 0);
    EXPECT_TRUE(feed->Lines().empty());

    world.Advance(1.f);
    EXPECT_EQ(save->SavesCommitted(), 1);
    EXPECT_EQ(world.save->FlushCount(), 1);
    // An assertion that ends the test on a mismatch, because front() below needs a line to exist.
    ASSERT_EQ(feed->Lines(), std::vector<std::string>{c.text});
    engine::GameObject* line = feed->LineObjects().front();
    EXPECT_EQ(line->GetComponent<engine::Text>()->GetColor(), c.color);
    EXPECT_FLOAT_EQ(line->GetComponent<engine::RectTransform>()->m_SizeDelta.y, 16.f);

    world.Advance(50.f);
    EXPECT_EQ(save->SavesCommitted(), 1);
    world.Advance(10.f);
    EXPECT_EQ(save->SavesCommitted(), 2);
}

// The lower-case "turkish" gets the English text, so language names are matched with their case.
// The cases without a colour field expect red, the default; [0, 1, 0, 1] must arrive as green.
INSTANTIATE_TEST_SUITE_P(InEachLanguage, SaveNotice,
                         testing::Values(NoticeCase{"English", "ENGLISH", nullptr, "<color=#FFEB04>Game Saved</color>",
                                                    engine::Color::Red()},
                                         NoticeCase{"Turkish", "TURKISH", "[0, 1, 0, 1]",
                                                    "<color=#FFEB04>Oyun Kaydedildi</color>", engine::Color::Green()},
                                         NoticeCase{"Unrecognised", "turkish", nullptr,
                                                    "<color=#FFEB04>Game Saved</color>", engine::Color::Red()}),
                         [](const testing::TestParamInfo<NoticeCase>& info) { return info.param.label; });

TEST_F(SaveTest, PauseResumeAndQuitEachSaveSilentlyAndRestartTheTimer)
{
    Save* save = AddSave();
    world.Advance(50.f);
    // Going into the pause and coming out of it are two separate saves, so the count goes to 1
    // here and to 2 at the resume.
    world.GetEngine().NotifyApplicationPause(true);
    EXPECT_EQ(save->SavesCommitted(), 1);
    world.GetEngine().NotifyApplicationPause(false);
    EXPECT_EQ(save->SavesCommitted(), 2);
    EXPECT_FLOAT_EQ(save->SaveTimer, 0.f);

    // Sixty seconds from the resume, not from the start.
    world.Advance(50.f);
    EXPECT_EQ(save->SavesCommitted(), 2);
    world.Advance(10.5f);
    EXPECT_EQ(save->SavesCommitted(), 3);
    // The single line comes from the timed save, 60.5 s after the resume. Had the pause or the
    // resume shown a notice, there would be more.
    ASSERT_EQ(feed->Lines().size(), 1u);

    world.GetEngine().NotifyApplicationQuit();
    EXPECT_EQ(save->SavesCommitted(), 4);
    EXPECT_EQ(feed->Lines().size(), 1u);
}

// The copy takes over the serialized colour but not the elapsed time. At 61 s the original has
// saved, while the copy, made at 30 s, has run for only 31 s; another 30 s brings it to 61 and to
// its first save. A copied timer would have made both save together.
TEST_F(SaveTest, ACopyOfALiveAutosaveRunsATimerOfItsOwn)
{
    Save* original = AddSave();
    original->m_MessageColor = engine::Color::Blue();
    world.Advance(30.f);
    engine::GameObject* copy =
        engine::ContentLoader::Instantiate(original->GetGameObject(), {}, engine::Math::Identity());
    ASSERT_TRUE(copy);
    Save* second = copy->GetComponent<Save>();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->m_MessageColor, engine::Color::Blue());
    world.Advance(31.f);
    EXPECT_EQ(original->SavesCommitted(), 1);
    EXPECT_EQ(second->SavesCommitted(), 0);
    world.Advance(30.f);
    EXPECT_EQ(second->SavesCommitted(), 1);
}

TEST_F(SaveTest, OneSaveGoesThroughTheOwnersInOrderAndCommitsOnce)
{
    // Created out of order: the save's order is its own.
    Owner("Player", "Untagged", SaveRole::Player)->m_FlushAfterWriting = true;
    Owner("Anvil A", "Anvil");
    Owner("Sky", "Untagged", SaveRole::Sky);
    Owner("Campfire C", "Campfire");
    // This owner and the player ask for a flush of their own in the middle of the save. The flush
    // count of 1 further down shows that these requests do not commit a half-written save.
    Owner("Box", "StorageBox")->m_FlushAfterWriting = true;
    Owner("Airdrops", "Untagged", SaveRole::Airdrop);
    Owner("Furnace F", "Furnace");
    Owner("Inventory", "Untagged", SaveRole::Inventory);
    Owner("Other Sky", "Untagged", SaveRole::Sky);
    auto* kit = world.Create("Kit")->AddComponent<NameListStorage>();
    kit->m_Journal = &journal;
    Save* save = AddSave();
    // With two owners in the Sky role, the explicit reference decides. "Sky" must not appear in
    // the journal, which is why ten participants leave nine entries.
    save->m_Sky = engine::Ref<engine::GameObject>(world.GetScene().Find("Other Sky"));

    ASSERT_TRUE(save->SaveGame());
    // Checked first because the lines below index into the journal and take an iterator at offset
    // 4.
    ASSERT_EQ(journal.size(), 9u);
    EXPECT_EQ(journal[0], "Box");
    // The journal holds the numbered name, not "Furnace F", so the rename happens before the owner
    // writes. Otherwise its records would lie under a name that is given up at once. "Box" matches
    // no naming pattern and stays as it is.
    EXPECT_TRUE(journal[1].starts_with("Furnace - ")) << journal[1];
    EXPECT_TRUE(journal[2].starts_with("Campfire - ")) << journal[2];
    EXPECT_TRUE(journal[3].starts_with("Anvil - ")) << journal[3];
    EXPECT_EQ(std::vector<std::string>(journal.begin() + 4, journal.end()),
              (std::vector<std::string>{"Player", "Inventory", "Other Sky", "Airdrops", "Kit"}));
    EXPECT_EQ(world.save->FlushCount(), 1);
    EXPECT_EQ(world.settings->FlushCount(), 1);
    EXPECT_FALSE(world.save->HasPendingChanges());
    // Reads from the committed contents instead of the live store, so a value that was merely
    // pending would not pass.
    EXPECT_EQ(world.save->Reopened().GetInt("BoxSaved"), 1);
}

struct NamingCase
{
    const char* label;
    const char* name;
    const char* tag;
    const char* prefix; // null: the name stays
};

class SaveNaming : public SaveTest, public testing::WithParamInterface<NamingCase>
{
};

// Only the prefix and the form of the number are checked, since the number given is not fixed. The
// second save must find the numbered name and leave it alone; a new number each time would cut the
// owner off from its earlier records.
TEST_P(SaveNaming, AnOwnerIsNumberedAtItsFirstSaveAndKeepsThatName)
{
    const NamingCase& c = GetParam();
    engine::GameObject* owner = world.Tagged(c.name, c.tag);
    Save* save = AddSave();
    save->SaveGame();
    // A copy, not a reference, so that a rename by the second save would show up in the
    // comparison.
    const std::string first = owner->Name();
    if (!c.prefix)
        EXPECT_EQ(first, c.name);
    else
    {
        int number = -1;
        EXPECT_TRUE(OwnerNames::ParseNumbered(first, c.prefix, number)) << first;
    }
    save->SaveGame();
    EXPECT_EQ(owner->Name(), first);
}

// A rename needs a fitting tag and a fitting name together: "Storage Box" without the tag and a
// "Furnace" tagged Anvil both stay. The words may stand anywhere in the name, as in "Big Storage
// Box 2". "Metal Storage Box" contains "Storage Box" too, so the metal kind has to win over the
// plain one.
INSTANTIATE_TEST_SUITE_P(EveryKind, SaveNaming,
                         testing::Values(NamingCase{"StorageBox", "Storage Box(Clone)", "StorageBox", "Storage - "},
                                         NamingCase{"MetalStorageBox", "Metal Storage Box(Clone)", "StorageBox",
                                                    "Metal Storage - "},
                                         NamingCase{"BoxWordInside", "Big Storage Box 2", "StorageBox", "Storage - "},
                                         NamingCase{"OtherBox", "Chest", "StorageBox", nullptr},
                                         NamingCase{"Furnace", "Furnace(Clone)", "Furnace", "Furnace - "},
                                         NamingCase{"Campfire", "Campfire", "Campfire", "Campfire - "},
                                         NamingCase{"Anvil", "Anvil(Clone)(Clone)", "Anvil", "Anvil - "},
                                         NamingCase{"UntaggedBox", "Storage Box", "Untagged", nullptr},
                                         NamingCase{"FurnaceTaggedAnvil", "Furnace", "Anvil", nullptr}),
                         [](const testing::TestParamInfo<NamingCase>& info) { return info.param.label; });

// Records are keyed by name, so a shared number would mix the contents of two boxes. Besides 300
// new boxes there are two that already carry the same number: the first keeps "Storage - 7" and
// the second is renumbered.
TEST_F(SaveTest, NumbersAreNeverSharedByTwoOwnersOfOneKind)
{
    std::vector<engine::GameObject*> boxes;
    for (int i = 0; i < 300; ++i)
        boxes.push_back(world.Tagged("Storage Box(Clone)", "StorageBox"));
    engine::GameObject* twinA = world.Tagged("Storage - 7", "StorageBox");
    engine::GameObject* twinB = world.Tagged("Storage - 7", "StorageBox");
    AddSave()->SaveGame();

    // A set drops duplicates, so 302 entries for 300 boxes and two twins means that no name occurs
    // twice.
    std::set<std::string> names;
    for (engine::GameObject* box : boxes)
        names.insert(box->Name());
    names.insert(twinA->Name());
    names.insert(twinB->Name());
    EXPECT_EQ(names.size(), 302u);
    EXPECT_EQ(twinA->Name(), "Storage - 7");
    EXPECT_TRUE(world.ExpectLogged(
        "Two objects are named \"Storage - 7\"; /Storage - 7 gets a new number so that their records stay apart"));
}

TEST_F(SaveTest, ANewStationTakesTheOneNumberNoObjectCarriesYet)
{
    // Fills each number from 0 to MaxNumber inclusive except 4242. These objects have no Anvil
    // tag, so a number counts as taken by the name alone, whatever object carries it.
    for (int n = 0; n <= OwnerNames::MaxNumber; ++n)
        if (n != 4242)
            world.Create("Anvil - " + std::to_string(n));
    engine::GameObject* anvil = world.Tagged("Anvil", "Anvil");
    Save* save = AddSave();
    save->SaveGame();
    EXPECT_EQ(anvil->Name(), "Anvil - 4242");

    // The first save used up the last free number. The search has to end without one, leave the
    // plain name and log it, instead of running on or handing out a duplicate.
    engine::GameObject* another = world.Tagged("Anvil", "Anvil");
    save->SaveGame();
    EXPECT_EQ(another->Name(), "Anvil");
    EXPECT_TRUE(world.ExpectLogged("Every number of \"Anvil - \" is taken; /Anvil keeps its name"));
}

TEST(SaveRestart, BoxesComeBackWithTheirOwnSlotsUnderTheNamesTheKitKept)
{
    const ItemDatabase database = MakeSaveDatabase();
    // Makes a pistol with the given rounds out of 12; the differing counts later tell whose slot
    // was restored.
    auto pistolWith = [&](int rounds) {
        auto pistol = SavableItem::Create(*database.FindItemByName("Pistol"));
        ItemProperty::Value* ammo = pistol->GetPropertyValue("Ammo");
        ammo->SetValue(ItemProperty::Type::Int, ItemProperty::Int(rounds, 12));
        return pistol;
    };
    // Declared outside the block so that the committed contents outlive the first world.
    platform::MemoryKeyValueStore committedSettings, committedSave;
    std::string storage;
    {
        PersistenceWorld first;
        auto* kit = first.Create("Kit")->AddComponent<NameListStorage>();
        std::vector<SlotBox*> boxes;
        for (const char* name : {"Storage Box(Clone)", "Metal Storage Box(Clone)"})
        {
            engine::GameObject* go = first.Tagged(name, "StorageBox");
            boxes.push_back(go->AddComponent<SlotBox>());
            boxes.back()->m_Database = &database;
            // The kit stores the names of these parts. It is written after the boxes have been
            // numbered, so the stored list holds the new names and leads to the boxes' records.
            kit->m_Parts.emplace_back(go);
        }
        // Both boxes use slot 0, with 3 and 9 rounds, so records that got mixed up between boxes
        // would show as a wrong count.
        boxes[0]->Slot(0).SetItem(pistolWith(3));
        boxes[0]->Slot(5).SetItem(SavableItem::Create(*database.FindItemByName("Log"), 40));
        boxes[1]->Slot(0).SetItem(pistolWith(9));
        Save* save = first.Create("Save")->AddComponent<Save>();
        ASSERT_TRUE(save->SaveGame());

        // Emptied since the first save: its keys go at the second.
        boxes[0]->Slot(5).SetItem(nullptr);
        ASSERT_TRUE(save->SaveGame());
        const std::string box0 = boxes[0]->GetGameObject().Name();
        // Each of the five keys of the slot must go; one left behind could bring back part of an
        // item that is no longer there.
        for (const char* stem : {"Storage_5", "StorageAmount_5", "StorageEsyalarDura_5", "StorageEsyalarAmmo_5",
                                 "StorageEsyalarContainerAmount_5"})
            EXPECT_FALSE(first.save->HasKey(box0 + stem)) << stem;
        // Takes only what was committed, as a restart would find it.
        committedSettings = first.settings->Reopened();
        committedSave = first.save->Reopened();
    }

    PersistenceWorld next;
    next.Install(committedSettings, committedSave);
    // The kit re-creates the boxes with the names it kept.
    std::vector<SlotBox*> restored;
    const std::string names = SaveStore::Get().GetString(IBuildingStorage::StorageKey);
    // Each name ends with a newline. For "Storage - 5\n" the newline is at 11, so the name is
    // characters 0 to 10 and the next search starts at 12; text after the last newline is ignored.
    for (std::size_t start = 0, end; (end = names.find('\n', start)) != std::string::npos; start = end + 1)
    {
        SlotBox* box = next.Tagged(names.substr(start, end - start), "StorageBox")->AddComponent<SlotBox>();
        box->Restore(database);
        restored.push_back(box);
    }
    // Guards the indexing below. The order is that of the kit's parts: the plain box first, then
    // the metal one.
    ASSERT_EQ(restored.size(), 2u);
    EXPECT_TRUE(restored[0]->GetGameObject().Name().starts_with("Storage - "));
    EXPECT_TRUE(restored[1]->GetGameObject().Name().starts_with("Metal Storage - "));
    ASSERT_TRUE(restored[0]->Slot(0).HasItem());
    ASSERT_TRUE(restored[1]->Slot(0).HasItem());
    EXPECT_EQ(restored[0]->Slot(0).CurrentItem()->GetPropertyValue("Ammo")->m_Int.Current(), 3);
    EXPECT_EQ(restored[1]->Slot(0).CurrentItem()->GetPropertyValue("Ammo")->m_Int.Current(), 9);
    EXPECT_FALSE(restored[0]->Slot(5).HasItem());
}

// What one bad row in save.db costs a continued game on the real files: only that row.
TEST(SaveRestart, ValuesTheGameCannotReadSpoilNoMoreThanTheirOwnKeysAndSurviveTheSaves)
{
    const ItemDatabase database = MakeSaveDatabase();
    TempDirectory dir;
    const std::string path = dir.File("save.db");
    {
        // The block closes this store before raw SQL touches the same file.
        platform::SqliteKeyValueStore file(path);
        file.SetInt("Saved", 1);
        file.SetString(IBuildingStorage::StorageKey, "Storage - 5\n");
        file.SetString("Storage - 5Storage_0", "Pistol");
        file.SetInt("Storage - 5StorageAmount_0", 1);
        file.SetInt("Storage - 5StorageEsyalarAmmo_0", 6);
        // This item is expected to leave its slot empty on restore, yet its keys must still be in
        // the file at the end.
        file.SetString("Storage - 5Storage_1", "Iron Spear");
        file.SetInt("Storage - 5StorageAmount_1", 1);
        file.SetString("Storage - 5Storage_2", "Log");
        file.SetInt("Storage - 5StorageAmount_2", 30);
        ASSERT_TRUE(file.Flush());
    }
    // Plants values behind the store's back: 4294967296 is 2^32 and does not fit 32 bits, 9e999
    // overflows to infinity in SQLite, and x'0102' is a blob.
    RunSql(path, "INSERT INTO entries VALUES('Coins', 4294967296);"
                 "INSERT INTO entries VALUES('Storage - 5StorageEsyalarDura_0', 9e999);"
                 "INSERT INTO entries VALUES('AirdropTimer', x'0102');");

    PersistenceWorld world;
    // Puts the files in place of the world's stores; from here on SaveStore::Get() reads save.db.
    GameStores::OpenFiles(dir.Path());
    ASSERT_TRUE(SaveStore::Get().HasKey("Saved")) << "a continued game";
    SlotBox* box = world.Tagged("Storage - 5", "StorageBox")->AddComponent<SlotBox>();
    box->m_Database = &database;
    box->Restore(database);
    ASSERT_TRUE(box->Slot(0).HasItem());
    EXPECT_EQ(box->Slot(0).CurrentItem()->GetPropertyValue("Ammo")->m_Int.Current(), 6);
    // The infinite durability is not taken over; the pistol has 300 instead, while the ammo beside
    // it is still read as 6.
    EXPECT_FLOAT_EQ(box->Slot(0).CurrentItem()->GetPropertyValue("Durability")->m_Float.Current(), 300.f);
    EXPECT_FALSE(box->Slot(1).HasItem());
    ASSERT_TRUE(box->Slot(2).HasItem());
    EXPECT_EQ(box->Slot(2).CurrentItem()->CurrentInStack(), 30);
    EXPECT_EQ(SaveStore::Get().GetInt("Coins"), 0);
    EXPECT_TRUE(world.ExpectLogged("Key \"Coins\" in store \"" + path +
                                   "\" holds an integer outside 32 "
                                   "bits (4294967296); it reads as the default and stays in the file as it "
                                   "is until the key is written."));

    // Saves twice because the second save is the one that removes the keys of slots emptied since
    // the first. Slot 1 looks empty but was never emptied by the player, so its keys must survive
    // both.
    Save* save = world.Create("Save")->AddComponent<Save>();
    ASSERT_TRUE(save->SaveGame());
    ASSERT_TRUE(save->SaveGame());
    GameStores::Close();
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"platform.db", "save.db", "settings.db"}))
        << "nothing was set aside";

    platform::SqliteKeyValueStore file(path);
    // Nothing in this scene writes these two keys, so the bad values stay untouched. The
    // durability key is written with its slot, and so now holds a readable 300.
    EXPECT_EQ(file.TypeOf("Coins"), platform::ValueType::Unreadable);
    EXPECT_EQ(file.TypeOf("AirdropTimer"), platform::ValueType::Unreadable);
    EXPECT_EQ(file.GetFloat("Storage - 5StorageEsyalarDura_0"), 300.f);
    EXPECT_EQ(file.GetString("Storage - 5Storage_1"), "Iron Spear");
    EXPECT_EQ(file.GetInt("Storage - 5StorageAmount_1"), 1);
    EXPECT_EQ(file.GetInt("Storage - 5StorageAmount_2"), 30);
}

TEST_F(SaveTest, ASaveThatCannotBeCommittedShowsNoNoticeAndSaysSo)
{
    TempDirectory dir;
    platform::SqliteStoreOptions options;
    // The file does not exist and may not be created, so the commit of the save store fails.
    options.m_CreateIfMissing = false;
    GameStores::Use(std::make_unique<platform::MemoryKeyValueStore>(),
                    std::make_unique<platform::SqliteKeyValueStore>(dir.File("gone.db"), options));
    Save* save = AddSave();
    // Past the 60 s deadline, so a save was attempted: the zero count and the empty feed come from
    // the failed commit, not from a timer that had not run out.
    world.Advance(61.f);
    EXPECT_EQ(save->SavesCommitted(), 0);
    EXPECT_TRUE(feed->Lines().empty());
    EXPECT_TRUE(world.ExpectLogged("The game could not be saved; what was written is kept for the next save"));
}

// A partial failure: the commit still counts and the box's value is in the store, but the player
// gets no notice, since placed parts would be missing after a restart.
TEST_F(SaveTest, ABuildingStorageThatFailsIsReportedAndTheRestIsStillCommitted)
{
    auto* kit = world.Create("Kit")->AddComponent<NameListStorage>();
    kit->m_Fails = true;
    Owner("Box", "StorageBox");
    Save* save = AddSave();
    world.Advance(61.f);
    EXPECT_EQ(save->SavesCommitted(), 1);
    EXPECT_TRUE(feed->Lines().empty());
    EXPECT_EQ(world.save->Reopened().GetInt("BoxSaved"), 1);
    EXPECT_TRUE(world.ExpectLogged("The building storage could not be written; the parts placed since the last save "
                                   "will be missing after a restart"));
}

// A missing owner is no failure: SaveGame returns true and both saves are committed. Each message
// has a count of 1 after two saves, so a timed save does not repeat it every minute.
TEST_F(SaveTest, MissingOwnersAreLoggedOnceAndTheSaveGoesOn)
{
    Save* save = AddSave();
    // The reference is set, but its object has no component that can save as the player, which is
    // logged differently from a role that nobody in the scene fills.
    save->m_Player = engine::Ref<engine::GameObject>(world.Create("Empty Player"));
    EXPECT_TRUE(save->SaveGame());
    EXPECT_TRUE(save->SaveGame());
    EXPECT_EQ(world.Log().Count("Save: /Empty Player has nothing to save as the player"), 1);
    EXPECT_EQ(world.Log().Count("Save: the scene has no sky to save"), 1);
    EXPECT_EQ(world.Log().Count("Save: the scene has no building storage to save"), 1);
    EXPECT_EQ(save->SavesCommitted(), 2);
}

} // namespace
} // namespace vh::test
