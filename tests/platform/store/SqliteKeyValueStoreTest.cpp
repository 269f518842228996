/*
 * Runs the SQLite-backed store against real files, each test in a temporary directory of its own.
 * A test usually writes through one store, flushes, and then judges the result through a second
 * store on the same path or through plain SQLite, so that values held in memory cannot hide what
 * the file lacks. Files the store could not produce itself are made with raw bytes or raw SQL
 * before it opens them. Inner scopes matter throughout: they close a store, and with it its SQLite
 * connection, before the next step touches the file. Log texts are compared word for word, so
 * rewording a message in the store means changing it here too.
 */
#include "platform/store/SqliteKeyValueStore.h"

#include "StoreTestFiles.h"
#include "support/LogCapture.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <sqlite3.h>

namespace vh::platform
{
namespace
{

using test::Exists;
using test::ReadFile;
using test::RunSql;
using test::TempDirectory;
using test::WriteFile;
using Result = SqliteKeyValueStore::OpenResult;

using Dump = std::map<std::string, StoreValue>;

// Reads each key with the getter of its own type, so a value that changed type makes a different
// dump even when the number is the same. Everything but Int and Float falls to the string getter,
// so an Unreadable key would pass for a string; the tests that dump a store have no such keys.
Dump DumpOf(const KeyValueStore& store)
{
    Dump dump;
    for (const std::string& key : store.Keys())
        switch (store.TypeOf(key))
        {
        case ValueType::Int:
            dump.emplace(key, store.GetInt(key));
            break;
        case ValueType::Float:
            dump.emplace(key, store.GetFloat(key));
            break;
        default:
            dump.emplace(key, store.GetString(key));
        }
    return dump;
}

// Both maps are sorted by key, so equal dumps line up pair by pair. The sizes must be compared
// first, because std::equal is given no end for b and would run past it if a were longer.
bool SameDump(const Dump& a, const Dump& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) {
               return x.first == y.first && SameValue(x.second, y.second);
           });
}

TEST(SqliteKeyValueStore, ANewFileIsCreatedAndThenOpened)
{
    TempDirectory dir;
    const std::string path = dir.File("save.db");
    {
        SqliteKeyValueStore store(path);
        EXPECT_EQ(store.GetOpenResult(), Result::Created);
        EXPECT_TRUE(store.IsAttached());
        EXPECT_TRUE(store.Keys().empty());
        store.SetInt("Saved", 1);
        EXPECT_TRUE(store.Flush());
    }
    // The first store is gone by now, so the result and the value can only come from the file.
    SqliteKeyValueStore store(path);
    EXPECT_EQ(store.GetOpenResult(), Result::Opened);
    EXPECT_EQ(store.GetInt("Saved"), 1);
}

TEST(SqliteKeyValueStore, AnEmptyFileBecomesAStore)
{
    TempDirectory dir;
    const std::string path = dir.File("save.db");
    // A file of zero bytes counts as new, not as damaged: the result is Created and nothing is
    // moved aside.
    WriteFile(path, "");
    {
        SqliteKeyValueStore store(path);
        EXPECT_EQ(store.GetOpenResult(), Result::Created);
        store.SetString("Language", "TURKISH");
        EXPECT_TRUE(store.Flush());
    }
    EXPECT_EQ(SqliteKeyValueStore(path).GetString("Language"), "TURKISH");
    // SQLite removes its -wal and -shm files when the last connection closes, so a leftover name
    // here would mean a connection still open or a file moved aside.
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"save.db"}));
}

TEST(SqliteKeyValueStore, WritesReachOtherOpenersOnlyAtTheFlush)
{
    TempDirectory dir;
    const std::string path = dir.File("save.db");
    SqliteKeyValueStore writer(path);
    writer.SetInt("Coins", 10);
    writer.SetInt("Saved", 1);
    ASSERT_TRUE(writer.Flush());

    writer.SetInt("Coins", 20);
    writer.DeleteKey("Saved");
    writer.SetString("Language", "TURKISH");
    // Opened while the writer holds a changed, a deleted and a new key, none of them flushed, so
    // it must see the first flush exactly.
    SqliteKeyValueStore before(path);
    EXPECT_TRUE(SameDump(DumpOf(before), Dump{{"Coins", 10}, {"Saved", 1}}));

    // The delete-all also cancels the pending Coins = 20 and Language, so the next flush leaves
    // Hour alone in the file.
    writer.DeleteAll();
    writer.SetInt("Hour", 8);
    EXPECT_TRUE(SameDump(DumpOf(SqliteKeyValueStore(path)), Dump{{"Coins", 10}, {"Saved", 1}}));

    ASSERT_TRUE(writer.Flush());
    EXPECT_TRUE(SameDump(DumpOf(SqliteKeyValueStore(path)), Dump{{"Hour", 8}}));
    // An opener reads the file once, at open.
    EXPECT_EQ(before.GetInt("Coins"), 10);
}

TEST(SqliteKeyValueStore, TheFileEndsInTheLastStateOfEveryKey)
{
    struct Case
    {
        const char* what;
        std::function<void(KeyValueStore&)> writes; // after Coins = 1 and Hour = 2.5 were flushed
        Dump expected;
    };
    const std::vector<Case> cases = {
        {"deleted and set back to the flushed value",
         [](KeyValueStore& s) {
             // The delete and the set cancel out, but the row must still be in the file after the
             // flush; a delete carried out after the set would lose it.
             s.DeleteKey("Coins");
             s.SetInt("Coins", 1);
         },
         {{"Coins", 1}, {"Hour", 2.5f}}},
        {"changed and changed back",
         [](KeyValueStore& s) {
             s.SetInt("Coins", 2);
             s.SetInt("Coins", 1);
         },
         {{"Coins", 1}, {"Hour", 2.5f}}},
        {"same number, another type",
         [](KeyValueStore& s) { s.SetFloat("Coins", 1.0f); },
         {{"Coins", 1.0f}, {"Hour", 2.5f}}},
        {"negative zero over a value",
         [](KeyValueStore& s) { s.SetFloat("Hour", -0.0f); },
         {{"Coins", 1}, {"Hour", -0.0f}}},
        {"written and deleted before the flush",
         [](KeyValueStore& s) {
             s.SetInt("Temp", 3);
             s.DeleteKey("Temp");
         },
         {{"Coins", 1}, {"Hour", 2.5f}}},
        {"deleted all, one set again with its old value",
         [](KeyValueStore& s) {
             // Coins ends at its flushed value, yet this is not a change undone: Hour must still
             // go, and Coins must survive the clearing of the table.
             s.DeleteAll();
             s.SetInt("Coins", 1);
         },
         {{"Coins", 1}}},
        {"deleted all, a key set and deleted",
         [](KeyValueStore& s) {
             s.DeleteAll();
             // Hour is in the file as 2.5 from the first flush. Dropping only the pending write
             // would let that old row come back, so the earlier delete-all has to keep its effect.
             s.SetInt("Hour", 1);
             s.DeleteKey("Hour");
         },
         {}},
        {"deleted all twice around writes",
         [](KeyValueStore& s) {
             // Day falls to the second delete-all and Month comes after it, so only Month is left:
             // the order of writes around each delete-all counts.
             s.DeleteAll();
             s.SetInt("Day", 3);
             s.DeleteAll();
             s.SetInt("Month", 4);
         },
         {{"Month", 4}}},
    };
    for (const Case& c : cases)
    {
        TempDirectory dir;
        const std::string path = dir.File("save.db");
        SqliteKeyValueStore store(path);
        store.SetInt("Coins", 1);
        store.SetFloat("Hour", 2.5f);
        ASSERT_TRUE(store.Flush());
        c.writes(store);
        // The same expectation is checked twice, here on the values in memory and after the flush
        // on a fresh store, so the getters and the file cannot drift apart.
        EXPECT_TRUE(SameDump(DumpOf(store), c.expected)) << c.what << " (before the flush)";
        ASSERT_TRUE(store.Flush()) << c.what;
        EXPECT_FALSE(store.HasPendingChanges()) << c.what;
        EXPECT_TRUE(SameDump(DumpOf(SqliteKeyValueStore(path)), c.expected)) << c.what;
    }
}

TEST(SqliteKeyValueStore, DamagedFilesAreMovedAsideAndTheStoreStartsEmpty)
{
    struct Case
    {
        const char* what;
        std::function<void(const std::string& path)> make;
        std::string reason; // empty: whatever SQLite says
    };
    const std::vector<Case> cases = {
        {"not a database",
         [](const std::string& p) { WriteFile(p, "Coins=250\nSaved=1\nthis is no database, just a text file\n"); },
         "file is not a database"},
        {"another program's database",
         [](const std::string& p) {
             // A sound SQLite database, but without the application_id that the next two cases
             // set, so it is refused by its identity and not by its content.
             RunSql(p, "CREATE TABLE scores(name TEXT, points INTEGER);"
                       "INSERT INTO scores VALUES('a', 1);");
         },
         "not a store file of this game"},
        {"a later store format",
         [](const std::string& p) {
             // The table and the application_id are right and only user_version differs. A file of
             // a later format is therefore moved aside whole rather than read as format 1.
             RunSql(p, "CREATE TABLE entries(name TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT, WITHOUT ROWID;"
                       "PRAGMA application_id = 1447578454; PRAGMA user_version = 2;");
         },
         "store format 2, expected 1"},
        {"the table missing",
         [](const std::string& p) {
             // Both header numbers match here, so the damage shows only when the entries table is
             // used.
             RunSql(p, "CREATE TABLE other(x); PRAGMA application_id = 1447578454; PRAGMA user_version = 1;");
         },
         "no such table: entries"},
        {"a damaged page",
         [](const std::string& p) {
             {
                 // The 3000 values of 40 characters come to 120000 bytes, about 29 pages of 4096,
                 // well over the 8 pages asserted below. The scope closes the store so that SQLite
                 // folds its log into the main file before the raw bytes are read.
                 SqliteKeyValueStore store(p);
                 for (int i = 0; i < 3000; ++i)
                     store.SetString("EnvanterEsyalar_" + std::to_string(i), std::string(40, 'a' + i % 26));
                 store.Flush();
             }
             std::string bytes = ReadFile(p);
             ASSERT_GT(bytes.size(), 8u * 4096u);
             // Overwrites bytes 12288 up to 20480, the fourth and fifth page. The header in the
             // first page stays intact, so the file still looks like a database and the damage has
             // to be found further in.
             std::fill(bytes.begin() + 3 * 4096, bytes.begin() + 5 * 4096, '\xAB');
             WriteFile(p, bytes);
         },
         ""},
    };
    for (const Case& c : cases)
    {
        TempDirectory dir;
        const std::string path = dir.File("save.db");
        c.make(path);
        // Read before the store opens the path, because afterwards the path holds the new, empty
        // store.
        const std::string original = ReadFile(path);

        test::LogCapture log;
        {
            SqliteKeyValueStore store(path);
            ASSERT_EQ(store.GetOpenResult(), Result::MovedAside) << c.what;
            EXPECT_TRUE(store.IsAttached()) << c.what;
            EXPECT_TRUE(store.Keys().empty()) << c.what;

            const std::string moved = store.MovedAsidePath();
            // The min keeps substr from throwing when the moved path is shorter than the original,
            // for instance empty; the regex then fails as an ordinary expectation. What follows
            // the path must be the suffix with 8 and 6 digits and nothing more.
            EXPECT_TRUE(std::regex_match(moved.substr(std::min(moved.size(), path.size())),
                                         std::regex(R"(\.corrupt-\d{8}-\d{6})")))
                << c.what << ": " << moved;
            EXPECT_EQ(moved.substr(0, path.size()), path) << c.what;
            EXPECT_TRUE(ReadFile(moved) == original) << c.what << ": the damaged file must be kept as it was";

            bool logged = false;
            const std::string head = "Store file \"" + path + "\" is damaged (";
            const std::string tail = "); moved it to \"" + moved + "\" and started with an empty store.";
            // One matching error line is enough. With an empty reason only the text around the
            // brackets is compared, since the words inside them are SQLite's own.
            for (const engine::LogLine& line : log.Lines())
                logged |= line.level == engine::LogLevel::Error && line.text.starts_with(head) &&
                          line.text.ends_with(tail) && (c.reason.empty() || line.text == head + c.reason + tail);
            EXPECT_TRUE(logged) << c.what << ": no line " << head << c.reason << tail;

            // The replacement must be a working store at the old path: this write has to survive a
            // reopen, and be the only key there.
            store.SetInt("Saved", 1);
            EXPECT_TRUE(store.Flush()) << c.what;
        }
        SqliteKeyValueStore reopened(path);
        EXPECT_EQ(reopened.GetOpenResult(), Result::Opened) << c.what;
        EXPECT_EQ(reopened.Keys(), (std::vector<std::string>{"Saved"})) << c.what;
    }
}

// A row as the file's own table holds it: the type and the quoted value of one key, or "" when there is none.
std::string RowOf(const std::string& path, const std::string& key)
{
    // Goes to the table through plain SQLite, because the store's getters would hide an unreadable
    // value behind a default. The connection is read-only, so looking cannot change the file, and
    // it also works while a store has the file open.
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    std::string row;
    sqlite3_stmt* statement = nullptr;
    // quote() writes a value as an SQL literal, so the blob with bytes 00 and ff comes back as
    // X'00FF' and can be compared as text.
    sqlite3_prepare_v2(db, "SELECT typeof(value), quote(value) FROM entries WHERE name = ?1", -1, &statement, nullptr);
    sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(statement) == SQLITE_ROW)
        row = std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))) + " " +
              reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
    // The statement has to be finalized first; sqlite3_close refuses to close a connection that
    // still has one.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return row;
}

TEST(SqliteKeyValueStore, OneValueTheGameCannotReadSpoilsOnlyItsKey)
{
    struct Case
    {
        const char* what;
        const char* sql; // the stored value
        const char* row; // as the file keeps it
        const char* held;
    };
    // Each value is one SQLite can store but the game's types cannot hold. Cut to 32 bits,
    // 4294967296 would turn into 0 and -2147483649 into 2147483647, both believable numbers. 9e999
    // is too large even for a double and is stored as infinity, while 1e308 and 3.5e38 are finite
    // doubles above the largest float, about 3.4e38.
    const Case cases[] = {
        {"an integer above 32 bits", "4294967296", "integer 4294967296", "an integer outside 32 bits (4294967296)"},
        {"an integer below 32 bits", "-2147483649", "integer -2147483649", "an integer outside 32 bits (-2147483649)"},
        {"a blob", "x'00ff'", "blob X'00FF'", "a blob of 2 bytes"},
        {"an infinity", "9e999", "real Inf", "a float that is not finite (inf)"},
        {"a negative infinity", "-9e999", "real -Inf", "a float that is not finite (-inf)"},
        {"a float beyond the float range", "1e308", "real 1.0e+308", "a float outside the float range (1e+308)"},
        {"a float just beyond the float range", "3.5e38", "real 3.5e+38", "a float outside the float range (3.5e+38)"},
    };
    for (const Case& c : cases)
    {
        TempDirectory dir;
        const std::string path = dir.File("save.db");
        {
            SqliteKeyValueStore store(path);
            store.SetInt("Saved", 1);
            store.SetString("EnvanterEsyalar_0", "Iron Spear");
            store.SetFloat("PlayerX", 12.5f);
            ASSERT_TRUE(store.Flush());
        }
        // Inserted with raw SQL after the store has closed, since its setters take only ints,
        // floats and strings that fit.
        RunSql(path, std::string("INSERT INTO entries VALUES('Coins', ") + c.sql + ");");

        test::LogCapture log;
        {
            SqliteKeyValueStore store(path);
            ASSERT_EQ(store.GetOpenResult(), Result::Opened) << c.what;
            EXPECT_LOGGED(log, "Key \"Coins\" in store \"" + path + "\" holds " + c.held +
                                   "; it reads as the default and stays in the file as it is until the key "
                                   "is written.");
            EXPECT_EQ(log.Lines().size(), 1u) << c.what;
            EXPECT_TRUE(store.HasKey("Coins")) << c.what;
            EXPECT_EQ(store.TypeOf("Coins"), ValueType::Unreadable) << c.what;
            // The key exists, yet each getter hands back the caller's default. The defaults 7, 2.5
            // and "none" differ from what an empty or zero value would give, so a silent
            // conversion would show.
            EXPECT_EQ(store.GetInt("Coins", 7), 7) << c.what;
            EXPECT_EQ(store.GetFloat("Coins", 2.5f), 2.5f) << c.what;
            EXPECT_EQ(store.GetString("Coins", "none"), "none") << c.what;
            EXPECT_EQ(log.Lines().size(), 1u) << c.what << ": the reads are not logged again";
            EXPECT_EQ(store.GetInt("Saved"), 1) << c.what;
            EXPECT_EQ(store.GetString("EnvanterEsyalar_0"), "Iron Spear") << c.what;
            EXPECT_EQ(store.GetFloat("PlayerX"), 12.5f) << c.what;

            // A save that does not write the key leaves it in the file as it was.
            store.SetInt("Saved", 2);
            // Holds only if a flush writes just the changed keys. Rewriting the whole table from
            // memory would lose the original value, which the store cannot reproduce.
            ASSERT_TRUE(store.Flush()) << c.what;
            EXPECT_EQ(RowOf(path, "Coins"), c.row) << c.what;
        }
        EXPECT_EQ(dir.Names(), (std::vector<std::string>{"save.db"})) << c.what << ": nothing is moved aside";
        {
            SqliteKeyValueStore store(path);
            EXPECT_EQ(store.GetInt("Saved"), 2) << c.what;
            // Writing the key is what ends its unreadable state: the row is replaced and reads as
            // a plain integer from then on.
            store.SetInt("Coins", 40);
            ASSERT_TRUE(store.Flush()) << c.what;
        }
        EXPECT_EQ(RowOf(path, "Coins"), "integer 40") << c.what;
    }
}

TEST(SqliteKeyValueStore, AnUnreadableValueGoesWithADeleteOrADeleteAll)
{
    TempDirectory dir;
    const std::string path = dir.File("save.db");
    {
        SqliteKeyValueStore store(path);
        store.SetInt("Saved", 1);
        ASSERT_TRUE(store.Flush());
    }
    // Two unreadable rows, so that deleting one can be seen to leave the other untouched.
    RunSql(path, "INSERT INTO entries VALUES('Coins', 4294967296);"
                 "INSERT INTO entries VALUES('Blob', x'00');");
    {
        SqliteKeyValueStore store(path);
        store.DeleteKey("Coins");
        EXPECT_FALSE(store.HasKey("Coins"));
        ASSERT_TRUE(store.Flush());
    }
    EXPECT_EQ(RowOf(path, "Coins"), "");
    EXPECT_EQ(RowOf(path, "Blob"), "blob X'00'");
    {
        SqliteKeyValueStore store(path);
        // The delete-all has to clear the table itself, including the row whose value the store
        // could not read.
        store.DeleteAll();
        ASSERT_TRUE(store.Flush());
    }
    EXPECT_EQ(RowOf(path, "Blob"), "");
}

TEST(SqliteKeyValueStore, TheLogFilesOfADamagedFileGoWithIt)
{
    TempDirectory dir;
    const std::string path = dir.File("save.db");
    WriteFile(path, "not a database, not at all, not even a little bit of one");
    // SQLite finds its log by name, as the database path plus -wal. Left behind, the old log would
    // lie beside a new database it does not belong to, so it must move under the new name together
    // with its file.
    WriteFile(path + "-wal", "old log");
    WriteFile(path + "-shm", "old index");

    SqliteKeyValueStore store(path);
    ASSERT_EQ(store.GetOpenResult(), Result::MovedAside);
    const std::string moved = store.MovedAsidePath();
    EXPECT_TRUE(ReadFile(moved + "-wal") == "old log");
    // The index is SQLite's own scratch file, rebuilt from the log whenever it is opened: it moves, but may change.
    EXPECT_TRUE(Exists(moved + "-shm"));
    // The new store may keep a log of its own under this name while it is open, so the content is
    // checked and not whether the file exists.
    EXPECT_TRUE(ReadFile(path + "-wal") != "old log");
    EXPECT_TRUE(store.Keys().empty());
}

TEST(SqliteKeyValueStore, DamageSeveralTimesInOneSecondKeepsEveryCopy)
{
    const std::vector<std::string> contents = {"first damaged file, long enough to be read",
                                               "second damaged file, also long enough", "third one, the same"};
    // The names differ only when the moves fall in one second; a tick in between makes the case try again.
    for (int attempt = 0; attempt < 5; ++attempt)
    {
        // A fresh directory for each attempt, so copies from an earlier one cannot take the names
        // and shift the numbering.
        TempDirectory dir;
        const std::string path = dir.File("settings.db");
        std::vector<std::string> moved;
        for (const std::string& bytes : contents)
        {
            WriteFile(path, bytes);
            // Lives only for this pass of the loop, so it is closed before the next damaged
            // content is written over its file.
            SqliteKeyValueStore store(path);
            ASSERT_EQ(store.GetOpenResult(), Result::MovedAside);
            moved.push_back(store.MovedAsidePath());
        }
        for (std::size_t i = 0; i < contents.size(); ++i)
            EXPECT_EQ(ReadFile(moved[i]), contents[i]);
        // Within one second the later names are the first name plus a number, so they start with
        // it. If the clock ticked, at least one has another time and the attempt proves nothing
        // about numbering, though the contents were still checked.
        if (moved[1].starts_with(moved[0]) && moved[2].starts_with(moved[0]))
        {
            EXPECT_EQ(moved[1], moved[0] + "-2");
            EXPECT_EQ(moved[2], moved[0] + "-3");
            return;
        }
    }
    FAIL() << "the three moves never fell in one second";
}

TEST(SqliteKeyValueStore, ADamagedFileIsLeftAsItIsWhenAsked)
{
    TempDirectory dir;
    const std::string path = dir.File("save.db");
    const std::string bytes = "Coins=250 and other things that are not a database file at all";
    WriteFile(path, bytes);

    test::LogCapture log;
    SqliteKeyValueStore store(path, {.m_MoveAsideDamaged = false});
    EXPECT_EQ(store.GetOpenResult(), Result::Damaged);
    EXPECT_FALSE(store.IsAttached());
    EXPECT_LOGGED(log, "Store file \"" + path + "\" is damaged (file is not a database); it was left as it is.");

    // Without a file the store still takes writes in memory. The flush then reports failure and
    // keeps the write pending instead of dropping it, hence the count of 1 in the message.
    store.SetInt("Coins", 1);
    EXPECT_FALSE(store.Flush());
    EXPECT_LOGGED(log, "Store file \"" + path + "\" is not open; nothing was saved (pending changes: 1).");
    EXPECT_TRUE(store.HasPendingChanges());
    EXPECT_EQ(ReadFile(path), bytes);
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"save.db"}));
}

TEST(SqliteKeyValueStore, AMissingFileIsNotCreatedWhenAsked)
{
    TempDirectory dir;
    const std::string path = dir.File("save.db");
    test::LogCapture log;
    SqliteKeyValueStore store(path, {.m_CreateIfMissing = false});
    EXPECT_EQ(store.GetOpenResult(), Result::Missing);
    EXPECT_FALSE(store.IsAttached());
    EXPECT_LOGGED(log, "Store file \"" + path + "\" does not exist.");
    store.SetInt("Coins", 1);
    // The flush must not make up for the missing file by creating it; the option holds for the
    // store's whole life, not only for the open.
    EXPECT_FALSE(store.Flush());
    EXPECT_FALSE(Exists(path));
}

TEST(SqliteKeyValueStore, AFileThatCannotBeOpenedIsLeftAlone)
{
    TempDirectory dir;
    // The parent folder does not exist, so SQLite cannot create the file. That gives Failed, not
    // Damaged or MovedAside, as there is no content to judge.
    const std::string path = dir.File("no-such-folder/save.db");
    test::LogCapture log;
    SqliteKeyValueStore store(path);
    EXPECT_EQ(store.GetOpenResult(), Result::Failed);
    EXPECT_FALSE(store.IsAttached());
    EXPECT_LOGGED(log,
                  "Store file \"" + path +
                      "\" cannot be opened (unable to open database file); the store starts empty and is not saved.");
    store.SetInt("Coins", 1);
    EXPECT_EQ(store.GetInt("Coins"), 1);
    EXPECT_FALSE(store.Flush());
    // The store has not created the missing folder either.
    EXPECT_TRUE(dir.Names().empty());
}

TEST(SqliteKeyValueStore, AFailedFlushKeepsTheWritesForTheNextFlush)
{
    TempDirectory dir;
    const std::string path = dir.File("save.db");
    // With a timeout of 0 the flush below fails at once instead of waiting for the lock.
    SqliteKeyValueStore store(path, {.m_BusyTimeoutMs = 0});
    store.SetInt("Coins", 1);
    ASSERT_TRUE(store.Flush());

    // Another process holds the write lock.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock straight away; a plain BEGIN would take none until its first
    // write, and the store's flush would get through.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    store.SetInt("Coins", 2);
    store.SetString("Language", "TURKISH");
    test::LogCapture log;
    EXPECT_FALSE(store.Flush());
    EXPECT_LOGGED(log,
                  "Flushing store file \"" + path +
                      "\" failed (database is locked); the changes are kept for the next flush (pending changes: 2).");
    EXPECT_TRUE(store.HasPendingChanges());
    EXPECT_EQ(store.GetInt("Coins"), 2);

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // Nothing was written since the failed flush, so both changes can reach the file only if the
    // store kept them.
    EXPECT_TRUE(store.Flush());
    EXPECT_TRUE(SameDump(DumpOf(SqliteKeyValueStore(path)), Dump{{"Coins", 2}, {"Language", std::string("TURKISH")}}));
}

TEST(SqliteKeyValueStore, TheFileIsAWriteAheadLoggedStoreOfTypedRows)
{
    TempDirectory dir;
    const std::string path = dir.File("save.db");
    {
        SqliteKeyValueStore store(path);
        store.SetInt("Coins", 250);
        store.SetFloat("Hour", 6.5f);
        store.SetString("Language", "TURKISH");
        ASSERT_TRUE(store.Flush());
    }
    // Opened with SQLite's defaults. Write-ahead logging is recorded in the file itself, so a
    // connection that never asked for it still reports wal.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    std::string rows;
    sqlite3_exec(
        db, "PRAGMA journal_mode; SELECT name, typeof(value), value FROM entries ORDER BY name;",
        [](void* out, int columns, char** values, char**) {
            for (int i = 0; i < columns; ++i)
                *static_cast<std::string*>(out) += std::string(values[i]) + (i + 1 < columns ? "|" : "\n");
            return 0;
        },
        &rows, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(rows, "wal\nCoins|integer|250\nHour|real|6.5\nLanguage|text|TURKISH\n");
}

} // namespace
} // namespace vh::platform
