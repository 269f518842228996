#pragma once

#include "core/ListenerList.h"

#include <concepts>
#include <functional>
#include <memory>
#include <utility>

namespace vh
{

// An observable value. Set stores the value (through the filter, if one is installed) and calls the change
// listeners, in the order added, only when the stored value differs from the one held before.
// Listeners receive the new value; a listener taking no argument is accepted too. Main thread only.
template <typename T>
class Value
{
public:
    using Filter = std::function<T(const T& lastValue, const T& newValue)>;
    using Listener = std::function<void(const T&)>;

    Value() : m_CurrentValue{}, m_LastValue{} {}
    explicit Value(T initial) : m_CurrentValue(initial), m_LastValue(std::move(initial)) {}

    Value(const Value&) = delete;
    Value& operator=(const Value&) = delete;
    Value(Value&&) noexcept = default;
    Value& operator=(Value&&) noexcept = default;

    const T& Get() const { return m_CurrentValue; }
    const T& GetLastValue() const { return m_LastValue; }
    bool Is(const T& value) const { return m_CurrentValue == value; }

    void Set(T value)
    {
        Store(std::move(value));
        if (!(m_LastValue == m_CurrentValue))
            Notify();
    }

    void SetAndForceUpdate(T value)
    {
        Store(std::move(value));
        Notify();
    }

    void SetAndDontUpdate(T value) { Store(std::move(value)); }

    // Installs the filter, replacing any earlier one; an empty function removes it.
    void SetFilter(Filter filter) { m_Filter = filter ? std::make_shared<Filter>(std::move(filter)) : nullptr; }

    template <typename F>
    requires std::invocable<F&, const T&> || std::invocable<F&> ListenerHandle AddChangeListener(F listener)
    {
        if constexpr (std::invocable<F&, const T&>)
            return m_Set.Add(Listener(std::move(listener)));
        else
            return m_Set.Add(Listener([fn = std::move(listener)](const T&) mutable { fn(); }));
    }

    bool RemoveChangeListener(ListenerHandle handle) { return m_Set.Remove(handle); }
    std::size_t ChangeListenerCount() const { return m_Set.Count(); }

private:
    void Store(T value)
    {
        m_LastValue = std::move(m_CurrentValue);
        m_CurrentValue = std::move(value);
        if (m_Filter)
        {
            std::shared_ptr<Filter> filter = m_Filter;
            m_CurrentValue = (*filter)(m_LastValue, m_CurrentValue);
        }
    }

    void Notify()
    {
        // A copy: a listener may set the value again while later listeners still run.
        const T current = m_CurrentValue;
        m_Set.Walk([&](const Listener& listener) {
            listener(current);
            return true;
        });
    }

    T m_CurrentValue;
    T m_LastValue;
    std::shared_ptr<Filter> m_Filter;
    ListenerList<Listener> m_Set;
};

} // namespace vh
