/*
 * Switches a state on or off after asking its approvers, or by force, and calls the listeners only
 * on a real change.
 */
#include "core/Activity.h"

#include "engine/core/Log.h"

namespace vh
{

bool Activity::TryStart()
{
    if (m_Active)
        return false;
    if (m_StartTryers.Empty())
    {
        engine::Log::Warning(NoTryerWarning);
        return false;
    }
    if (!AskAll(m_StartTryers))
        return false;
    // Set before the listeners run, so they already see the new state and a nested start does
    // nothing.
    m_Active = true;
    CallAll(m_OnStart);
    return true;
}

bool Activity::TryStop()
{
    if (!m_Active)
        return false;
    // Without a stop approver this refuses silently, whereas TryStart logs a warning.
    if (m_StopTryers.Empty() || !AskAll(m_StopTryers))
        return false;
    m_Active = false;
    CallAll(m_OnStop);
    return true;
}

void Activity::ForceStart()
{
    if (m_Active)
        return;
    m_Active = true;
    CallAll(m_OnStart);
}

void Activity::ForceStop()
{
    if (!m_Active)
        return;
    m_Active = false;
    CallAll(m_OnStop);
}

bool Activity::AskAll(const ListenerList<Tryer>& tryers)
{
    return tryers.Walk([](const Tryer& tryer) { return tryer(); });
}

void Activity::CallAll(const ListenerList<Listener>& listeners)
{
    listeners.Walk([](const Listener& listener) {
        listener();
        // Keeps the walk going to the next listener.
        return true;
    });
}

} // namespace vh
