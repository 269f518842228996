#include "platform/store/SqliteKeyValueStore.h"

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "platform/store/MoveStoreFileAside.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sqlite3.h>
#include <system_error>

namespace vh::platform
{
namespace
{

namespace fs = std::filesystem;

// "VHKV": marks a file as one of this game's stores, so that another SQLite file is never taken for one.
constexpr sqlite3_int64 kApplicationId = 0x56484B56;
constexpr sqlite3_int64 kSchemaVersion = 1;

constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE entries(name TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT, WITHOUT ROWID;"
    "PRAGMA application_id = 1447578454;"
    "PRAGMA user_version = 1;"
    "COMMIT;";
static_assert(kApplicationId == 1447578454 && kSchemaVersion == 1, "keep kCreateSchema in step");

struct StatementDeleter
{
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// A header claiming a format no SQLite of ours writes (a schema format past 4, say) comes back as a plain error,
// but it is damage all the same: left in place, the file would keep every later run from saving.
bool IsDamage(int rc, sqlite3* db)
{
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ||
           (primary == SQLITE_ERROR && db && std::string_view(sqlite3_errmsg(db)) == "unsupported file format");
}

// SQLite writes 1 (rollback journal) or 2 (write-ahead log) as the file format's write and read versions, bytes
// 18 and 19 of the header; any other value is damage too. A higher write version is the sly one: SQLite opens
// the file read-only, and it would show only as a failed write, on every run.
bool HasUnknownFileFormat(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    char header[20];
    if (!in.read(header, sizeof header) || std::memcmp(header, "SQLite format 3", 16) != 0)
        return false;
    auto known = [](char version) { return version == 1 || version == 2; };
    return !known(header[18]) || !known(header[19]);
}

int BindText(sqlite3_stmt* statement, int index, std::string_view text)
{
    return sqlite3_bind_text64(statement, index, text.data() ? text.data() : "", text.size(), SQLITE_STATIC,
                               SQLITE_UTF8);
}

int BindValue(sqlite3_stmt* statement, int index, const StoreValue& value)
{
    if (const int* i = std::get_if<int>(&value))
        return sqlite3_bind_int(statement, index, *i);
    if (const float* f = std::get_if<float>(&value))
        return sqlite3_bind_double(statement, index, static_cast<double>(*f));
    if (const std::string* text = std::get_if<std::string>(&value))
        return BindText(statement, index, *text);
    // Only ever read from a file, and a key that still holds it is never among the changed keys.
    return SQLITE_MISUSE;
}

std::string ColumnText(sqlite3_stmt* statement, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

// A stored value as the game holds it; what does not fit one of its types becomes an UnreadableValue.
StoreValue ColumnValue(sqlite3_stmt* statement, int column)
{
    switch (sqlite3_column_type(statement, column))
    {
    case SQLITE_INTEGER:
    {
        const sqlite3_int64 i = sqlite3_column_int64(statement, column);
        if (i < INT_MIN || i > INT_MAX)
            return UnreadableValue{"an integer outside 32 bits (" + engine::NumberText::Whole(i) + ")"};
        return static_cast<int>(i);
    }
    case SQLITE_FLOAT:
    {
        const double d = sqlite3_column_double(statement, column);
        if (!std::isfinite(d))
            return UnreadableValue{"a float that is not finite (" + engine::NumberText::Shortest(d) + ")"};
        if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
            return UnreadableValue{"a float outside the float range (" + engine::NumberText::Shortest(d) + ")"};
        return static_cast<float>(d);
    }
    case SQLITE_TEXT:
        return ColumnText(statement, column);
    case SQLITE_BLOB:
        return UnreadableValue{"a blob of " + engine::NumberText::Whole(sqlite3_column_bytes(statement, column)) +
                               " bytes"};
    default:
        return UnreadableValue{"no value (NULL)"};
    }
}

// Reads every row into `values`. A missing table or a key that is not text (no store of this game has
// either) sets `problem` and gives SQLITE_CORRUPT; any other failure gives SQLite's code with `problem`
// empty. A value of no store type, or out of its type's range, is kept as an UnreadableValue: it spoils its
// key, not the file.
int ReadEntries(sqlite3* db, KeyValueMap::Values& values, std::string& problem)
{
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT name, value FROM entries", -1, &raw, nullptr);
    const Statement select(raw);
    if (rc != SQLITE_OK)
    {
        // A plain error here is a table or column that is not there.
        if ((rc & 0xff) == SQLITE_ERROR)
        {
            problem = sqlite3_errmsg(db);
            return SQLITE_CORRUPT;
        }
        return rc;
    }
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW)
    {
        if (sqlite3_column_type(raw, 0) != SQLITE_TEXT)
        {
            problem = "a key that is not text";
            return SQLITE_CORRUPT;
        }
        values.emplace(ColumnText(raw, 0), ColumnValue(raw, 1));
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// One line for the log: SQLite's integrity reports come in several.
std::string OneLine(std::string text)
{
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}
} // namespace

struct SqliteKeyValueStore::Connection
{
    sqlite3* db = nullptr;
    Statement upsert;
    Statement erase;
    Statement eraseAll;

    ~Connection()
    {
        upsert.reset();
        erase.reset();
        eraseAll.reset();
        if (db)
            sqlite3_close_v2(db);
    }

    // Closing the last connection would fold the WAL into the main file; a file that is not ours to change
    // must be left byte for byte as it was.
    void LeaveUntouched() const
    {
        if (db)
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }

    int Prepare(const char* sql, Statement& out) const
    {
        sqlite3_stmt* statement = nullptr;
        const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
        out.reset(statement);
        return rc;
    }

    int QueryInt(const char* sql, sqlite3_int64& out) const
    {
        Statement statement;
        int rc = Prepare(sql, statement);
        if (rc != SQLITE_OK)
            return rc;
        rc = sqlite3_step(statement.get());
        if (rc != SQLITE_ROW)
            return rc == SQLITE_DONE ? SQLITE_ERROR : rc;
        out = sqlite3_column_int64(statement.get(), 0);
        return SQLITE_OK;
    }

    int QueryText(const char* sql, std::string& out) const
    {
        Statement statement;
        int rc = Prepare(sql, statement);
        if (rc != SQLITE_OK)
            return rc;
        rc = sqlite3_step(statement.get());
        if (rc != SQLITE_ROW)
            return rc == SQLITE_DONE ? SQLITE_ERROR : rc;
        out = ColumnText(statement.get(), 0);
        return SQLITE_OK;
    }

    std::string Error() const { return db ? sqlite3_errmsg(db) : "out of memory"; }
};

SqliteKeyValueStore::SqliteKeyValueStore(std::string path, SqliteStoreOptions options)
    : KeyValueMapStore(path), m_Path(std::move(path)), m_Options(options)
{
    m_OpenResult = Open();
    if (m_Options.m_OwnerOnly)
        for (const char* suffix : {"", "-wal", "-shm"})
        {
            std::error_code ec;
            const std::string file = m_Path + suffix;
            if (fs::exists(file, ec))
                fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, ec);
            if (ec)
                engine::Log::Warning("Store file \"" + file + "\" could not be made owner-only: " + ec.message());
        }
}

SqliteKeyValueStore::~SqliteKeyValueStore() = default;

SqliteKeyValueStore::OpenResult SqliteKeyValueStore::Open()
{
    std::error_code ec;
    const bool existed = fs::exists(m_Path, ec);
    if (!existed && !ec && !m_Options.m_CreateIfMissing)
    {
        engine::Log::Error("Store file \"" + m_Path + "\" does not exist.");
        return OpenResult::Missing;
    }

    std::string reason;
    bool created = false;
    AttachOutcome outcome = Attach(m_Options.m_CreateIfMissing, reason, created);
    if (outcome == AttachOutcome::Ok)
        return created ? OpenResult::Created : OpenResult::Opened;
    if (outcome == AttachOutcome::Failed)
    {
        engine::Log::Error("Store file \"" + m_Path + "\" cannot be opened (" + reason +
                           "); the store starts empty and is not saved.");
        return OpenResult::Failed;
    }

    if (!m_Options.m_MoveAsideDamaged)
    {
        engine::Log::Error("Store file \"" + m_Path + "\" is damaged (" + reason + "); it was left as it is.");
        return OpenResult::Damaged;
    }
    std::string moveReason;
    if (!MoveStoreFileAside(m_Path, m_MovedAsidePath, moveReason))
    {
        engine::Log::Error("Store file \"" + m_Path + "\" is damaged (" + reason + ") and could not be moved aside (" +
                           moveReason + "); the store starts empty and is not saved.");
        return OpenResult::Damaged;
    }
    engine::Log::Error("Store file \"" + m_Path + "\" is damaged (" + reason + "); moved it to \"" + m_MovedAsidePath +
                       "\" and started with an empty store.");

    // The damaged file is gone from its place, so a new one is made whatever m_CreateIfMissing says.
    outcome = Attach(true, reason, created);
    if (outcome != AttachOutcome::Ok)
    {
        engine::Log::Error("Store file \"" + m_Path + "\" cannot be created (" + reason +
                           "); the store starts empty and is not saved.");
        return OpenResult::Failed;
    }
    return OpenResult::MovedAside;
}

SqliteKeyValueStore::AttachOutcome SqliteKeyValueStore::Attach(bool mayCreate, std::string& reason, bool& created)
{
    auto connection = std::make_unique<Connection>();
    Connection& c = *connection;
    auto fail = [&](int rc, std::string why) {
        reason = OneLine(std::move(why));
        c.LeaveUntouched();
        return IsDamage(rc, c.db) ? AttachOutcome::Damaged : AttachOutcome::Failed;
    };
    auto damaged = [&](std::string why) {
        reason = OneLine(std::move(why));
        c.LeaveUntouched();
        return AttachOutcome::Damaged;
    };

    const int flags = SQLITE_OPEN_READWRITE | (mayCreate ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(m_Path.c_str(), &c.db, flags, nullptr);
    if (rc != SQLITE_OK)
        return fail(rc, c.Error());
    if (HasUnknownFileFormat(m_Path))
        return damaged("unsupported file format");
    sqlite3_busy_timeout(c.db, m_Options.m_BusyTimeoutMs);

    sqlite3_int64 applicationId = 0;
    sqlite3_int64 version = 0;
    sqlite3_int64 objects = 0;
    if ((rc = c.QueryInt("PRAGMA application_id", applicationId)) != SQLITE_OK ||
        (rc = c.QueryInt("PRAGMA user_version", version)) != SQLITE_OK ||
        (rc = c.QueryInt("SELECT count(*) FROM sqlite_schema", objects)) != SQLITE_OK)
        return fail(rc, c.Error());
    const bool fresh = applicationId == 0 && version == 0 && objects == 0;
    if (!fresh && applicationId != kApplicationId)
        return damaged("not a store file of this game");
    if (!fresh && version != kSchemaVersion)
        return damaged("store format " + engine::NumberText::Whole(version) + ", expected " +
                       engine::NumberText::Whole(kSchemaVersion));

    // Read and check everything before anything is written, so that a damaged file stays as it was found.
    KeyValueMap::Values values;
    if (!fresh)
    {
        std::string check;
        if ((rc = c.QueryText("PRAGMA quick_check(1)", check)) != SQLITE_OK)
            return fail(rc, c.Error());
        if (check != "ok")
            return damaged(check);

        std::string problem;
        if ((rc = ReadEntries(c.db, values, problem)) != SQLITE_OK)
            return problem.empty() ? fail(rc, c.Error()) : damaged(problem);
    }

    std::string journal;
    if ((rc = c.QueryText("PRAGMA journal_mode = WAL", journal)) != SQLITE_OK)
        return fail(rc, c.Error());
    if (journal != "wal")
        engine::Log::Warning("Store file \"" + m_Path + "\" cannot use a write-ahead log and keeps journal mode \"" +
                             journal + "\"; flushes stay atomic.");
    // FULL: in WAL mode NORMAL may lose the last commits on a power cut, and a flush has to stay flushed.
    if ((rc = sqlite3_exec(c.db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr)) != SQLITE_OK)
        return fail(rc, c.Error());
    if (fresh)
    {
        rc = sqlite3_exec(c.db, kCreateSchema, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
        {
            std::string why = c.Error();
            if (!sqlite3_get_autocommit(c.db))
                sqlite3_exec(c.db, "ROLLBACK", nullptr, nullptr, nullptr);
            return fail(rc, why);
        }
    }

    if ((rc = c.Prepare("INSERT INTO entries(name, value) VALUES(?1, ?2) "
                        "ON CONFLICT(name) DO UPDATE SET value = excluded.value",
                        c.upsert)) != SQLITE_OK ||
        (rc = c.Prepare("DELETE FROM entries WHERE name = ?1", c.erase)) != SQLITE_OK ||
        (rc = c.Prepare("DELETE FROM entries", c.eraseAll)) != SQLITE_OK)
        return (rc & 0xff) == SQLITE_ERROR ? damaged(c.Error()) : fail(rc, c.Error());

    for (const auto& [key, value] : values)
        if (const auto* unreadable = std::get_if<UnreadableValue>(&value))
            engine::Log::Warning("Key \"" + key + "\" in store \"" + m_Path + "\" holds " + unreadable->m_What +
                                 "; it reads as the default and stays in the file as it is until the key is "
                                 "written.");
    Map().Load(std::move(values));
    m_Connection = std::move(connection);
    created = fresh;
    return AttachOutcome::Ok;
}

bool SqliteKeyValueStore::IsAttached() const { return m_Connection != nullptr; }

bool SqliteKeyValueStore::Flush()
{
    const std::vector<std::string> keys = Map().ChangedKeys();
    const bool deleteAll = Map().DeletedAll();
    const std::size_t changes = keys.size() + (deleteAll ? 1 : 0);
    if (!m_Connection)
    {
        engine::Log::Error("Store file \"" + m_Path + "\" is not open; nothing was saved (pending changes: " +
                           engine::NumberText::Whole(static_cast<long long>(changes)) + ").");
        return false;
    }
    if (changes == 0)
        return true;

    sqlite3* db = m_Connection->db;
    std::string why;
    auto failed = [&] {
        if (!sqlite3_get_autocommit(db))
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        engine::Log::Error("Flushing store file \"" + m_Path + "\" failed (" + why +
                           "); the changes are kept for the next flush (pending changes: " +
                           engine::NumberText::Whole(static_cast<long long>(changes)) + ").");
        return false;
    };
    auto exec = [&](const char* sql) {
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK)
            return true;
        why = sqlite3_errmsg(db);
        return false;
    };
    // Runs a statement whose parameters are bound (`bound` false: binding failed) and makes it reusable.
    auto run = [&](sqlite3_stmt* statement, bool bound) {
        const int rc = bound ? sqlite3_step(statement) : SQLITE_ERROR;
        if (rc != SQLITE_DONE)
            why = sqlite3_errmsg(db);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return rc == SQLITE_DONE;
    };

    if (!exec("BEGIN IMMEDIATE"))
        return failed();
    if (deleteAll && !run(m_Connection->eraseAll.get(), true))
        return failed();
    sqlite3_stmt* upsert = m_Connection->upsert.get();
    sqlite3_stmt* erase = m_Connection->erase.get();
    for (const std::string& key : keys)
    {
        const StoreValue* value = Map().Find(key);
        const bool done =
            value ? run(upsert, BindText(upsert, 1, key) == SQLITE_OK && BindValue(upsert, 2, *value) == SQLITE_OK)
                  : run(erase, BindText(erase, 1, key) == SQLITE_OK);
        if (!done)
            return failed();
    }
    if (!exec("COMMIT"))
        return failed();
    Map().MarkFlushed();
    return true;
}

} // namespace vh::platform
