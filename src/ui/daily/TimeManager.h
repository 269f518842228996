#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "platform/net/NetResult.h"
#include "ui/daily/TimeAnswer.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vh
{

// The one persistent object that fetches the network date and time for the daily reward. A second one (the
// main menu loaded again) destroys itself at once and never starts or fetches.
class TimeManager : public engine::Component
{
public:
    std::string _url;
    std::string _timeData;
    std::string _currentTime;
    std::string _currentDate;

    static TimeManager* sharedInstance();

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;

    // Fetches the endpoint and keeps its date and time. A fetch asked for while one is in flight waits for
    // that one's answer.
    engine::Routine getTime();
    int getCurrentDateNow() const;
    std::string getCurrentTimeNow() const { return _currentTime; }

    // The last fetch: its failure (None when it gave a date and time) and the parsed answer.
    platform::NetFailure LastFailure() const { return m_LastFailure; }
    const std::string& LastFailureDetail() const { return m_LastFailureDetail; }
    const std::optional<TimeAnswer>& LastAnswer() const { return m_Answer; }
    // Rises by one with every finished fetch.
    std::uint64_t Fetches() const { return m_Fetches; }
    bool Fetching() const { return m_Fetching; }
    // Rises by one with every application resume; a closed daily panel learns of resumes through it.
    std::uint64_t Resumes() const { return m_Resumes; }

private:
    void Arrived(const platform::NetResult& result);
    void Failed(platform::NetFailure failure, const std::string& detail);

    bool m_Duplicate = false;
    bool m_Fetching = false;
    std::uint64_t m_Fetches = 0;
    std::uint64_t m_Resumes = 0;
    platform::NetFailure m_LastFailure = platform::NetFailure::None;
    std::string m_LastFailureDetail;
    std::optional<TimeAnswer> m_Answer;
};

} // namespace vh
