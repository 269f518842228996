/*
 * Registers the commands that print store entries, run the save cycle and print the message feed.
 * The handlers look up the stores and scene objects when a command runs, not when it is
 * registered, so registration needs neither open stores nor a loaded scene. Whatever is absent at
 * that moment becomes an error result.
 */
#include "console/GameConsoleCommands.h"

#include "console/Console.h"
#include "console/ConsoleFormat.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "persistence/GameStores.h"
#include "persistence/Save.h"
#include "platform/store/KeyPattern.h"
#include "platform/store/StoreLine.h"
#include "platform/store/ValueType.h"
#include "ui/feed/MessageDisplayer.h"

#include <algorithm>
#include <charconv>

namespace vh
{
namespace
{

// "key<TAB>type<TAB>value", the store tool's form with the console's numbers.
std::string Entry(const platform::KeyValueStore& store, const std::string& key)
{
    // Floats go through the console's own number format, so a stored value reads the same as other
    // console numbers.
    return platform::StoreLine(store, key, [](float v) { return ConsoleFormat::Number(v); });
}

} // namespace

void GameConsoleCommands::RegisterAll(Console& console)
{
    RegisterStores(console);
    RegisterSave(console);
    RegisterFeed(console);
    RegisterSlots(console);
}

void GameConsoleCommands::RegisterStores(Console& console)
{
    // Reads the stores beneath the game's views: looking must not move a setting into the save store.
    console.Register("print store", "print store settings|save [list] KEY|GLOB", [](ConsoleCall& call) {
        std::size_t which = 0;
        if (!call.ReadChoice(0, {"settings", "save"}, which))
            return call.ArgumentError();
        // Three arguments mean the list form, two a single key. So "print store save list" looks
        // up a key called "list", while "print store save list GLOB" filters by pattern.
        const bool list = call.ArgCount() == 3;
        if (list && call.Arg(1) != "list")
            return ConsoleResult::Error("expected KEY or list GLOB, not '" + call.Arg(1) + " " + call.Arg(2) + "'");
        // Has to come before the backing stores are fetched below.
        if (!GameStores::IsOpen())
            return ConsoleResult::Error("the stores are not open in this run");
        const platform::KeyValueStore& store = which == 0 ? GameStores::SettingsBacking() : GameStores::SaveBacking();
        const char* name = which == 0 ? "settings" : "save";
        if (!list)
        {
            const std::string& key = call.Arg(1);
            // An absent key is an error, unlike a pattern that matches nothing, which prints no
            // lines and still ends as ok.
            if (!store.HasKey(key))
                return ConsoleResult::Error("the " + std::string(name) + " store has no key '" + key + "'");
            call.Print(Entry(store, key));
            return ConsoleResult::Ok();
        }
        std::vector<std::string> keys = store.Keys();
        // Sorted so that the output does not depend on the order in which the store returns its
        // keys.
        std::sort(keys.begin(), keys.end());
        for (const std::string& key : keys)
            if (platform::MatchesKeyPattern(call.Arg(2), key))
                call.Print(Entry(store, key));
        return ConsoleResult::Ok();
    });
}

void GameConsoleCommands::RegisterSave(Console& console)
{
    console.Register("save", "save", [](ConsoleCall& call) {
        // Looked up on each run, because the active scene, and its Save with it, can change
        // between commands.
        Save* save = call.GetEngine().ActiveScene().Singleton<Save>();
        if (!save)
            return ConsoleResult::Error("the scene has no save cycle");
        // A failed commit must not end as ok, or a script would carry on as if the game had been
        // saved.
        if (!save->SaveGame())
            return ConsoleResult::Error("the save could not be committed (see the log)");
        return ConsoleResult::Ok();
    });
}

void GameConsoleCommands::RegisterFeed(Console& console)
{
    console.Register("print feed", "print feed", [](ConsoleCall& call) {
        MessageDisplayer* feed = call.GetEngine().ActiveScene().Singleton<MessageDisplayer>();
        if (!feed)
            return ConsoleResult::Error("the scene has no message feed");
        // Lines are printed in the order the feed gives them; an empty feed prints nothing and is
        // still ok.
        for (const std::string& line : feed->Lines())
            call.Print(line);
        return ConsoleResult::Ok();
    });
}

} // namespace vh
