/*
 * Runs the player's sleep as a routine spread over many frames. Awake installs Try_StartSleeping
 * as the tryer of StartSleeping, and an accepted request starts C_Sleep, which moves the sky's
 * clock on, blends the body into the bag, applies the cost and gain of the night, and blends it
 * back. EndForDeath cuts that routine short and itself undoes what the routine had switched.
 * Without a player in Awake nothing is hooked and requests are refused.
 */
#include "player/PlayerSleepHandler.h"

#include "core/PlayerEventHandler.h"
#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "platform/sky/Sky.h"
#include "player/CCDrivenController.h"
#include "player/SleepingBag.h"

#include <algorithm>
#include <cmath>

namespace vh
{
namespace
{
// Hours from `from` forwards to `to`, across midnight.
double Forward(double from, double to)
{
    // fmod keeps the sign of the difference, so a negative one is lifted by a day: 22 to 8 gives
    // -14, then 10. Equal hours give 0, not 24.
    const double d = std::fmod(to - from, 24.0);
    return d < 0.0 ? d + 24.0 : d;
}
} // namespace

void PlayerSleepHandler::Configure(const engine::Config& c)
{
    c.Read("m_SleepFinishPause", m_SleepFinishPause);
    c.Read("m_GetUpHour", m_GetUpHour);
    m_ToDisable.Read(c, "m_ObjectsToDisable", "m_BehavioursToDisable", "m_CollidersToDisable");
    c.ReadRef("m_Sky", m_Sky);
    if (!(m_GetUpHour >= 0.f && m_GetUpHour < 24.f))
        c.Fail("m_GetUpHour", "must be from 0 to below 24");
    if (!(m_SleepFinishPause >= 0.f))
        c.Fail("m_SleepFinishPause", "must be 0 or more");
}

void PlayerSleepHandler::Awake()
{
    PlayerEventHandler* player = Player();
    if (!player)
    {
        engine::Log::Warning("PlayerSleepHandler on '" + GetGameObject().Path() + "' found no player");
        return;
    }
    // Remembered so that OnDestroy clears the tryer on the same object that received it.
    m_Hooked = player;
    player->StartSleeping.SetTryer([this](SleepingBag* bag) { return Try_StartSleeping(bag); });
}

void PlayerSleepHandler::OnDestroy()
{
    // The tryer captures this object, so it must not stay behind on the player.
    if (PlayerEventHandler* player = m_Hooked.Get())
        player->StartSleeping.SetTryer(nullptr);
}

platform::Sky* PlayerSleepHandler::Sky()
{
    // The sky found is kept for later calls; while there is none, each call searches the scene
    // again.
    if (!m_Sky)
        m_Sky = GetScene().FindObjectOfType<platform::Sky>();
    return m_Sky.Get();
}

bool PlayerSleepHandler::Try_StartSleeping(SleepingBag* bag)
{
    const PlayerEventHandler* player = m_Hooked.Get();
    // A second routine would record the lying pose as the one to get up to, so both the activity
    // and the routine must be idle.
    if (!bag || !player || player->Sleep.Active() || Sleeping() || player->Respawning.Get())
        return false;
    m_Sleep = StartRoutine(C_Sleep(engine::Ref<SleepingBag>(bag)));
    return true;
}

// The bag is held as a reference and fetched anew at each use, because it may go away during the
// frames the sleep lasts. Without a sky the loop is skipped and the waking follows at once.
engine::Routine PlayerSleepHandler::C_Sleep(engine::Ref<SleepingBag> bag)
{
    platform::Sky* sky = Sky();
    if (sky)
        sky->SleepTime = true;
    engine::Transform& body = GetTransform();
    // Taken before the blend moves the body; the getting up returns to exactly this pose.
    m_PositionBeforeSleep = body.Position();
    m_RotationBeforeSleep = body.Rotation();
    m_ToDisable.SwitchOff();
    m_HoursSlept = 0.0;

    // Round to the get-up hour from wherever the sleep began, across midnight: a fast clock may step over the
    // get-up hour's whole hour, never over the hours still to sleep.
    const double toSleep = sky ? Forward(sky->m_Hour, m_GetUpHour) : 0.0;
    double lastHour = sky ? sky->m_Hour : 0.0;
    // From 22 to 8 there are 10 hours to sleep: about 25 frames at 0.4 hours each, or fewer with
    // what the sky's own clock adds.
    while (sky && m_HoursSlept < toSleep)
    {
        sky->AdvanceHours(kStepsAddedPerFrame * engine::Time::FixedDelta());
        if (const SleepingBag* b = bag.Get())
        {
            // At a frame time of 0.02 s this covers a fifth of the remaining way. From 0.1 s
            // upwards the clamp holds it at 1, so a slow frame lands on the pose instead of
            // overshooting.
            const float t = std::clamp(kMoveFactor * engine::Time::Delta(), 0.f, 1.f);
            body.SetPosition(engine::Math::Lerp(body.Position(), b->SleepPosition(), t));
            body.SetRotation(engine::Math::Slerp(body.Rotation(), b->SleepRotation(), t));
        }
        co_await engine::NextFrame();
        // Read from the clock after the frame, so hours the sky added by itself count too. A step
        // from 23.8 to 0.2 counts as 0.4.
        m_HoursSlept += Forward(lastHour, sky->m_Hour);
        lastHour = sky->m_Hour;
    }

    if (sky)
        sky->SleepTime = false;
    if (PlayerEventHandler* player = m_Hooked.Get())
    {
        if (player->Health.Get() < kWakeHealth)
            player->Health.Set(kWakeHealth);
        const float hunger = player->Hunger.Get();
        // The night leaves at least 1 of hunger and thirst, so it never empties them: hunger 50
        // becomes 30, and 20.5 becomes 1.
        player->Hunger.Set(hunger < 21.f ? 1.f : hunger - 20.f);
        const float thirst = player->Thirst.Get();
        player->Thirst.Set(thirst < 17.f ? 1.f : thirst - 16.f);
    }
    co_await engine::Wait(m_SleepFinishPause);

    while (engine::Math::Distance(body.Position(), m_PositionBeforeSleep) > 0.01f &&
           engine::Math::Angle(body.Rotation(), m_RotationBeforeSleep) > 0.001f)
    {
        const float t = std::clamp(kMoveFactor * engine::Time::Delta(), 0.f, 1.f);
        body.SetPosition(engine::Math::Lerp(body.Position(), m_PositionBeforeSleep, t));
        body.SetRotation(engine::Math::Slerp(body.Rotation(), m_RotationBeforeSleep, t));
        co_await engine::NextFrame();
    }
    // The blend only comes near the old pose, so it is set exactly here before the listed things
    // are switched on again.
    if (CCDrivenController* controller = GetGameObject().GetComponent<CCDrivenController>())
        controller->Teleport(m_PositionBeforeSleep);
    else
        body.SetPosition(m_PositionBeforeSleep);
    body.SetRotation(m_RotationBeforeSleep);
    m_ToDisable.SwitchOn();
    if (PlayerEventHandler* player = m_Hooked.Get())
    {
        // If the bag is gone, the earlier respawn point stays. The new one is set before the
        // activity stops, so stop listeners already see it.
        if (const SleepingBag* b = bag.Get())
            player->LastSleepPosition.Set(b->SpawnPosition());
        player->Sleep.ForceStop();
    }
}

void PlayerSleepHandler::EndForDeath()
{
    if (!Sleeping())
        return;
    // Stopped first so that no later step of the routine can run. The body stays where it lies;
    // the recorded pose is not restored.
    StopRoutine(m_Sleep);
    if (platform::Sky* sky = Sky())
        sky->SleepTime = false;
    m_ToDisable.SwitchOn();
    if (PlayerEventHandler* player = m_Hooked.Get())
        player->Sleep.ForceStop();
}

} // namespace vh
