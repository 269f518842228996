/*
 * Registers the console commands that inspect and change the mini-map. The widget commands first
 * call Widgets, which finds the mini-map system and its widgets or supplies the error to return,
 * and then act on every widget in the scene, not just one. The marker command goes another way: it
 * looks up a game object by path and works on the marker component it carries. The handlers keep
 * no state between calls; everything is looked up again each time.
 */
#include "world/MinimapCommands.h"

#include "console/Console.h"
#include "console/ConsoleCall.h"
#include "console/ConsoleFormat.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "platform/minimap/Minimap.h"
#include "platform/minimap/MinimapMarker.h"
#include "platform/minimap/MinimapSystem.h"

#include <string>
#include <vector>

namespace vh
{

namespace
{

using platform::Minimap;
using platform::MinimapMarker;
using platform::MinimapSystem;

// Puts quotes around the text without escaping any it contains.
std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Every widget of the scene; an error result when there is none.
bool Widgets(ConsoleCall& call, std::vector<Minimap*>& out, ConsoleResult& error)
{
    // A missing system and a scene without widgets get separate messages. `error` is written only
    // on failure, and on success `out` holds at least one widget.
    MinimapSystem* system = MinimapSystem::Of(call.GetEngine());
    if (!system)
    {
        error = ConsoleResult::Error("this build has no mini-map");
        return false;
    }
    out = system->Widgets();
    if (out.empty())
    {
        error = ConsoleResult::Error("the scene has no mini-map");
        return false;
    }
    return true;
}

// Prints one property per line, keyword first, then one line for each visible marker.
void PrintWidget(ConsoleCall& call, const Minimap& map, const MinimapSystem& system)
{
    call.Print("minimap " + map.GetGameObject().Path());
    call.Print("scale " + ConsoleFormat::Number(map.Scale()));
    call.Print("shown " + ConsoleFormat::Bool(map.Shown()));
    call.Print(std::string("orientation ") + (map.m_TurnWithPlayer ? "heading" : "north"));
    call.Print("centre " + ConsoleFormat::Vector(map.Centre()));
    call.Print("heading " + ConsoleFormat::Number(map.Heading()));
    // The picture belongs to the system, so every widget reports the same one; without a picture
    // the size reads "none".
    const auto& picture = system.Picture();
    const std::string size =
        picture ? std::to_string(picture->Width()) + "x" + std::to_string(picture->Height()) : "none";
    call.Print("picture " + size);
    // A marker line holds path, kind, x and y offset, and then "rim" if its placement is pinned or
    // "inside" if not.
    for (const Minimap::PlacedMarker& m : map.VisibleMarkers())
        call.Print("marker " + Quoted(m.marker->GetGameObject().Path()) + " " + Quoted(m.marker->Kind()) + " " +
                   ConsoleFormat::Number(m.placement.offset.x) + " " + ConsoleFormat::Number(m.placement.offset.y) +
                   (m.placement.pinned ? " rim" : " inside"));
}

} // namespace

void RegisterMinimapCommands(Console& console)
{
    console.Register("print minimap", "print minimap", [](ConsoleCall& call) {
        std::vector<Minimap*> widgets;
        ConsoleResult error = ConsoleResult::Ok();
        if (!Widgets(call, widgets, error))
            return error;
        // The system can be dereferenced here because Widgets has just succeeded in finding it.
        for (const Minimap* map : widgets)
            PrintWidget(call, *map, *MinimapSystem::Of(call.GetEngine()));
        return ConsoleResult::Ok();
    });

    console.Register("minimap scale", "minimap scale S", [](ConsoleCall& call) {
        float scale = 0.f;
        // The argument is checked before the widgets are looked up, so a bad number is reported
        // even in a scene without a mini-map.
        if (!call.Read(0, scale))
            return call.ArgumentError();
        // Zero is accepted here; only values below it are refused.
        if (scale < 0.f)
            return call.BadArgument(0, "must not be negative");
        std::vector<Minimap*> widgets;
        ConsoleResult error = ConsoleResult::Ok();
        if (!Widgets(call, widgets, error))
            return error;
        for (Minimap* map : widgets)
            map->SetScale(scale);
        return ConsoleResult::Ok();
    });

    // Builds the handler for both orientation commands. `turn` is captured by value because the
    // returned handler is called after this function has ended.
    const auto orientation = [](bool turn) {
        return [turn](ConsoleCall& call) {
            std::vector<Minimap*> widgets;
            ConsoleResult error = ConsoleResult::Ok();
            if (!Widgets(call, widgets, error))
                return error;
            for (Minimap* map : widgets)
                map->SetTurnWithPlayer(turn);
            return ConsoleResult::Ok();
        };
    };
    console.Register("minimap north", "minimap north", orientation(false));
    console.Register("minimap heading", "minimap heading", orientation(true));

    console.Register("minimap marker", "minimap marker PATH show|hide|remove", [](ConsoleCall& call) {
        std::size_t action = 0;
        // `action` becomes the index in this list (0 show, 1 hide, 2 remove), so the order must
        // match the branches below.
        if (!call.ReadChoice(1, {"show", "hide", "remove"}, action))
            return call.ArgumentError();
        const std::string& path = call.Arg(0);
        engine::GameObject* go = call.GetEngine().ActiveScene().Find(path, true);
        if (!go)
            return ConsoleResult::Error("no object found at '" + path + "'");
        // The marker has to sit on the named object itself; children are not searched.
        MinimapMarker* marker = go->GetComponent<MinimapMarker>();
        if (!marker)
            return ConsoleResult::Error("'" + go->Path() + "' has no mini-map marker");
        if (action == 0)
            marker->Show();
        else if (action == 1)
            marker->Hide();
        else
            marker->Remove();
        return ConsoleResult::Ok();
    });
}

} // namespace vh
