#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "platform/net/NetResult.h"

#include <cstdint>
#include <string>

namespace vh::engine
{
class Image;
class Text;
} // namespace vh::engine

namespace vh
{
class TimeManager;

// The main menu's daily reward: 100 coins once per network day, kept in "_timer" and "_date" of the
// SaveStore and decided on the network date and time (TimeManager) and game time, never the device clock.
// The reward is granted through the main-menu controller `Oyun` (its "Menu" operations RewardC and Kapat).
class DailyReward : public engine::Component
{
public:
    engine::Ref<engine::Text> timeLabel;
    engine::Ref<engine::Image> _progress;
    engine::Ref<engine::Image> Chest;
    int hours = 24;
    int minutes = 0;
    int seconds = 0;
    int RewardToEarn = 100;
    engine::Ref<engine::GameObject> Oyun;

    bool _timerComplete = false;
    bool _timerIsReady = false;
    bool RewardReady = false;
    double _startTime = 0.0;
    double _endTime = 0.0;
    double _remainingTime = 0.0;
    float _value = 1.f;

    void Configure(const engine::Config& config) override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

    void rewardClicked();
    // False when there is no main-menu controller to grant it.
    bool claimReward(int x);
    engine::Routine CheckTime();

    // The wait period in seconds, from the three integers.
    double WaitSeconds() const { return hours * 3600.0 + minutes * 60.0 + seconds; }
    bool CheckInFlight() const { return m_CheckInFlight; }
    // The last check's failure (None after a good answer).
    platform::NetFailure LastFailure() const { return m_LastFailure; }
    std::string Label() const;
    // Starts a check unless one is in flight; for the console and the panel.
    void StartCheck();

private:
    void Enable();
    void Disable();
    void SetLabel(const char* turkish, const char* english);
    void ShowFailure(platform::NetFailure failure);
    void updateTime();
    // The end of a check, once its fetch has finished.
    void Evaluate();
    static engine::Routine FinishCheck(engine::Ref<DailyReward> self, engine::Ref<TimeManager> manager,
                                       std::uint64_t fetchesBefore);
    void ConfigureCountdown(int storedSeconds, int nowSeconds);
    bool CallMenu(const char* operation);

    bool m_Started = false;
    bool m_CheckInFlight = false;
    bool m_CheckWanted = false;
    std::uint64_t m_ResumesSeen = 0;
    platform::NetFailure m_LastFailure = platform::NetFailure::None;
};

} // namespace vh
