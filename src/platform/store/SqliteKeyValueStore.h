#pragma once

#include "platform/store/KeyValueMapStore.h"

#include <memory>
#include <string>

namespace vh::platform
{

struct SqliteStoreOptions
{
    bool m_CreateIfMissing = true;  // false: a missing file is reported and not created (the store tool)
    bool m_MoveAsideDamaged = true; // false: a damaged file is reported and left exactly where and as it is
    int m_BusyTimeoutMs = 1000;     // how long a flush waits for another process that holds the write lock
    bool m_OwnerOnly = false;       // the file (and its -wal, -shm) set to 0600 whenever it is opened
};

// A store in one SQLite file (WAL journal, synchronous=FULL so that a flush survives a power loss as well as a
// crash). Every value is read into memory at open and served from there; writes stay in memory until Flush,
// which commits them all in one transaction.
//
// Opening never fails outwardly. A file that cannot be read as a store (not a database, corrupt, another
// schema) is renamed to "<file>.corrupt-<YYYYMMDD-HHMMSS>" (with "-2", "-3", ... if taken; its -wal and -shm
// files go along), the error is logged with both paths and the store starts empty in a new file. One value
// that fits none of the game's types (an integer outside 32 bits, a float that is not finite or beyond the
// float range, a blob, a NULL) spoils only its key: it is logged with the key at open and reads as the
// default. When the file
// cannot be used for any other reason (missing with m_CreateIfMissing off, locked, no permission, ...) the store
// starts empty and detached: nothing touches the file and every flush fails.
class SqliteKeyValueStore final : public KeyValueMapStore
{
public:
    enum class OpenResult
    {
        Opened,     // an existing store was read
        Created,    // there was no store (no file, or an empty one) and a new one was made
        MovedAside, // the damaged file was moved aside and a new store was made
        Missing,    // no file, and m_CreateIfMissing is off; detached
        Damaged,    // the file is damaged and was left where it is (as asked, or because moving failed); detached
        Failed,     // the file could not be opened for another reason and was left alone; detached
    };

    explicit SqliteKeyValueStore(std::string path, SqliteStoreOptions options = SqliteStoreOptions());
    // Closes the file. Writes not flushed are dropped.
    ~SqliteKeyValueStore() override;
    SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
    SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

    bool Flush() override;

    OpenResult GetOpenResult() const { return m_OpenResult; }
    // True when flushes reach the file (Opened, Created, MovedAside).
    bool IsAttached() const;
    const std::string& Path() const { return m_Path; }
    // Where the damaged file went; empty when it was not moved.
    const std::string& MovedAsidePath() const { return m_MovedAsidePath; }

private:
    struct Connection;
    enum class AttachOutcome
    {
        Ok,
        Damaged,
        Failed,
    };

    OpenResult Open();
    AttachOutcome Attach(bool mayCreate, std::string& reason, bool& created);

    std::string m_Path;
    SqliteStoreOptions m_Options;
    std::unique_ptr<Connection> m_Connection;
    OpenResult m_OpenResult = OpenResult::Failed;
    std::string m_MovedAsidePath;
};

} // namespace vh::platform
