#pragma once

#include <string>

namespace vh::app
{

// Keeps a second game off a data folder while this one plays: an exclusive flock on "vornhal.lock" beside the
// stores, held until the lock is destroyed. The file holds the holder's process id so the second can name it.
class DataFolderLock
{
public:
    enum class Result
    {
        Held,
        InUse,
        // The folder's file system keeps no locks (some network mounts): the game can play, unguarded.
        NotLockable,
        Failed,
    };

    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    static constexpr const char* FileName = "vornhal.lock";

    // `folder` must exist. InUse: `holder` is the other process's id ("" when it could not be read);
    // NotLockable and Failed: `error` says why.
    Result Take(const std::string& folder, std::string& holder, std::string& error);
    void Release();
    bool Held() const { return m_Fd >= 0; }

private:
    int m_Fd = -1;
};

} // namespace vh::app
