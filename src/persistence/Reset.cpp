/*
 * Wipes both stores when the toggle is on, checking it at Awake and then in an endless
 * end-of-frame loop.
 */
#include "persistence/Reset.h"

#include "engine/core/Config.h"
#include "persistence/DeleteAll.h"

namespace vh
{

void Reset::Configure(const engine::Config& config) { config.Read("Reset2", Reset2); }

void Reset::Awake() { ApplyToggle(); }

void Reset::OnEnable()
{
    // Enabling again must not start a second loop beside a running one.
    if (!IsRunning(m_Watch))
        m_Watch = StartRoutine(C_WatchToggle());
}

engine::Routine Reset::C_WatchToggle()
{
    while (true)
    {
        co_await engine::EndOfFrame();
        ApplyToggle();
    }
}

void Reset::ApplyToggle()
{
    if (!Reset2)
        return;
    DeleteAll::WipeStores();
    Reset2 = false;
}

} // namespace vh
