#include "console/Console.h"
#include "console/ConsoleCommands.h"
#include "console/ConsoleTarget.h"
#include "console/UiTouchPoint.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/OperationRegistry.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"

namespace vh
{

void ConsoleCommands::RegisterUi(Console& console)
{
    // As a finger would: down over the middle of the object, up a frame later, through the event system, so
    // whatever the player would hit there is what gets the tap.
    console.Register("tap", "tap PATH", [](ConsoleCall& call) {
        const std::string& path = call.Arg(0);
        engine::GameObject* target = call.GetEngine().ActiveScene().Find(path, true);
        if (!target)
            return ConsoleResult::Error("no object found at '" + path + "'");
        engine::EventSystem* events = UiTouchPoint::EventSystemOf(call.GetEngine());
        if (!events)
            return ConsoleResult::Error("the scene has no UI event system");
        engine::Vector2 at(0.f);
        std::string error;
        if (!UiTouchPoint::Find(*events, *target, "'" + path + "'", at, error))
            return ConsoleResult::Error(error);
        events->SimulatePointerDown(at);
        engine::Ref<engine::EventSystem> ref(events);
        return AfterFrames(call, 1, [ref, at](ConsoleCall&) {
            if (engine::EventSystem* e = ref.Get())
                e->SimulatePointerUp(at);
            return ConsoleResult::Ok();
        });
    });
    // The button's own click, wherever it is and whatever covers it; refused when the player could not use
    // it.
    console.Register("click", "click PATH", [](ConsoleCall& call) {
        const std::string& path = call.Arg(0);
        engine::GameObject* target = call.GetEngine().ActiveScene().Find(path, true);
        if (!target)
            return ConsoleResult::Error("no object found at '" + path + "'");
        engine::Button* button = target->GetComponent<engine::Button>();
        if (!button)
            return ConsoleResult::Error("'" + path + "' is not a button");
        if (!button->Press())
            return ConsoleResult::Error("the button '" + path + "' cannot be used now");
        return ConsoleResult::Ok();
    });
    // What a content button's `m_OnClick` entry does, for operations no button of the scene names.
    console.Register("call", "call TARGET TYPE OPERATION [N]", [](ConsoleCall& call) {
        engine::GameObject* target = nullptr;
        if (ConsoleResult found = ConsoleTarget::Find(call, 0, target); target == nullptr)
            return found;
        const std::string& type = call.Arg(1);
        engine::Component* component = engine::OperationRegistry::FindComponent(*target, type);
        if (!component)
            return ConsoleResult::Error("'" + target->Path() + "' has no component '" + type + "'");
        const engine::OperationRegistry::Operation* operation =
            engine::OperationRegistry::Instance().Find(type, call.Arg(2));
        if (!operation)
            return ConsoleResult::Error(type + " has no operation '" + call.Arg(2) + "'");
        if (operation->takesNumber != call.Has(3))
            return ConsoleResult::Error(type + "." + call.Arg(2) +
                                        (operation->takesNumber ? " needs a whole number N" : " takes no N"));
        int argument = 0;
        if (call.Has(3) && !call.Read(3, argument))
            return call.ArgumentError();
        operation->call(*component, argument);
        return ConsoleResult::Ok();
    });
}

} // namespace vh
