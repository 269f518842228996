#pragma once

#include "core/ListenerHandle.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "player/PlayerComponent.h"
#include "player/SwitchOffList.h"

namespace vh::platform
{
class Sky;
}

namespace vh
{

class SleepingBag;

// The player's sleep, on the player: the approver of StartSleeping. A sleep sets the sky's clock to sleep
// speed, lays the player in the bag with the listed things switched off, and adds 20 physics steps' worth of
// hours (0.4 sky hours at the 0.02 s step) to the clock every frame until the clock has come round to
// m_GetUpHour since the sleep began; then the clock runs normally again, health is raised to 70, hunger and
// thirst fall by 20 and 16, and after m_SleepFinishPause the player gets up where it lay down, the bag
// becomes its respawn point and the Sleep activity ends (which heals fully). Dying asleep ends the sleep
// without any of the waking.
class PlayerSleepHandler : public PlayerComponent
{
public:
    static constexpr float kStepsAddedPerFrame = 20.f;
    static constexpr float kMoveFactor = 10.f; // × frame time, towards the lying and the standing pose
    static constexpr float kWakeHealth = 70.f;

    float m_SleepFinishPause = 2.f;
    float m_GetUpHour = 8.f;
    // Switched off while asleep: m_ObjectsToDisable, m_BehavioursToDisable, m_CollidersToDisable.
    SwitchOffList m_ToDisable;
    // Unset: the scene's sky.
    engine::Ref<platform::Sky> m_Sky;

    PlayerSleepHandler() = default;
    PlayerSleepHandler(const PlayerSleepHandler&) = delete;

    void Configure(const engine::Config& config) override;
    void Awake() override;
    void OnDestroy() override;

    // Refused while the player sleeps; otherwise the sleep begins.
    bool Try_StartSleeping(SleepingBag* bag);
    // The player died asleep: the sleep ends at once, with no waking, no getting up and no heal, and what it
    // switched off comes back on (for the death handler to switch off in its turn).
    void EndForDeath();
    bool Sleeping() const { return IsRunning(m_Sleep); }
    // Sky hours slept in the sleep that runs or ran last.
    double HoursSlept() const { return m_HoursSlept; }

private:
    engine::Routine C_Sleep(engine::Ref<SleepingBag> bag);
    platform::Sky* Sky();

    engine::Ref<PlayerEventHandler> m_Hooked;
    engine::RoutineHandle m_Sleep;
    engine::Vector3 m_PositionBeforeSleep{0.f};
    engine::Quaternion m_RotationBeforeSleep{1.f, 0.f, 0.f, 0.f};
    double m_HoursSlept = 0.0;
};

} // namespace vh
