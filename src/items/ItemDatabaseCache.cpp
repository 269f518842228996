/*
 * Keeps one shared database per resolved path in a function-local static map. Get turns the name
 * into a path, answers from the map when that path was asked for before, and otherwise loads the
 * file and stores the result, null included. Install routes GameController's loading through Get.
 */
#include "items/ItemDatabaseCache.h"

#include "core/GameController.h"
#include "engine/core/Content.h"

#include <map>

namespace vh
{

namespace
{
std::map<std::string, std::shared_ptr<const ItemDatabase>>& Cache()
{
    static std::map<std::string, std::shared_ptr<const ItemDatabase>> cache;
    return cache;
}
} // namespace

std::shared_ptr<const ItemDatabase> ItemDatabaseCache::Get(const std::string& file)
{
    const std::string path = !file.empty() && file.front() == '/' ? file : engine::Content::Path(file);
    auto& cache = Cache();
    if (const auto it = cache.find(path); it != cache.end())
        return it->second;
    auto database = std::make_shared<ItemDatabase>();
    const bool absolute = !file.empty() && file.front() == '/';
    if (!(absolute ? ItemDatabase::LoadFromFile(file, *database) : ItemDatabase::LoadContentFile(file, *database)))
        database = nullptr;
    // A failure is kept too: every scene object that asks must not report the same bad file again.
    cache.emplace(path, database);
    return database;
}

void ItemDatabaseCache::Install()
{
    GameController::SetDatabaseLoader([](const std::string& file) { return Get(file); });
}

// Databases already handed out live on through their shared pointers; the next Get loads afresh.
void ItemDatabaseCache::Clear() { Cache().clear(); }

} // namespace vh
