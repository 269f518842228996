/*
 * Checks ExtraMenu's coins, kill and resource counters and survival time against memory stores. A
 * test fills the stores, starts the menu on a "Canvas" object so that it reads them, calls its
 * counting or coin methods and looks at both the fields and the stored values. Counting only
 * writes to the save store, while a coin change also flushes both stores. A restart is played by
 * installing reopened copies of the stores and starting a new menu.
 */
#include "ui/menus/ExtraMenu.h"

#include "engine/core/GameObject.h"
#include "persistence/GameStores.h"
#include "persistence/SaveStore.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "support/TestWorld.h"
#include "ui/menus/UiMenusComponents.h"

#include <climits>
#include <gtest/gtest.h>

namespace vh::test
{
namespace
{

// A game scene's "Canvas" with the menu, on memory stores that can be "restarted".
class ExtraMenuTest : public testing::Test
{
protected:
    ExtraMenuTest() { Install(platform::MemoryKeyValueStore("settings"), platform::MemoryKeyValueStore("save")); }
    ~ExtraMenuTest() override { GameStores::Close(); }

    // Copies both states before Use replaces the installed stores, because the arguments may refer
    // to those very stores, as in the restart test.
    void Install(const platform::MemoryKeyValueStore& settingsState, const platform::MemoryKeyValueStore& saveState)
    {
        auto s = std::make_unique<platform::MemoryKeyValueStore>(settingsState.Reopened());
        auto g = std::make_unique<platform::MemoryKeyValueStore>(saveState.Reopened());
        // The raw pointers are taken before ownership moves to GameStores. They hold until the
        // next Install or until the stores are closed.
        settings = s.get();
        save = g.get();
        GameStores::Use(std::move(s), std::move(g));
    }

    ExtraMenu* StartMenu(TestWorld& in)
    {
        RegisterUiMenusComponents();
        engine::GameObject* canvas = in.Build(R"({"name": "Canvas", "components": [{"type": "ExtraMenu"}]})");
        EXPECT_TRUE(canvas);
        // The step starts the menu, which then reads the stores, so stored values must be set
        // before this helper is called.
        in.Step();
        return ExtraMenu::Find(in.GetScene());
    }

    platform::MemoryKeyValueStore* settings = nullptr;
    platform::MemoryKeyValueStore* save = nullptr;
};

TEST_F(ExtraMenuTest, ReadsTheBalanceAndTheCountersWhenItStarts)
{
    save->SetInt("Coins", 120);
    save->SetInt("WolfCount", 4);
    save->SetInt("MinerCount", 9);
    // A value of the wrong type reads as 0, the same as BoarCount, which is not stored at all.
    save->SetString("KillCount", "not a number");
    TestWorld world;
    ExtraMenu* menu = StartMenu(world);
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->MenuCoins, 120);
    EXPECT_EQ(menu->WolfCount, 4);
    EXPECT_EQ(menu->MinerCount, 9);
    EXPECT_EQ(menu->KillCount, 0);
    EXPECT_EQ(menu->BoarCount, 0);
}

// Each case ties a creature's name to a counter through a member pointer and to its store key. The
// names do not always match: "Stag_AI" raises DeerCount.
TEST_F(ExtraMenuTest, AKillCountsByTheCreaturesNameOnly)
{
    struct Case
    {
        const char* name;
        int ExtraMenu::*species;
        const char* key;
    };
    TestWorld world;
    ExtraMenu* menu = StartMenu(world);
    int kills = 0;
    for (const Case& c :
         {Case{"Stag_AI", &ExtraMenu::DeerCount, "DeerCount"}, Case{"Boar_AI", &ExtraMenu::BoarCount, "BoarCount"},
          Case{"Cannibal_AI", &ExtraMenu::CannibalCount, "CannibalCount"},
          Case{"Wolf_AI", &ExtraMenu::WolfCount, "WolfCount"}, Case{"Bear_AI", &ExtraMenu::BearCount, "BearCount"}})
    {
        EXPECT_TRUE(menu->CountKill(c.name));
        ++kills;
        EXPECT_EQ(menu->*c.species, 1) << c.name;
        EXPECT_EQ(save->GetInt(c.key), 1) << c.name;
        EXPECT_EQ(save->GetInt("KillCount"), kills) << c.name;
    }
    // Five kills have written to the store, but none has flushed it; that is left to a later save
    // or coin change.
    EXPECT_EQ(save->FlushCount(), 0);

    const std::vector<std::string> before = save->Keys();
    // Names must match whole and in case, so "Wolf" and "wolf_ai" are refused. A refused name
    // raises nothing, not even KillCount, and adds no key.
    for (const char* other : {"Deer_AI", "wolf_ai", "Wolf", "", "Chicken_AI"})
        EXPECT_FALSE(menu->CountKill(other)) << other;
    EXPECT_EQ(menu->KillCount, 5);
    EXPECT_EQ(save->Keys(), before);
}

TEST_F(ExtraMenuTest, ATreeAndARockEachRaiseTheirOwnCounter)
{
    TestWorld world;
    ExtraMenu* menu = StartMenu(world);
    EXPECT_TRUE(menu->CountResource("Tree"));
    EXPECT_TRUE(menu->CountResource("Rock"));
    EXPECT_TRUE(menu->CountResource("Rock"));
    EXPECT_FALSE(menu->CountResource("Bush"));
    EXPECT_EQ(menu->WoodCount, 1);
    EXPECT_EQ(menu->MinerCount, 2);
    EXPECT_EQ(save->GetInt("MinerCount"), 2);
    EXPECT_EQ(save->FlushCount(), 0);
}

TEST_F(ExtraMenuTest, EarningAndSpendingCoinsWritesTheBalanceAndFlushesBothStores)
{
    save->SetInt("Coins", 30);
    TestWorld world;
    ExtraMenu* menu = StartMenu(world);
    // Compared as differences, since starting the menu may have flushed already.
    const int settingsFlushes = settings->FlushCount();
    const int saveFlushes = save->FlushCount();
    EXPECT_TRUE(menu->ChangeCoins(10));
    EXPECT_EQ(menu->MenuCoins, 40);
    EXPECT_EQ(settings->FlushCount(), settingsFlushes + 1);
    EXPECT_EQ(save->FlushCount(), saveFlushes + 1);
    EXPECT_EQ(save->Reopened().GetInt("Coins"), 40);

    // Priced exactly at the balance.
    EXPECT_TRUE(menu->ChangeCoins(-40));
    EXPECT_EQ(menu->MenuCoins, 0);
    EXPECT_EQ(save->Reopened().GetInt("Coins"), 0);

    // The balance is not capped: adding 1 to INT_MAX wraps round to INT_MIN.
    menu->MenuCoins = INT_MAX;
    menu->ChangeCoins(1);
    EXPECT_EQ(menu->MenuCoins, INT_MIN);
}

TEST_F(ExtraMenuTest, AfterARestartTheCountersGoOnAndTheSurvivalTimeStartsAgain)
{
    {
        TestWorld world;
        ExtraMenu* menu = StartMenu(world);
        menu->CountKill("Boar_AI");
        menu->CountResource("Tree");
        world.Advance(5.f);
        EXPECT_NEAR(menu->TimePassed, 5.f, 0.05f);
        // The next save or coin change commits the counters.
        menu->ChangeCoins(5);
    }
    // The first world has ended with its block, so no old menu is left when the stores are
    // replaced.
    Install(*settings, *save);
    TestWorld world;
    ExtraMenu* menu = StartMenu(world);
    EXPECT_EQ(menu->BoarCount, 1);
    EXPECT_EQ(menu->KillCount, 1);
    EXPECT_EQ(menu->WoodCount, 1);
    EXPECT_EQ(menu->MenuCoins, 5);
    // The counters come back from the store but the time does not: about 5 s had passed before,
    // and the new menu starts near 0.
    EXPECT_LT(menu->TimePassed, 0.1f);
    menu->CountKill("Boar_AI");
    EXPECT_EQ(save->GetInt("BoarCount"), 2);
}

TEST_F(ExtraMenuTest, IsFoundOnlyOnTheCanvasObject)
{
    TestWorld world;
    RegisterUiMenusComponents();
    // The component exists here, but on an object named "Menu", so Find gives null although the
    // build succeeded.
    ASSERT_TRUE(world.Build(R"({"name": "Menu", "components": [{"type": "ExtraMenu"}]})"));
    EXPECT_EQ(ExtraMenu::Find(world.GetScene()), nullptr);
}

} // namespace
} // namespace vh::test
