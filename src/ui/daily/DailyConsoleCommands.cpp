/*
 * Adds console commands that change an operator setting, fetch the network time, run the daily
 * reward check and print the reward's state. Commands that finish at once return Ok or Error,
 * while the two that wait on a fetch return a Pending step that answers Continue until the work is
 * over. Such a step holds a Ref and tests it each time, because the object may disappear between
 * steps.
 */
#include "ui/daily/DailyConsoleCommands.h"

#include "console/Console.h"
#include "console/ConsoleCall.h"
#include "console/ConsoleFormat.h"
#include "engine/core/Engine.h"
#include "engine/core/NumberText.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "persistence/SaveStore.h"
#include "persistence/ServiceSettings.h"
#include "persistence/SettingsStore.h"
#include "ui/daily/DailyReward.h"
#include "ui/daily/TimeManager.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace vh
{
namespace
{
// Secrets never pass through the console: it echoes every line it runs.
bool IsSecretSetting(const std::string& key) { return key == "mailFromPassword"; }

// Names the two colours DailyReward paints the chest: 1 0 0 from Enable is "red" (reward ready), 1
// 1 1 from Disable is "white". Any other colour is printed as its three numbers; alpha is ignored.
// Exact comparison works because 0 and 1 have exact float values.
std::string ChestName(const DailyReward& daily)
{
    const engine::Image* chest = daily.Chest.Get();
    if (!chest)
        return "none";
    const engine::Color c = chest->GetColor();
    if (c.r == 1.f && c.g == 0.f && c.b == 0.f)
        return "red";
    if (c.r == 1.f && c.g == 1.f && c.b == 1.f)
        return "white";
    return ConsoleFormat::Number(c.r) + " " + ConsoleFormat::Number(c.g) + " " + ConsoleFormat::Number(c.b);
}
} // namespace

void RegisterDailyCommands(Console& console)
{
    console.Register("setting", "setting KEY VALUE", [](ConsoleCall& call) {
        const std::string& key = call.Arg(0);
        if (IsSecretSetting(key))
            return ConsoleResult::Error("'" + key +
                                        "' is not set from the console, which echoes its lines; use "
                                        "vornhal-store settings.db set " +
                                        key + " string ...");
        const std::vector<std::string> keys = ServiceSettings::Keys();
        // The current value is fetched just to learn the setting's type. An unlisted key and a
        // listed one without a value end in the same error below.
        const std::optional<ServiceSettings::Value> current =
            std::find(keys.begin(), keys.end(), key) != keys.end() ? ServiceSettings::Get(key) : std::nullopt;
        if (!current)
            return ConsoleResult::Error("there is no operator setting '" + key + "' (content/services.json)");
        // The settings store overrides the file only with a value of the declared type.
        SettingsStore& settings = SettingsStore::Get();
        const std::string& value = call.Arg(1);
        // The type held now picks the parser: an int setting needs a whole number, a float setting
        // a number, and anything else is stored as the text given. A value that does not parse
        // returns before the store is touched.
        if (std::holds_alternative<int>(*current))
        {
            int number = 0;
            if (!ConsoleFormat::ParseInt(value, number))
                return call.BadArgument(1, "must be a whole number for '" + key + "'");
            settings.SetInt(key, number);
        }
        else if (std::holds_alternative<float>(*current))
        {
            float number = 0.f;
            if (!ConsoleFormat::ParseFloat(value, number))
                return call.BadArgument(1, "must be a number for '" + key + "'");
            settings.SetFloat(key, number);
        }
        else
            settings.SetString(key, value);
        // The new value is already set in the store when this fails, so the error concerns the
        // write and not the value.
        if (!settings.Flush())
            return ConsoleResult::Error("the settings could not be written (see the log)");
        return ConsoleResult::Ok();
    });

    console.Register("print nettime", "print nettime", [](ConsoleCall&) {
        TimeManager* manager = TimeManager::sharedInstance();
        if (!manager)
            return ConsoleResult::Error("there is no TimeManager");
        engine::Ref<TimeManager> ref(manager);
        // The routine runs on the manager, and the handle lets the step below ask whether this
        // particular fetch has ended.
        const engine::RoutineHandle fetch = manager->StartRoutine(manager->getTime());
        return ConsoleResult::Pending([ref, fetch](ConsoleCall& step) {
            TimeManager* m = ref.Get();
            if (!m)
                return ConsoleResult::Error("the TimeManager is gone");
            // The last failure and answer are read only once the routine has stopped; until then
            // they could still belong to an earlier fetch.
            if (m->IsRunning(fetch))
                return ConsoleResult::Continue();
            // A missing answer also prints as failed, even if no failure was recorded. Both
            // outcomes end in Ok, because a failed fetch is a printed result here and not a
            // command error.
            if (m->LastFailure() != platform::NetFailure::None || !m->LastAnswer())
                step.Print("nettime failed " + std::string(platform::NetFailureName(m->LastFailure())));
            else
                step.Print("nettime " + m->LastAnswer()->dateText + "/" + m->LastAnswer()->timeText + " date " +
                           std::to_string(m->getCurrentDateNow()));
            return ConsoleResult::Ok();
        });
    });

    console.Register("daily check", "daily check", [](ConsoleCall& call) {
        DailyReward* daily = call.GetEngine().ActiveScene().Singleton<DailyReward>();
        if (!daily)
            return ConsoleResult::Error("the scene has no daily reward");
        // A closed panel starts no check, but one it left to the time fetcher (a claim
        // closes the panel) is waited for.
        const TimeManager* manager = TimeManager::sharedInstance();
        if (daily->IsActiveAndEnabled())
            daily->StartCheck();
        else if (!manager || !manager->Fetching())
            return ConsoleResult::Error("the daily reward panel is not open");
        engine::Ref<DailyReward> ref(daily);
        return ConsoleResult::Pending([ref](ConsoleCall&) {
            DailyReward* d = ref.Get();
            if (!d)
                return ConsoleResult::Error("the daily reward is gone");
            const TimeManager* m = TimeManager::sharedInstance();
            // Both tests are needed. When the panel closes during a check, DailyReward clears its
            // in-flight flag and leaves the evaluation to a routine on the TimeManager, so the
            // flag alone would end the wait while the fetch still runs.
            if (d->CheckInFlight() || (m && m->Fetching()))
                return ConsoleResult::Continue();
            // Ok means the check is over, not that it succeeded; "print daily" shows the last
            // failure.
            return ConsoleResult::Ok();
        });
    });

    console.Register("print daily", "print daily", [](ConsoleCall& call) {
        DailyReward* daily = call.GetEngine().ActiveScene().Singleton<DailyReward>();
        if (!daily)
            return ConsoleResult::Error("the scene has no daily reward");
        SaveStore& store = SaveStore::Get();
        // Quotes set a stored empty text apart from an absent key, which prints as (none). Between
        // a claim and its time check this shows "Standby".
        call.Print("_timer " + (store.HasKey("_timer") ? "\"" + store.GetString("_timer") + "\"" : "(none)"));
        call.Print("_date " + (store.HasKey("_date") ? std::to_string(store.GetInt("_date")) : "(none)"));
        call.Print("ready " + ConsoleFormat::Bool(daily->RewardReady));
        call.Print("label \"" + daily->Label() + "\"");
        const engine::Image* ring = daily->_progress.Get();
        // The fill is the share of the wait still left: 25 seconds into a wait of 100 it starts at
        // 0.75. The suffix uses the same two flags that DailyReward's Update tests before it
        // lowers the ring.
        call.Print("ring " + (ring ? ConsoleFormat::Number(ring->FillAmount()) : std::string("none")) +
                   (daily->_timerIsReady && !daily->_timerComplete ? " counting down" : ""));
        call.Print("chest " + ChestName(*daily));
        call.Print("checking " + ConsoleFormat::Bool(daily->CheckInFlight()));
        call.Print("last failure " + std::string(platform::NetFailureName(daily->LastFailure())));
        return ConsoleResult::Ok();
    });
}

} // namespace vh
