/*
 * Checks the console commands that read or trigger game features: the key stores, the save cycle
 * and the message feed. Each test first runs a command while its feature is absent, or closes it
 * at the end, to pin the error, and sets the feature up to pin the normal answer. Commands go
 * through Run, which returns what was printed at once, so the last line is the result: "ok" or an
 * error.
 */
#include "ConsoleWorld.h"
#include "console/GameConsoleCommands.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "persistence/GameStores.h"
#include "persistence/Save.h"
#include "ui/feed/MessageDisplayer.h"

#include <gtest/gtest.h>

namespace vh
{
namespace
{

using Lines = std::vector<std::string>;

class GameCommandsTest : public ::testing::Test
{
protected:
    GameCommandsTest()
    {
        // Feed lines are copies of the template, and only registered component types are copied.
        engine::RegisterUiComponents();
        GameConsoleCommands::RegisterAll(world.GetConsole());
    }
    // The stores are reached through static calls and outlive the fixture, so they are closed here
    // even when a failed assertion ends a test early.
    ~GameCommandsTest() override { GameStores::Close(); }

    test::ConsoleWorld world;
};

TEST_F(GameCommandsTest, PrintStoreShowsKeysAsTheStoreToolDoes)
{
    GameStores::MemoryStores stores = GameStores::UseMemory();
    stores.settings.SetString("Language", "TURKISH");
    // Gold exists in the settings store alone; the checks after the table rely on that.
    stores.settings.SetInt("Gold", 3);
    stores.save.SetInt("Coins", 50);
    stores.save.SetFloat("ThirstData", 0.5f);
    // The tab inside this value must come out as a backslash and a t, since real tabs separate
    // key, type and value. The two keys are also written in reverse, while the listing is expected
    // with _0 first.
    stores.save.SetString("EnvanterEsyalar_1", "Stone\tHatchet");
    stores.save.SetString("EnvanterEsyalar_0", "Bandage");

    struct Case
    {
        const char* line;
        Lines out;
    };
    // The word list without a glob is looked up as an ordinary key. A glob that matches nothing is
    // still "ok", whereas a single missing key is an error.
    const Case cases[] = {
        {"print store save Coins", {"Coins\tint\t50", "ok"}},
        {"print store save ThirstData", {"ThirstData\tfloat\t0.500", "ok"}},
        {"print store settings Language", {"Language\tstring\tTURKISH", "ok"}},
        {"print store save list EnvanterEsyalar_*",
         {"EnvanterEsyalar_0\tstring\tBandage", "EnvanterEsyalar_1\tstring\tStone\\tHatchet", "ok"}},
        {"print store save list Nothing*", {"ok"}},
        {"print store save list", {"error: the save store has no key 'list'"}},
        {"print store save Missing", {"error: the save store has no key 'Missing'"}},
        {"print store disk Coins", {"error: expected settings or save, not 'disk'"}},
        {"print store save keys C*", {"error: expected KEY or list GLOB, not 'keys C*'"}},
        {"print store save", {"error: missing KEY|GLOB (usage: print store settings|save [list] KEY|GLOB)"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(world.Run(c.line), c.out) << c.line;

    EXPECT_EQ(world.Run("print store save Gold"), (Lines{"error: the save store has no key 'Gold'"}));
    EXPECT_TRUE(stores.settings.HasKey("Gold")) << "looking never moves a setting into the save store";
    EXPECT_FALSE(stores.save.HasKey("Gold"));

    // This is the same line that answered with 50 above, so the error can only come from the
    // closed stores.
    GameStores::Close();
    EXPECT_EQ(world.Run("print store save Coins"), (Lines{"error: the stores are not open in this run"}));
}

TEST_F(GameCommandsTest, SaveRunsOneFullSave)
{
    EXPECT_EQ(world.Run("save"), (Lines{"error: the scene has no save cycle"}));
    GameStores::UseMemory();
    Save* save = world.Create("Save")->AddComponent<Save>();
    // The new component gets a frame to start before the command looks for a save cycle.
    world.Step();
    EXPECT_EQ(world.Run("save"), (Lines{"ok"}));
    EXPECT_EQ(save->SavesCommitted(), 1);
}

TEST_F(GameCommandsTest, PrintFeedShowsTheLinesOnScreenAsWritten)
{
    EXPECT_EQ(world.Run("print feed"), (Lines{"error: the scene has no message feed"}));

    engine::GameObject* feedObject = world.Create("Feed");
    engine::GameObject* line = world.Create("Line", feedObject);
    line->AddComponent<engine::Text>();
    auto* feed = feedObject->AddComponent<MessageDisplayer>();
    feed->m_MessageTemplate = line;
    EXPECT_EQ(world.Run("print feed"), (Lines{"ok"}));

    // The clock is moved just past StartDelay first, because both pushes below must be accepted.
    world.Advance(MessageDisplayer::StartDelay + 0.1f);
    ASSERT_TRUE(feed->PushMessage("<color=#FF0000>+2 Wood</color>", engine::Color::Clear(), 16.f));
    ASSERT_TRUE(feed->PushMessage("Game Saved", engine::Color::Red(), 16.f));
    world.Step();
    // The colour tags are expected back unchanged, as the command prints the raw message and not
    // its rendered form.
    EXPECT_EQ(world.Run("print feed"), (Lines{"<color=#FF0000>+2 Wood</color>", "Game Saved", "ok"}));
}

} // namespace
} // namespace vh
