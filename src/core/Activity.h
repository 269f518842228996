#pragma once

#include "core/ListenerList.h"

#include <functional>

namespace vh
{

// A state that is started and stopped through approvers. Starting needs at least one start approver and
// the approval of all of them (asked in order, the first refusal ends the chain); stopping likewise with the
// stop approvers. ForceStart / ForceStop skip the approvers. Main thread only.
class Activity
{
public:
    using Tryer = std::function<bool()>;
    using Listener = std::function<void()>;

    static constexpr const char* NoTryerWarning =
        "[Activity] - You tried to start an activity which has no tryer (if no one checks if the activity can "
        "start, it won't start).";

    bool Active() const { return m_Active; }

    ListenerHandle AddStartTryer(Tryer tryer) { return m_StartTryers.Add(std::move(tryer)); }
    ListenerHandle AddStopTryer(Tryer tryer) { return m_StopTryers.Add(std::move(tryer)); }
    ListenerHandle AddStartListener(Listener listener) { return m_OnStart.Add(std::move(listener)); }
    ListenerHandle AddStopListener(Listener listener) { return m_OnStop.Add(std::move(listener)); }

    bool RemoveStartTryer(ListenerHandle handle) { return m_StartTryers.Remove(handle); }
    bool RemoveStopTryer(ListenerHandle handle) { return m_StopTryers.Remove(handle); }
    bool RemoveStartListener(ListenerHandle handle) { return m_OnStart.Remove(handle); }
    bool RemoveStopListener(ListenerHandle handle) { return m_OnStop.Remove(handle); }

    bool TryStart();
    bool TryStop();
    void ForceStart();
    void ForceStop();

private:
    static bool AskAll(const ListenerList<Tryer>& tryers);
    static void CallAll(const ListenerList<Listener>& listeners);

    bool m_Active = false;
    ListenerList<Tryer> m_StartTryers;
    ListenerList<Tryer> m_StopTryers;
    ListenerList<Listener> m_OnStart;
    ListenerList<Listener> m_OnStop;
};

} // namespace vh
