#include "console/Console.h"
#include "console/ConsoleCommands.h"
#include "console/KeyCodeNames.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"

namespace vh
{
namespace
{

// The console is one input source among the devices and on-screen controls; its contributions add to theirs.
const std::string kSource = "console";

engine::InputSystem* InputOf(ConsoleCall& call) { return call.GetEngine().GetSystem<engine::InputSystem>(); }

ConsoleResult NoInput() { return ConsoleResult::Unavailable("input"); }

} // namespace

void ConsoleCommands::RegisterInput(Console& console)
{
    console.Register("axis", "axis NAME VALUE [SECONDS]", [](ConsoleCall& call) {
        engine::InputSystem* input = InputOf(call);
        float value = 0.f;
        float seconds = 0.f;
        if (!call.Read(1, value) || (call.Has(2) && !call.Read(2, seconds)))
            return call.ArgumentError();
        if (seconds < 0.f)
            return call.BadArgument(2, "must not be negative");
        if (!input)
            return NoInput();
        const std::string name = call.Arg(0);
        if (!call.Has(2))
        {
            input->SetAxis(name, value, kSource);
            return ConsoleResult::Ok();
        }
        ConsoleResult wait = AfterGameTime(call, seconds, [name](ConsoleCall& c) {
            if (engine::InputSystem* in = InputOf(c))
                in->SetAxis(name, 0.f, kSource);
            return ConsoleResult::Ok();
        });
        // Only once the wait is accepted: a refused axis must not stay pushed.
        if (wait.GetKind() != ConsoleResult::Kind::Error)
            input->SetAxis(name, value, kSource);
        return wait;
    });

    // A press is down for one frame and up the next; the command ends after the release, so two presses in
    // a row are seen as two.
    console.Register("press", "press BUTTON", [](ConsoleCall& call) {
        engine::InputSystem* input = InputOf(call);
        if (!input)
            return NoInput();
        input->PressButton(call.Arg(0));
        return AfterFrames(call, 2, {});
    });
    console.Register("hold", "hold BUTTON SECONDS", [](ConsoleCall& call) {
        engine::InputSystem* input = InputOf(call);
        float seconds = 0.f;
        if (!call.Read(1, seconds))
            return call.ArgumentError();
        if (seconds < 0.f)
            return call.BadArgument(1, "must not be negative");
        if (!input)
            return NoInput();
        const std::string name = call.Arg(0);
        auto release = [name](ConsoleCall& c) {
            if (engine::InputSystem* in = InputOf(c))
                in->SetButton(name, false, kSource);
            return AfterFrames(c, 1, {});
        };
        // Held for the frames that make up SECONDS (at least one), then up for one before
        // the next command.
        ConsoleResult held = seconds > 0.f ? AfterGameTime(call, seconds, release) : AfterFrames(call, 1, release);
        if (held.GetKind() != ConsoleResult::Kind::Error)
            input->SetButton(name, true, kSource);
        return held;
    });
    console.Register("key", "key CODE down|up", [](ConsoleCall& call) {
        engine::InputSystem* input = InputOf(call);
        engine::KeyCode key = engine::KeyCode::None;
        std::size_t state = 0;
        if (!KeyCodeNames::Parse(call.Arg(0), key))
            return ConsoleResult::Error("unknown key '" + call.Arg(0) + "'");
        if (!call.ReadChoice(1, {"down", "up"}, state))
            return call.ArgumentError();
        if (!input)
            return NoInput();
        input->SetKey(key, state == 0, kSource);
        return ConsoleResult::Ok();
    });
    console.Register("pointer", "pointer X Y", [](ConsoleCall& call) {
        engine::InputSystem* input = InputOf(call);
        engine::Vector2 p(0.f);
        if (!call.Read(0, p.x) || !call.Read(1, p.y))
            return call.ArgumentError();
        if (!input)
            return NoInput();
        input->SetPointer(p);
        return ConsoleResult::Ok();
    });
}

} // namespace vh
