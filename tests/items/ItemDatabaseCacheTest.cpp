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
    EXPECT_NE(ItemDatabaseCache::Get("items.json"), first);
}

TEST(ItemDatabaseCache, MissingFileGivesNullAndIsLogged)
{
    test::LogCapture log;
    EXPECT_EQ(ItemDatabaseCache::Get("no-such-items.json"), nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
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
    GameController::SetDatabaseLoader(nullptr);
}

} // namespace
} // namespace vh
