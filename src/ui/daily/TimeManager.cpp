/*
 * Keeps one object alive across scene loads that asks the network for the date and time and holds
 * the last good answer. getTime sends the request and waits; Arrived or Failed ends it, and both
 * finish by clearing m_Fetching and raising m_Fetches, the counter the waiting routines watch. A
 * failed fetch leaves the earlier date, time and answer in place, so LastFailure tells whether
 * they come from the latest fetch.
 */
#include "ui/daily/TimeManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "persistence/ServiceSettings.h"
#include "platform/net/NetPolicy.h"
#include "platform/net/NetSystem.h"

namespace vh
{
namespace
{
engine::Ref<TimeManager> g_Instance;
} // namespace

TimeManager* TimeManager::sharedInstance() { return g_Instance.Get(); }

void TimeManager::Awake()
{
    engine::Engine& engine = GetScene().GetEngine();
    if (TimeManager* other = g_Instance.Get(); other && other != this)
    {
        // Start and getTime test this flag, so a duplicate sends no request even if they still run
        // before it is gone.
        m_Duplicate = true;
        engine.Destroy(&GetGameObject());
    }
    else
        g_Instance = this;
    engine.Scenes().DontDestroyOnLoad(GetGameObject());
}

void TimeManager::Start()
{
    if (m_Duplicate)
        return;
    engine::Log::Info("TimeManager script is Ready.");
    StartRoutine(getTime());
}

void TimeManager::OnApplicationPause(bool paused)
{
    if (!paused)
        ++m_Resumes;
}

// Joins the digits of the stored date and skips the dashes: "2026-05-01" gives 20260501. With no
// date stored yet the result is 0.
int TimeManager::getCurrentDateNow() const
{
    int number = 0;
    for (const char c : _currentDate)
        if (c >= '0' && c <= '9')
            number = number * 10 + (c - '0');
    return number;
}

engine::Routine TimeManager::getTime()
{
    // Taken before the request, because without a network Failed raises m_Fetches at once; a count
    // taken later would miss that and keep waiting.
    const std::uint64_t before = m_Fetches;
    if (!m_Fetching && !m_Duplicate)
    {
        m_Fetching = true;
        engine::Log::Info("connecting to php");
        _url = ServiceSettings::String("TimeUrl");
        platform::NetPolicy::SetExtraCaFile(ServiceSettings::String("NetCaFile"));
        if (platform::NetSystem* net = platform::NetSystem::Of(engine::Engine::Current()))
            net->Get(_url, *this, [this](const platform::NetResult& result) { Arrived(result); });
        else
            Failed(platform::NetFailure::NotConfigured, "this build has no network");
    }
    co_await engine::Until([this, before] { return m_Fetches != before; });
}

void TimeManager::Arrived(const platform::NetResult& result)
{
    if (!result.Ok())
    {
        std::string detail = result.detail;
        if (result.failure == platform::NetFailure::BadAnswer)
            detail += " (answer: \"" + platform::EscapedExcerpt(result.body) + "\")";
        return Failed(result.failure, detail);
    }
    std::optional<TimeAnswer> answer = TimeAnswer::Parse(result.body);
    if (!answer)
        return Failed(platform::NetFailure::BadAnswer,
                      "not a date and time (answer: \"" + platform::EscapedExcerpt(result.body) + "\")");
    engine::Log::Info("got the php information");
    _timeData = result.body;
    engine::Log::Info("The date is : " + answer->dateText);
    engine::Log::Info("The time is : " + answer->timeText);
    _currentDate = answer->dateText;
    _currentTime = answer->timeText;
    m_Answer = std::move(answer);
    m_LastFailure = platform::NetFailure::None;
    m_LastFailureDetail.clear();
    m_Fetching = false;
    // Waiting routines go on once this changes, so the new values are stored first.
    ++m_Fetches;
}

void TimeManager::Failed(platform::NetFailure failure, const std::string& detail)
{
    engine::Log::Error("Error");
    engine::Log::Warning("The time request failed: " + std::string(platform::NetFailureName(failure)) + ": " + detail);
    m_LastFailure = failure;
    m_LastFailureDetail = detail;
    m_Fetching = false;
    ++m_Fetches;
}

} // namespace vh
