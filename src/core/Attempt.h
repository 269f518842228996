#pragma once

#include "core/ListenerList.h"

#include <functional>
#include <memory>

namespace vh
{

// A request that one approver may refuse. Try asks the approver (none installed counts as approval) and,
// when approved, calls the listeners in order. Attempt<>, Attempt<A> and Attempt<A, B>. Main thread only.
template <typename... Args>
class Attempt
{
public:
    using Tryer = std::function<bool(Args...)>;
    using Listener = std::function<void(Args...)>;

    // Installs the approver, replacing any earlier one; an empty function removes it.
    void SetTryer(Tryer tryer) { m_Tryer = tryer ? std::make_shared<Tryer>(std::move(tryer)) : nullptr; }
    bool HasTryer() const { return m_Tryer != nullptr; }

    ListenerHandle AddListener(Listener listener) { return m_Listeners.Add(std::move(listener)); }
    bool RemoveListener(ListenerHandle handle) { return m_Listeners.Remove(handle); }
    std::size_t ListenerCount() const { return m_Listeners.Count(); }

    bool Try(Args... args) const
    {
        if (m_Tryer)
        {
            // Held for the call: the approver may replace itself.
            std::shared_ptr<Tryer> tryer = m_Tryer;
            if (!(*tryer)(args...))
                return false;
        }
        m_Listeners.Walk([&](const Listener& listener) {
            listener(args...);
            return true;
        });
        return true;
    }

private:
    std::shared_ptr<Tryer> m_Tryer;
    ListenerList<Listener> m_Listeners;
};

} // namespace vh
