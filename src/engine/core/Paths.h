#pragma once

#include <string>

namespace vh::engine
{

// Where the game keeps its files. By default the XDG base directories ($XDG_DATA_HOME/vornhal for stores
// and building storage, $XDG_STATE_HOME/vornhal for the log, $XDG_CACHE_HOME/vornhal for caches);
// UseRoot(dir) puts all of them under one folder (tests and CI always do).
class Paths
{
public:
    static void UseRoot(const std::string& root);
    static void UseDefaults();
    static const std::string& DataDir();
    static const std::string& StateDir();
    static const std::string& CacheDir();
    static std::string PicturesDir();
    // Creates the folders; false (and an error logged) if one cannot be made.
    static bool Ensure();
};

} // namespace vh::engine
