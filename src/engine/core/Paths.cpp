/*
 * Works out the data, state and cache folders from the environment or from one root, and keeps
 * them in a single static Dirs. The first access through D() fills in the defaults; UseRoot and
 * UseDefaults overwrite the strings in place, so references from the getters see the change. The
 * folders are created on disk by Ensure.
 */
#include "engine/core/Paths.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <filesystem>

namespace vh::engine
{
namespace
{
struct Dirs
{
    std::string data, state, cache;
    bool set = false;
};

Dirs& D()
{
    static Dirs dirs;
    if (!dirs.set)
    {
        // Set before the call, because UseDefaults calls D() again and would otherwise recurse
        // without end.
        dirs.set = true;
        Paths::UseDefaults();
    }
    return dirs;
}

std::string XdgDir(const char* variable, const char* fallbackUnderHome)
{
    // A relative value is ignored. XDG_DATA_HOME=/srv gives /srv/vornhal; without it, HOME=/home/a
    // gives /home/a/.local/share/vornhal.
    if (const char* v = std::getenv(variable); v && *v == '/')
        return std::string(v) + "/vornhal";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/" + fallbackUnderHome + "/vornhal";
}
} // namespace

void Paths::UseRoot(const std::string& root)
{
    Dirs& d = D();
    d.data = root;
    d.state = root + "/logs";
    d.cache = root + "/cache";
}

void Paths::UseDefaults()
{
    Dirs& d = D();
    d.data = XdgDir("XDG_DATA_HOME", ".local/share");
    d.state = XdgDir("XDG_STATE_HOME", ".local/state");
    d.cache = XdgDir("XDG_CACHE_HOME", ".cache");
}

const std::string& Paths::DataDir() { return D().data; }
const std::string& Paths::StateDir() { return D().state; }
const std::string& Paths::CacheDir() { return D().cache; }

// Read from the environment on each call, so UseRoot doesn't move it.
std::string Paths::PicturesDir()
{
    if (const char* v = std::getenv("XDG_PICTURES_DIR"); v && *v == '/')
        return v;
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/Pictures";
}

bool Paths::Ensure()
{
    for (const std::string* dir : {&D().data, &D().state, &D().cache})
    {
        std::error_code ec;
        std::filesystem::create_directories(*dir, ec);
        if (ec)
        {
            Log::Error("Couldn't create the folder '" + *dir + "': " + ec.message());
            return false;
        }
    }
    return true;
}

} // namespace vh::engine
