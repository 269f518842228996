/*
 * Makes a uniquely named folder under the system's temporary path and owns it until Remove,
 * another Create or destruction. An empty m_Path means that nothing is owned.
 */
#include "TemporaryDataFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace vh::app
{

TemporaryDataFolder::~TemporaryDataFolder() { Remove(); }

bool TemporaryDataFolder::Create(std::string& error)
{
    Remove();
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec)
    {
        error = "no temporary folder: " + ec.message();
        return false;
    }
    const std::string pattern = (base / "vornhal-demo-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so it needs a writable, null-terminated copy of the
    // pattern.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data()))
    {
        error = "couldn't make a folder in '" + base.string() + "': " + std::strerror(errno);
        return false;
    }
    m_Path = name.data();
    return true;
}

void TemporaryDataFolder::Remove()
{
    if (m_Path.empty())
        return;
    std::error_code ec;
    // The overload with an error code reports filesystem errors without throwing, which matters
    // because the destructor comes through here.
    std::filesystem::remove_all(m_Path, ec);
    m_Path.clear();
}

} // namespace vh::app
