#pragma once

#include "items/ItemDatabase.h"

#include <memory>
#include <string>

namespace vh
{

// Loads item databases by content file name once per run and hands out the shared result, so every scene
// that starts a GameController sees the same definitions without parsing the file again.
class ItemDatabaseCache
{
public:
    // `file` is relative to the content folder (an absolute path is used as it is). Null when the file cannot
    // be read or holds bad content: logged once, the running engine told, and null again until Clear.
    static std::shared_ptr<const ItemDatabase> Get(const std::string& file);
    // Makes GameController load its configured database through this cache. Call once at start-up.
    static void Install();
    static void Clear();
};

} // namespace vh
