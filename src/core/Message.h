#pragma once

#include "core/ListenerList.h"

#include <functional>

namespace vh
{

// A notification: every listener is called, in the order added, with the arguments of Send.
// Message<> has no argument, Message<T> one. Main thread only.
template <typename... Args>
class Message
{
public:
    using Listener = std::function<void(Args...)>;

    ListenerHandle AddListener(Listener listener) { return m_Listeners.Add(std::move(listener)); }
    bool RemoveListener(ListenerHandle handle) { return m_Listeners.Remove(handle); }
    void RemoveAllListeners() { m_Listeners.Clear(); }
    std::size_t ListenerCount() const { return m_Listeners.Count(); }

    void Send(Args... args) const
    {
        m_Listeners.Walk([&](const Listener& listener) {
            listener(args...);
            return true;
        });
    }

private:
    ListenerList<Listener> m_Listeners;
};

} // namespace vh
