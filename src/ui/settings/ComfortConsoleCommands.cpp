#include "ui/settings/ComfortConsoleCommands.h"

#include "console/Console.h"
#include "console/ConsoleCall.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "ui/localisation/Language.h"
#include "ui/settings/ComfortPages.h"
#include "ui/settings/ComfortSettings.h"
#include "ui/settings/IComfortHost.h"

#include <string>
#include <vector>

namespace vh
{
namespace
{
std::vector<IComfortHost*> Hosts(ConsoleCall& call)
{
    return call.GetEngine().ActiveScene().FindObjectsOfType<IComfortHost>(true);
}

std::string Names()
{
    std::string names;
    for (const ComfortSetting& s : ComfortSettings::All())
        names += (names.empty() ? "" : ", ") + std::string(s.key);
    return names;
}
} // namespace

void RegisterComfortCommands(Console& console)
{
    console.Register("print comfort", "print comfort",
                     [](ConsoleCall& call)
                     {
                         std::vector<IComfortHost*> hosts = Hosts(call);
                         if (!hosts.empty())
                             for (const std::string& line : hosts.front()->Comfort().Rows().Describe())
                                 call.Print(line);
                         else
                             for (const ComfortSetting& s : ComfortSettings::All())
                                 call.Print(ComfortSettings::Describe(s));
                         return ConsoleResult::Ok();
                     });

    console.Register(
        "comfort", "comfort NAME VALUE",
        [](ConsoleCall& call)
        {
            const ComfortSetting* setting = ComfortSettings::Find(call.Arg(0));
            if (!setting)
                return ConsoleResult::Error("no comfort setting '" + call.Arg(0) + "' (" + Names() + ")");
            if (!call.Has(1))
                return ConsoleResult::Error("comfort " + std::string(setting->key) + " needs a VALUE");
            std::string why;
            if (!ComfortSettings::Set(*setting, call.Arg(1), why)) return ConsoleResult::Error(why);
            for (IComfortHost* host : Hosts(call))
                host->Comfort().Rows().WriteValueLabels(CurrentLanguage());
            ComfortSettings::ApplyTo(call.GetEngine().ActiveScene());
            return ConsoleResult::Ok();
        });
}

} // namespace vh
