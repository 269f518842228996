#pragma once

#include <string>

namespace vh::app
{

// A fresh data folder under the system's temporary folder, removed with everything in it when destroyed:
// where the demo plays when no one gave it a data folder of its own, so it never writes a player's save.
class TemporaryDataFolder
{
public:
    TemporaryDataFolder() = default;
    ~TemporaryDataFolder();
    TemporaryDataFolder(const TemporaryDataFolder&) = delete;
    TemporaryDataFolder& operator=(const TemporaryDataFolder&) = delete;

    // False (and `error` says why) when it can't be made.
    bool Create(std::string& error);
    void Remove();
    const std::string& Path() const { return m_Path; }

private:
    std::string m_Path;
};

} // namespace vh::app
