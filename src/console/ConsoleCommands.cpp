#include "console/ConsoleCommands.h"

#include "console/Console.h"
#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

#include <memory>

namespace vh
{

void ConsoleCommands::RegisterAll(Console& console)
{
    RegisterTime(console);
    RegisterInput(console);
    RegisterReading(console);
    RegisterApplication(console);
    RegisterUi(console);
    RegisterStandIns(console);
}

void ConsoleCommands::RegisterApplication(Console& console)
{
    // Notifications come in pairs in a real run; a second pause in a row would save twice for nothing.
    auto paused = std::make_shared<bool>(false);
    // Both lambdas hold the same shared flag, which keeps it alive after this function returns. It
    // records only what these two commands did, so "resume" without an earlier "pause" is refused.
    console.Register("pause", "pause", [paused](ConsoleCall& call) {
        if (*paused)
            return ConsoleResult::Error("the game is already paused");
        *paused = true;
        call.GetEngine().NotifyApplicationPause(true);
        return ConsoleResult::Ok();
    });
    console.Register("resume", "resume", [paused](ConsoleCall& call) {
        if (!*paused)
            return ConsoleResult::Error("the game is not paused");
        *paused = false;
        call.GetEngine().NotifyApplicationPause(false);
        return ConsoleResult::Ok();
    });
    console.Register("focus", "focus lost|gained", [](ConsoleCall& call) {
        std::size_t chosen = 0;
        if (!call.ReadChoice(0, {"lost", "gained"}, chosen))
            return call.ArgumentError();
        // Depends on the order of the list above: "lost" is 0 and "gained" is 1, so swapping them
        // would invert the command.
        const bool focused = chosen == 1;
        // Compares with the engine's own state, unlike pause, so a focus change made elsewhere
        // counts too.
        if (call.GetEngine().HasFocus() == focused)
            return ConsoleResult::Error(focused ? "the game has the focus" : "the game has no focus");
        call.GetEngine().NotifyApplicationFocus(focused);
        return ConsoleResult::Ok();
    });
    // Loads at the end of the frame, as a scene change in the game does; the next line runs once the new
    // scene has had its first frame, so its objects have started.
    console.Register("scene", "scene NAME", [](ConsoleCall& call) {
        const std::string name = call.Arg(0);
        engine::SceneManager& scenes = call.GetEngine().Scenes();
        // A name with a slash or backslash is accepted only if it is registered; "a/b" is not
        // looked up as scenes/a/b.json.
        const bool fileName = name.find_first_of("/\\") == std::string::npos;
        if (!scenes.IsRegistered(name) && !(fileName && engine::Content::Exists("scenes/" + name + ".json")))
            return ConsoleResult::Error("no scene named '" + name + "'");
        scenes.LoadScene(name);
        // LoadScene reports nothing here, so a failed load shows only afterwards, when the active
        // scene's name still differs from the requested one. The step captures the name by value
        // because it runs after this handler has returned.
        return AfterFrames(call, 2, [name](ConsoleCall& c) {
            if (c.GetEngine().ActiveScene().Name() != name)
                return ConsoleResult::Error("the scene '" + name + "' couldn't be loaded (see the log)");
            return ConsoleResult::Ok();
        });
    });
    console.Register("print scene", "print scene", [](ConsoleCall& call) {
        call.Print("scene " + call.GetEngine().ActiveScene().Name());
        return ConsoleResult::Ok();
    });
    // The program then stops and sends the quit notification, which saves as leaving the game does.
    console.Register("quit", "quit", [](ConsoleCall& call) {
        call.GetEngine().RequestQuit(0);
        return ConsoleResult::Ok();
    });
}

void ConsoleCommands::RegisterStandIns(Console& console)
{
    struct StandIn
    {
        const char* name;
        const char* usage;
        const char* feature;
    };
    static constexpr StandIn kStandIns[] = {
        {"drag", "drag FROM_CONTAINER INDEX TO_CONTAINER INDEX [split]", "item drag and drop"},
        {"dragout", "dragout CONTAINER INDEX", "item drag and drop"},
        {"give", "give ITEM COUNT", "the inventory"},
        {"print collection", "print collection NAME", "the inventory"},
        {"tp", "tp X Y Z", "the player"},
        {"look", "look YAW PITCH", "the player"},
        {"set", "set NAME VALUE", "the player"},
        {"print player", "print player", "the player"},
        {"print feed", "print feed", "the message feed"},
        {"print store", "print store settings|save [list] KEY|GLOB", "the save system"},
        {"save", "save", "saving"},
        {"hour", "hour H", "the sky"},
        {"screenshot", "screenshot FILE", "taking screenshots"},
    };
    for (const StandIn& s : kStandIns)
        if (!console.Has(s.name))
            console.RegisterUnavailable(s.name, s.usage, s.feature);
}

} // namespace vh
