/*
 * Checks that a database file is loaded once and then shared, that a failed load is remembered as
 * well, and that the installed loader feeds the game controller from the same cache. Cache and
 * loader are static state that outlives a test, so the tests clear or unhook what they leave
 * behind.
 */
#include "items/ItemDatabaseCache.h"

#include "core/CoreComponents.h"
#include "core/GameController.h"
#include "support/LogCapture.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace vh
{
namespace
{

TEST(ItemDatabaseCache, LoadsAFileOnceAndSharesIt)
{
    ItemDatabaseCache::Clear();
    const auto first = ItemDatabaseCache::Get("items.json");
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first->FindItemByName("Log"), nullptr);
    EXPECT_EQ(ItemDatabaseCache::Get("items.json"), first);
    ItemDatabaseCache::Clear();
    // `first` still owns the old database, so the new one can't be given the same address by
    // chance.
    EXPECT_NE(ItemDatabaseCache::Get("items.json"), first);
}

TEST(ItemDatabaseCache, MissingFileGivesNullAndIsLoggedOnce)
{
    test::TestWorld world;
    EXPECT_EQ(ItemDatabaseCache::Get("no-such-items.json"), nullptr);
    EXPECT_EQ(ItemDatabaseCache::Get("no-such-items.json"), nullptr);
    // The second Get gives null again without another line in the log.
    ASSERT_EQ(world.Log().Lines().size(), 1u);
    EXPECT_EQ(world.Log().Lines()[0].level, engine::LogLevel::Error);
    EXPECT_EQ(world.Log().Lines()[0].text.rfind("no-such-items.json: couldn't be opened", 0), 0u);
    EXPECT_TRUE(world.GetEngine().ContentFailed());
    ItemDatabaseCache::Clear();
}

TEST(ItemDatabaseCache, InstalledLoaderGivesTheGameControllerItsDatabase)
{
    RegisterCoreComponents();
    ItemDatabaseCache::Install();
    test::TestWorld world;
    ASSERT_TRUE(world.BuildScene(R"({"objects": [
        {"name": "GameController", "components": [{"type": "GameController", "m_ItemDatabase": "items.json"}]}]})"));
    GameController* controller = GameController::Instance();
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(controller->GetItemDatabase(), nullptr);
    EXPECT_EQ(controller->GetItemDatabase(), ItemDatabaseCache::Get("items.json").get());
    EXPECT_NE(controller->GetItemDatabase()->FindItemByName("Water Bottle"), nullptr);
    // Unhooks the loader, which would otherwise stay in place for later tests.
    GameController::SetDatabaseLoader(nullptr);
}

} // namespace
} // namespace vh
