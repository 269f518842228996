/*
 * Reads and drives the active scene's menu, the achievement service and the advertising service
 * from the console. Handlers look their target up again on each call and keep nothing between
 * calls, so a scene change needs no new registration; a target that is missing ends the call with
 * an error result. Menu operations go through the operation registry under the controller's type
 * name, so just what is registered there can be called. The achievement commands also draw on
 * ExtraMenu and the save store, and "counter" writes to both, so that the running menu and the
 * saved value agree.
 */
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
#include "persistence/SaveStore.h"
#include "persistence/ServiceSettings.h"
#include "platform/achievements/AchievementService.h"
#include "platform/ads/LocalAdService.h"
#include "ui/localisation/LabelSet.h"
#include "ui/localisation/Language.h"
#include "ui/menus/AchievementsButton.h"
#include "ui/menus/ExtraMenu.h"
#include "ui/menus/MenuController.h"
#include "ui/settings/SettingsRows.h"

#include <algorithm>
#include <array>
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

// Each name is both the word typed after "counter" and the key written to the save store; the
// member pointer picks the field of a running ExtraMenu. Changing a name here therefore changes
// the stored key, and the error text in "counter" spells the names out by hand and has to follow.
constexpr std::array<std::pair<const char*, int ExtraMenu::*>, 8> kCounterFields = {{
    {"KillCount", &ExtraMenu::KillCount},
    {"BoarCount", &ExtraMenu::BoarCount},
    {"DeerCount", &ExtraMenu::DeerCount},
    {"WolfCount", &ExtraMenu::WolfCount},
    {"BearCount", &ExtraMenu::BearCount},
    {"CannibalCount", &ExtraMenu::CannibalCount},
    {"WoodCount", &ExtraMenu::WoodCount},
    {"MinerCount", &ExtraMenu::MinerCount},
}};

// May be null, so callers check it and answer with NoAchievements.
platform::AchievementService* Achievements(ConsoleCall& call)
{
    return platform::AchievementService::Of(call.GetEngine());
}

ConsoleResult NoAchievements() { return ConsoleResult::Error("this run has no achievement service"); }

// Prints one line per label: its field name, then the object's path and the quoted text. A label
// without a Text object prints "unbound" instead of being left out, so a gap in the content shows
// up.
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
        // The operation is looked up under the concrete controller's type, so the same word can
        // exist on one menu and be unknown on the other.
        const engine::OperationRegistry::Operation* operation =
            engine::OperationRegistry::Instance().Find(type, call.Arg(0));
        if (!operation)
            return ConsoleResult::Error(type + " has no operation '" + call.Arg(0) + "'");
        // Stays 0 for an operation that takes no number; the call below passes it either way.
        int argument = 0;
        // A missing number is refused here, as the operation would otherwise run with 0 as if that
        // had been typed. The check below is the reverse: a surplus number is an error and is not
        // silently dropped.
        if (operation->takesNumber && !call.Has(1))
            return ConsoleResult::Error(type + "." + call.Arg(0) + " needs a whole number N");
        if (!operation->takesNumber && call.Has(1))
            return ConsoleResult::Error(type + "." + call.Arg(0) + " takes no N");
        if (call.Has(1) && !call.Read(1, argument))
            return call.ArgumentError();
        // MenuController does not derive from Component, so this casts across to the other base of
        // the same object. The reference form throws std::bad_cast for a controller that is not a
        // Component, so a new controller must derive from both, as Menu does.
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
            // Unbound panels are listed, bound but hidden ones print nothing. Being shown counts
            // the parents too, so an active panel under an inactive parent is left out. The x
            // scale stands for the whole, because PanelScaler sets the three axes alike: a panel
            // caught at the second opening step reads 0.85.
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
        // Two sets make up the output: the controller's own labels, then the value labels that
        // belong to its settings rows.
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

    console.Register("print achievements", "print achievements", [](ConsoleCall& call) {
        platform::AchievementService* service = Achievements(call);
        if (!service)
            return NoAchievements();
        const ExtraMenu* menu = ExtraMenu::Find(call.GetEngine().ActiveScene());
        // Empty when the scene has no ExtraMenu. The loop below indexes it just when there is a
        // menu, and then relies on AchievementProgress giving one pair for each entry of
        // Achievements, in the same order.
        const std::vector<std::pair<int, int>> counts =
            menu ? menu->AchievementProgress() : std::vector<std::pair<int, int>>{};
        for (std::size_t i = 0; i < ExtraMenu::Achievements().size(); ++i)
        {
            const ExtraMenu::Achievement& a = ExtraMenu::Achievements()[i];
            const std::string id = ServiceSettings::String(a.idSetting);
            std::string line = "achievement " + id + " progress " + ConsoleFormat::Number(service->Progress(id)) +
                               (service->IsUnlocked(id) ? " unlocked" : " locked");
            // A running menu's counts come before the saved ones. Without a menu the saved counter
            // is printed against AchievementGoal, and an achievement with no counter key gets no
            // count at all.
            if (menu)
                line += " count " + std::to_string(counts[i].first) + "/" + std::to_string(counts[i].second);
            else if (a.counterKey)
                line += " count " + std::to_string(SaveStore::Get().GetInt(a.counterKey)) + "/" +
                        std::to_string(ExtraMenu::AchievementGoal);
            call.Print(line);
        }
        const std::string board = ServiceSettings::String(ExtraMenu::KillsLeaderboardSetting);
        // A negative score means that none is recorded; 0 is a real score and prints as "best 0".
        const int best = service->BestScore(board);
        call.Print("leaderboard " + board + " best " + (best < 0 ? std::string("none") : std::to_string(best)));
        call.Print(std::string("signed in ") + (service->IsSignedIn() ? "true" : "false"));
        call.Print(std::string("panel ") + (service->IsShowingAchievements() ? "shown" : "hidden"));
        return ConsoleResult::Ok();
    });

    console.Register("achievements", "achievements signin|signout|show|close", [](ConsoleCall& call) {
        std::size_t chosen = 0;
        // `chosen` is the position of the word in this list, "signout" giving 1, so the cases of
        // the switch below must keep the same order. "close" is the last word and falls to the
        // default case.
        if (!call.ReadChoice(0, {"signin", "signout", "show", "close"}, chosen))
            return call.ArgumentError();
        platform::AchievementService* service = Achievements(call);
        if (!service)
            return NoAchievements();
        switch (chosen)
        {
        case 0:
            service->SignIn();
            break;
        case 1:
            service->SignOut();
            break;
        case 2:
        {
            // As the bow button does, wherever the scene has one; else with what the stores hold.
            engine::Scene& scene = call.GetEngine().ActiveScene();
            AchievementsButton* button = scene.FindObjectOfType<AchievementsButton>(true);
            if (!button)
                return ConsoleResult::Error("the scene '" + scene.Name() + "' has no achievements button");
            button->Ac();
            break;
        }
        default:
            service->CloseAchievements();
        }
        return ConsoleResult::Ok();
    });

    console.Register("counter", "counter NAME VALUE", [](ConsoleCall& call) {
        int value = 0;
        // The value is read before the name is looked up, so with both wrong the value is the one
        // reported.
        if (!call.Read(1, value))
            return call.ArgumentError();
        const auto* counter = std::find_if(kCounterFields.begin(), kCounterFields.end(),
                                           [&](const auto& c) { return call.Arg(0) == c.first; });
        if (counter == kCounterFields.end())
            return call.BadArgument(0, "must be KillCount, BoarCount, DeerCount, WolfCount, BearCount, "
                                       "CannibalCount, WoodCount or MinerCount");
        // The live field is set as well as the store, so the running menu does not go on counting
        // from its old value. Without an ExtraMenu in the scene just the store changes.
        if (ExtraMenu* menu = ExtraMenu::Find(call.GetEngine().ActiveScene()))
            menu->*counter->second = value;
        SaveStore& save = SaveStore::Get();
        save.SetInt(counter->first, value);
        // When the flush fails, the field and the store's value in memory have already been
        // changed; the error tells that the value did not reach the saved data.
        if (!save.Flush())
            return ConsoleResult::Error("the save store could not be written");
        call.Print(std::string(counter->first) + " " + std::to_string(value));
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
        // The answer is parsed before the service is looked up, so a misspelt word is reported
        // even in a run without advertising.
        if (!call.ReadChoice(0, {"accept", "decline"}, chosen))
            return call.ArgumentError();
        platform::LocalAdService* ads = platform::LocalAdService::Of(call.GetEngine());
        if (!ads)
            return ConsoleResult::Error("this run has no advertising service");
        // "accept" is position 0, so the comparison yields true for it and false for "decline". An
        // answer is refused when no question is waiting for one.
        if (!ads->AnswerConsent(chosen == 0))
            return ConsoleResult::Error("no consent question is shown");
        return ConsoleResult::Ok();
    });
}

} // namespace vh
