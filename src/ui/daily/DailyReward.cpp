#include "ui/daily/DailyReward.h"

#include "engine/core/Config.h"
#include "engine/core/Log.h"
#include "engine/core/OperationRegistry.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "persistence/SaveStore.h"
#include "persistence/SettingsStore.h"
#include "ui/daily/TimeManager.h"

namespace vh
{
namespace
{
constexpr const char* kTimerKey = "_timer";
constexpr const char* kDateKey = "_date";
constexpr const char* kStandby = "Standby";
constexpr const char* kMenuType = "Menu";

// The stored claim time; false when none was ever stored (never claimed). A value held with another type
// than text is kept as unusable, never as "never claimed".
bool ReadTimer(std::string& timer)
{
    SaveStore& store = SaveStore::Get();
    timer = store.GetString(kTimerKey);
    if (!timer.empty())
        return true;
    if (store.HasKey(kTimerKey) && store.TypeOf(kTimerKey) != platform::ValueType::String)
    {
        timer = "(not text)";
        return true;
    }
    return false;
}
} // namespace

void DailyReward::Configure(const engine::Config& config)
{
    config.ReadRef("timeLabel", timeLabel);
    config.ReadRef("_progress", _progress);
    config.ReadRef("Chest", Chest);
    config.Read("hours", hours);
    config.Read("minutes", minutes);
    config.Read("seconds", seconds);
    config.Read("RewardToEarn", RewardToEarn);
    config.ReadRef("Oyun", Oyun);
    if (hours < 0 || minutes < 0 || seconds < 0)
        config.Fail("hours", "the wait period (hours, minutes, seconds) cannot be negative");
    else if (WaitSeconds() <= 0.0)
        config.Fail("hours", "the wait period is zero (hours, minutes and seconds are all 0)");
}

void DailyReward::Start()
{
    m_Started = true;
    if (!Oyun)
        engine::Log::Error("DailyReward: no main-menu controller (Oyun) is set; the reward cannot be granted");
    std::string timer;
    if (!ReadTimer(timer))
    {
        engine::Log::Info("==> Enableing button");
        Enable();
    }
    else
    {
        Disable();
        StartCheck();
    }
}

void DailyReward::OnEnable()
{
    // Opening the panel again after a failed or cut-off check, or a resume while it was closed (a closed
    // panel hears of no resume: the persistent TimeManager counts them), asks again.
    const TimeManager* manager = TimeManager::sharedInstance();
    const bool resumed = manager && manager->Resumes() != m_ResumesSeen;
    std::string timer;
    if (m_Started && (m_LastFailure != platform::NetFailure::None || m_CheckWanted || (resumed && ReadTimer(timer))))
        StartCheck();
}

void DailyReward::OnDisable()
{
    // Deactivation stops this component's routines. A check cut off by the panel closing (a claim closes it)
    // is finished by the persistent TimeManager, so the claim's time is recorded all the same.
    if (!m_CheckInFlight)
        return;
    m_CheckInFlight = false;
    TimeManager* manager = TimeManager::sharedInstance();
    if (!manager || !manager->Fetching())
    {
        m_CheckWanted = true;
        return;
    }
    manager->StartRoutine(
        FinishCheck(engine::Ref<DailyReward>(this), engine::Ref<TimeManager>(manager), manager->Fetches()));
}

engine::Routine DailyReward::FinishCheck(engine::Ref<DailyReward> self, engine::Ref<TimeManager> manager,
                                         std::uint64_t fetchesBefore)
{
    // The wait holds the handle by reference: g++ 12 destroys a temporary awaited in a coroutine twice, so
    // what the awaited lambda captures must be trivial to destroy. The parameter lives as long as the
    // routine.
    const engine::Ref<TimeManager>* fetcher = &manager;
    co_await engine::Until([fetcher, fetchesBefore] { return !*fetcher || (*fetcher)->Fetches() != fetchesBefore; });
    if (DailyReward* daily = self.Get())
        daily->Evaluate();
}

void DailyReward::OnApplicationPause(bool paused)
{
    std::string timer;
    if (!paused && m_Started && ReadTimer(timer))
        StartCheck();
}

void DailyReward::StartCheck() { StartRoutine(CheckTime()); }

void DailyReward::Update()
{
    if (!_timerIsReady || _timerComplete || !SaveStore::Get().HasKey(kTimerKey))
        return;
    _value -= engine::Time::Delta() / static_cast<float>(_endTime);
    if (engine::Image* ring = _progress.Get())
        ring->SetFillAmount(_value);
    if (_value <= 0.f)
    {
        engine::Log::Info("==> Validating time to make sure no speed hack!");
        _timerComplete = true;
        StartCheck();
    }
}

engine::Routine DailyReward::CheckTime()
{
    if (m_CheckInFlight)
    {
        // One check at a time: this one waits for the answer the other one evaluates.
        Disable();
        SetLabel("Kontrol Ediliyor!", "Checking!");
        co_await engine::Until([this] { return !m_CheckInFlight; });
        co_return;
    }
    m_CheckInFlight = true;
    m_CheckWanted = false;
    if (const TimeManager* manager = TimeManager::sharedInstance())
        m_ResumesSeen = manager->Resumes();
    Disable();
    SetLabel("Kontrol Ediliyor!", "Checking!");
    engine::Log::Info("==> Checking for new time");

    engine::Ref<TimeManager> manager(TimeManager::sharedInstance());
    if (!manager)
    {
        engine::Log::Error("DailyReward: there is no TimeManager; the time cannot be checked");
        m_LastFailure = platform::NetFailure::NotConfigured;
        ShowFailure(m_LastFailure);
        m_CheckInFlight = false;
        co_return;
    }
    const engine::RoutineHandle fetch = manager->StartRoutine(manager->getTime());
    co_await engine::WaitFor(fetch);
    Evaluate();
    m_CheckInFlight = false;
}

void DailyReward::Evaluate()
{
    const TimeManager* manager = TimeManager::sharedInstance();
    m_LastFailure = manager ? manager->LastFailure() : platform::NetFailure::NotConfigured;
    if (m_LastFailure != platform::NetFailure::None || !manager->LastAnswer())
    {
        ShowFailure(m_LastFailure);
        return;
    }
    updateTime();
    engine::Log::Info("==> Time check complete!");
}

void DailyReward::updateTime()
{
    SaveStore& store = SaveStore::Get();
    const TimeAnswer& now = *TimeManager::sharedInstance()->LastAnswer();
    std::string timer;
    if (!ReadTimer(timer))
    {
        // Never claimed (a check after a resume or an opening): nothing to decide, the reward is there.
        Enable();
        return;
    }
    bool standby = timer == kStandby;
    const std::optional<int> claimed = standby ? std::nullopt : TimeAnswer::ParseClock(timer);
    if (!standby && (!claimed || store.TypeOf(kDateKey) != platform::ValueType::Int))
    {
        engine::Log::Warning("DailyReward: the stored claim (\"_timer\" = \"" + platform::EscapedExcerpt(timer) + "\"" +
                             (store.HasKey(kDateKey) ? "" : ", no \"_date\"") +
                             ") is not usable; it is taken as \"Standby\"");
        standby = true;
    }
    if (standby)
    {
        // Both keys in one commit: a claim time without its date would be read as a broken claim.
        store.SetString(kTimerKey, now.timeText);
        store.SetInt(kDateKey, now.dateNumber);
        store.Flush();
        return;
    }
    const int stored = store.GetInt(kDateKey);
    engine::Log::Info("Old + " + std::to_string(stored));
    engine::Log::Info("Now + " + std::to_string(now.dateNumber));
    if (now.dateNumber > stored)
    {
        engine::Log::Info("Day has passed");
        Enable();
    }
    else if (now.dateNumber == stored)
    {
        engine::Log::Info("Same Day - configuring now");
        ConfigureCountdown(*claimed, now.seconds);
    }
    else
        engine::Log::Info("error with date");
}

void DailyReward::ConfigureCountdown(int storedSeconds, int nowSeconds)
{
    _startTime = storedSeconds;
    _endTime = WaitSeconds();
    const double elapsed = nowSeconds - _startTime;
    _remainingTime = _endTime - elapsed;
    _value = static_cast<float>(_remainingTime / _endTime);
    if (engine::Image* ring = _progress.Get())
        ring->SetFillAmount(_value);
    if (elapsed >= _endTime)
    {
        _timerComplete = true;
        Enable();
    }
    else
    {
        _timerComplete = false;
        Disable();
        _timerIsReady = true;
    }
}

void DailyReward::rewardClicked()
{
    if (!RewardReady)
    {
        CallMenu("Kapat");
        return;
    }
    engine::Log::Info("==> Claim Button Clicked");
    RewardReady = false;
    {
        // The coins and "Standby" in one commit: a kill between two commits would leave the old claim time
        // beside the new coins, and the same reward would be offered again.
        SaveStore::SaveScope claim;
        if (!claimReward(RewardToEarn))
        {
            RewardReady = true;
            return;
        }
        SaveStore::Get().SetString(kTimerKey, kStandby);
        claim.Commit();
    }
    StartCheck();
}

bool DailyReward::claimReward(int x)
{
    if (!CallMenu("RewardC"))
        return false;
    engine::Log::Info("YOU EARN " + std::to_string(x) + " REWARDS");
    return true;
}

bool DailyReward::CallMenu(const char* operation)
{
    engine::GameObject* menu = Oyun.Get();
    engine::Component* controller = menu ? engine::OperationRegistry::FindComponent(*menu, kMenuType) : nullptr;
    const auto* call = engine::OperationRegistry::Instance().Find(kMenuType, operation);
    if (!controller || !call)
    {
        engine::Log::Error(std::string("DailyReward: no main-menu controller to call ") + operation + " on");
        return false;
    }
    call->call(*controller, 0);
    return true;
}

void DailyReward::Enable()
{
    if (engine::Image* chest = Chest.Get())
        chest->SetColor(engine::Color(1.f, 0.f, 0.f, 1.f));
    RewardReady = true;
    SetLabel("Ödülü Al", "Take Reward");
}

void DailyReward::Disable()
{
    if (engine::Image* chest = Chest.Get())
        chest->SetColor(engine::Color(1.f, 1.f, 1.f, 1.f));
    SetLabel("Henüz Değil!", "Not Yet!");
    RewardReady = false;
}

void DailyReward::ShowFailure(platform::NetFailure failure)
{
    if (failure == platform::NetFailure::Unreachable || failure == platform::NetFailure::TimedOut)
        SetLabel("Bağlantı Yok!", "No Connection!");
    else
        SetLabel("Sunucu Hatası!", "Server Error!");
}

void DailyReward::SetLabel(const char* turkish, const char* english)
{
    if (engine::Text* label = timeLabel.Get())
        label->SetText(SettingsStore::IsTurkish() ? turkish : english);
}

std::string DailyReward::Label() const
{
    const engine::Text* label = timeLabel.Get();
    return label ? label->GetText() : std::string();
}

} // namespace vh
