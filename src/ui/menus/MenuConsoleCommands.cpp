#include "ui/menus/MenuConsoleCommands.h"

#include "console/Console.h"
#include "console/ConsoleCall.h"
#include "console/ConsoleFormat.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/OperationRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "platform/ads/LocalAdService.h"
#include "ui/localisation/LabelSet.h"
#include "ui/menus/MenuController.h"
#include "ui/settings/SettingsRows.h"

#include <string>

namespace vh
{
namespace
{
std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

MenuController* Controller(ConsoleCall& call) { return MenuController::Find(call.GetEngine().ActiveScene()); }

ConsoleResult NoController(ConsoleCall& call)
{
    return ConsoleResult::Error("the scene '" + call.GetEngine().ActiveScene().Name() + "' has no menu controller");
}

void PrintLabels(ConsoleCall& call, const LabelSet& labels)
{
    for (const LabelSet::Entry& entry : labels.Entries())
    {
        const engine::Text* text = entry.label.Get();
        call.Print(std::string(entry.text.field) + " " +
                   (text ? text->GetGameObject().Path() + " " + Quoted(text->GetText()) : std::string("unbound")));
    }
}
} // namespace

void RegisterMenuCommands(Console& console)
{
    console.Register("menu", "menu OPERATION [N]", [](ConsoleCall& call) {
        MenuController* controller = Controller(call);
        if (!controller)
            return NoController(call);
        const std::string type = controller->ControllerType();
        const engine::OperationRegistry::Operation* operation =
            engine::OperationRegistry::Instance().Find(type, call.Arg(0));
        if (!operation)
            return ConsoleResult::Error(type + " has no operation '" + call.Arg(0) + "'");
        int argument = 0;
        if (operation->takesNumber && !call.Has(1))
            return ConsoleResult::Error(type + "." + call.Arg(0) + " needs a whole number N");
        if (!operation->takesNumber && call.Has(1))
            return ConsoleResult::Error(type + "." + call.Arg(0) + " takes no N");
        if (call.Has(1) && !call.Read(1, argument))
            return call.ArgumentError();
        operation->call(dynamic_cast<engine::Component&>(*controller), argument);
        return ConsoleResult::Ok();
    });

    console.Register("print menu", "print menu", [](ConsoleCall& call) {
        MenuController* controller = Controller(call);
        if (!controller)
            return NoController(call);
        call.Print(std::string("controller ") + controller->ControllerType());
        call.Print("language " + controller->Rows().Language);
        for (const auto& [name, panel] : controller->Panels())
        {
            if (!panel)
                call.Print("panel " + name + " unbound");
            else if (panel->ActiveInHierarchy())
                call.Print("panel " + name + " shown scale " +
                           ConsoleFormat::Number(panel->GetTransform().LocalScale().x));
        }
        call.Print("timescale " + ConsoleFormat::Number(engine::Time::TimeScale()));
        call.Print("coins " + std::to_string(controller->CoinBalance()));
        return ConsoleResult::Ok();
    });

    console.Register("print labels", "print labels", [](ConsoleCall& call) {
        MenuController* controller = Controller(call);
        if (!controller)
            return NoController(call);
        PrintLabels(call, controller->Labels());
        PrintLabels(call, controller->Rows().ValueLabels());
        return ConsoleResult::Ok();
    });

    console.Register("print settings", "print settings", [](ConsoleCall& call) {
        MenuController* controller = Controller(call);
        if (!controller)
            return NoController(call);
        for (const std::string& line : controller->Rows().Describe())
            call.Print(line);
        return ConsoleResult::Ok();
    });

    console.Register("print ads", "print ads", [](ConsoleCall& call) {
        platform::LocalAdService* ads = platform::LocalAdService::Of(call.GetEngine());
        if (!ads)
            return ConsoleResult::Error("this run has no advertising service");
        for (const std::string& line : ads->Describe())
            call.Print(line);
        return ConsoleResult::Ok();
    });

    console.Register("ads consent", "ads consent accept|decline", [](ConsoleCall& call) {
        std::size_t chosen = 0;
        if (!call.ReadChoice(0, {"accept", "decline"}, chosen))
            return call.ArgumentError();
        platform::LocalAdService* ads = platform::LocalAdService::Of(call.GetEngine());
        if (!ads)
            return ConsoleResult::Error("this run has no advertising service");
        if (!ads->AnswerConsent(chosen == 0))
            return ConsoleResult::Error("no consent question is shown");
        return ConsoleResult::Ok();
    });
}

} // namespace vh
