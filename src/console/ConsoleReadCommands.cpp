/*
 * Registers the commands that report the game's state as lines of text, along with "spawn", which
 * adds an object to the active scene, and "help". The handlers check their arguments and look up
 * what they need before printing, so a refused command prints nothing but its error. Numbers go
 * through ConsoleFormat or NumberText, which keeps the output of two runs comparable.
 */
#include "console/Console.h"
#include "console/ConsoleCommands.h"
#include "console/ConsoleFormat.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Scene.h"

namespace vh
{
namespace
{

// Three decimals when they read back as the same scale, else as many digits as that takes.
std::string ScaleText(float scale)
{
    const std::string fixed = ConsoleFormat::Number(scale);
    float back = 0.f;
    // The exact comparison is intended. 0.5 prints as "0.500" and reads back the same, but 0.0001
    // would print as "0.000" and look like a stopped clock, so it takes the longer form.
    return ConsoleFormat::ParseFloat(fixed, back) && back == scale ? fixed : engine::NumberText::Shortest(scale);
}

// A template that does not fit this scene (its references find nothing here) refuses the spawn; the game
// plays on, as after any bad console line.
class RefusableContentRequest
{
public:
    // Opens the request for as long as this object lives. Closing it in the destructor means it
    // also ends when Instantiate throws, an exception that Console::Invoke would turn into an
    // error line while the game goes on.
    explicit RefusableContentRequest(engine::Engine& engine) : m_Engine(engine)
    {
        m_Engine.BeginRefusableContentRequest();
    }
    ~RefusableContentRequest() { m_Engine.EndRefusableContentRequest(); }
    // A copy would end the same request a second time.
    RefusableContentRequest(const RefusableContentRequest&) = delete;
    RefusableContentRequest& operator=(const RefusableContentRequest&) = delete;

private:
    engine::Engine& m_Engine;
};

void PrintObject(ConsoleCall& call, const engine::GameObject& go)
{
    const engine::Transform& t = go.GetTransform();
    call.Print("name " + go.Name());
    call.Print("path " + go.Path());
    // An object can be active itself and still be off because of a parent; the second case says
    // so, since activating the object alone would change nothing.
    if (go.ActiveInHierarchy())
        call.Print("active true");
    else
        call.Print(go.ActiveSelf() ? "active false (a parent is inactive)" : "active false");
    call.Print("position " + ConsoleFormat::Vector(t.Position()));
    call.Print("rotation " + ConsoleFormat::Angles(t.EulerAngles()));
    // All components share one line. "(disabled)" is attached without a space, so splitting the
    // line at spaces still gives one word per component.
    std::string components = "components";
    for (const auto& c : go.Components())
    {
        components += " " + engine::ComponentRegistry::Instance().NameOf(*c);
        if (!c->Enabled())
            components += "(disabled)";
    }
    call.Print(components);
    call.Print("children " + engine::NumberText::Whole(t.ChildCount()));
}

} // namespace

void ConsoleCommands::RegisterReading(Console& console)
{
    console.Register("print time", "print time", [](ConsoleCall& call) {
        const engine::TimeState& time = call.GetEngine().GetTime();
        call.Print("time " + ConsoleFormat::Number(time.now));
        call.Print("frame " + engine::NumberText::Whole(time.frame));
        call.Print("timescale " + ScaleText(time.timeScale));
        return ConsoleResult::Ok();
    });
    console.Register("print log", "print log N", [](ConsoleCall& call) {
        int count = 0;
        if (!call.Read(0, count))
            return call.ArgumentError();
        // Must come before the cast below, which would turn -1 into a huge count.
        if (count < 0)
            return call.BadArgument(0, "must not be negative");
        // Not in the log's own "[level] text" form: these are the console's lines, and tools that read a
        // run's output tell the two apart by that.
        for (const engine::LogLine& line : engine::Log::Recent(static_cast<std::size_t>(count)))
            call.Print("log " + std::string(engine::Log::LevelName(line.level)) + ": " + line.text);
        return ConsoleResult::Ok();
    });
    console.Register("print object", "print object PATH", [](ConsoleCall& call) {
        const std::string& path = call.Arg(0);
        engine::GameObject* go = call.GetEngine().ActiveScene().Find(path, true);
        if (!go)
            return ConsoleResult::Error("no object found at '" + path + "'");
        PrintObject(call, *go);
        return ConsoleResult::Ok();
    });
    console.Register("spawn", "spawn TEMPLATE X Y Z", [](ConsoleCall& call) {
        const std::string& name = call.Arg(0);
        engine::Vector3 position(0.f);
        // Index 0 is the template, so the three coordinates start at 1.
        if (!call.ReadVector(1, position))
            return call.ArgumentError();
        // Asked first so that a mistyped name gets its own message, apart from a template that
        // exists but fails to build.
        if (!engine::ContentLoader::TemplateExists(name))
            return ConsoleResult::Error("no template named '" + name + "'");
        // Declared outside the block so that the pointer is still there once the request has
        // ended.
        engine::GameObject* go = nullptr;
        {
            // The inner block limits the request to Instantiate alone; it is closed before the
            // result is examined.
            RefusableContentRequest request(call.GetEngine());
            go = engine::ContentLoader::Instantiate(call.GetEngine().ActiveScene(), name, position,
                                                    engine::Math::Identity());
        }
        if (!go)
            return ConsoleResult::Error("couldn't spawn '" + name + "' (see the log)");
        call.Print("spawned " + go->Path());
        return ConsoleResult::Ok();
    });
    // Captures the console by reference, and the handler is stored in that console's own table.
    // The reference holds as long as the console stays where it is; in a copied console, "help"
    // would still list the first one's commands.
    console.Register("help", "help [COMMAND...]", [&console](ConsoleCall& call) {
        std::string prefix;
        // Joins the words with single spaces, the form in which names are registered: "help print
        // object" looks for "print object". Without words the prefix stays empty and Usages
        // returns everything.
        for (const std::string& word : call.Args())
            prefix += (prefix.empty() ? "" : " ") + word;
        const std::vector<std::string> usages = console.Usages(prefix);
        if (usages.empty())
            return ConsoleResult::Error("no command named '" + prefix + "' (see help)");
        for (const std::string& usage : usages)
            call.Print(usage);
        return ConsoleResult::Ok();
    });
}

} // namespace vh
