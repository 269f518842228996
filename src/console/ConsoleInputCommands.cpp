#include "console/Console.h"
#include "console/ConsoleCommands.h"
#include "console/KeyCodeNames.h"
#include "engine/core/Engine.h"
#include "engine/input/InputBindings.h"
#include "engine/input/InputSystem.h"

#include <memory>
#include <set>

namespace vh
{
namespace
{

// The console is one input source among the devices and on-screen controls; its contributions add to theirs.
const std::string kSource = "console";

engine::InputSystem* InputOf(ConsoleCall& call) { return call.GetEngine().GetSystem<engine::InputSystem>(); }

ConsoleResult NoInput() { return ConsoleResult::Unavailable("input"); }

// The names content/input.json binds, read when first needed: a name nothing binds is a typing mistake, and
// pushing it would move nothing.
class BoundNames
{
public:
    bool IsAxis(const std::string& name) { return Read().axes.count(name) > 0; }
    bool IsButton(const std::string& name) { return Read().buttons.count(name) > 0; }

private:
    struct Names
    {
        std::set<std::string> axes;
        std::set<std::string> buttons;
    };
    const Names& Read()
    {
        if (!m_Names)
        {
            m_Names = std::make_unique<Names>();
            engine::InputBindings bindings;
            bindings.Load();
            for (const engine::AxisBinding& axis : bindings.axes)
                m_Names->axes.insert(axis.name);
            for (const engine::ButtonBinding& button : bindings.buttons)
                m_Names->buttons.insert(button.name);
        }
        return *m_Names;
    }
    std::unique_ptr<Names> m_Names;
};

ConsoleResult NoAxis(const std::string& name) { return ConsoleResult::Error("no axis named '" + name + "'"); }

ConsoleResult NoButton(const std::string& name) { return ConsoleResult::Error("no button named '" + name + "'"); }

} // namespace

void ConsoleCommands::RegisterInput(Console& console)
{
    auto bound = std::make_shared<BoundNames>();
    console.Register("axis", "axis NAME VALUE [SECONDS]", [bound](ConsoleCall& call) {
        engine::InputSystem* input = InputOf(call);
        float value = 0.f;
        float seconds = 0.f;
        if (!call.Read(1, value) || (call.Has(2) && !call.ReadSeconds(2, seconds)))
            return call.ArgumentError();
        if (!input)
            return NoInput();
        const std::string name = call.Arg(0);
        if (!bound->IsAxis(name))
            return NoAxis(name);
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
    console.Register("press", "press BUTTON", [bound](ConsoleCall& call) {
        engine::InputSystem* input = InputOf(call);
        if (!input)
            return NoInput();
        if (!bound->IsButton(call.Arg(0)))
            return NoButton(call.Arg(0));
        input->PressButton(call.Arg(0));
        return AfterFrames(call, 2, {});
    });
    console.Register("hold", "hold BUTTON SECONDS", [bound](ConsoleCall& call) {
        engine::InputSystem* input = InputOf(call);
        float seconds = 0.f;
        if (!call.ReadSeconds(1, seconds))
            return call.ArgumentError();
        if (!input)
            return NoInput();
        const std::string name = call.Arg(0);
        if (!bound->IsButton(name))
            return NoButton(name);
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
