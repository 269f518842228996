#pragma once

#include "core/ListenerHandle.h"

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace vh
{

// The ordered list of callables behind every event primitive.
//
// Safe against re-entry: a callable may add or remove callables of the same list (itself included), send
// the same list again, or destroy the primitive that owns the list while it runs. Callables added while the
// list is being walked are first called on the next walk; callables removed while it is walked are not
// called any more, even later in the same walk.
template <typename F>
class ListenerList
{
public:
    ListenerList() = default;
    ListenerList(const ListenerList&) = delete;
    ListenerList& operator=(const ListenerList&) = delete;
    ListenerList(ListenerList&&) noexcept = default;
    ListenerList& operator=(ListenerList&&) noexcept = default;

    ListenerHandle Add(F callable)
    {
        if (!callable)
            return {};
        if (!m_State)
            m_State = std::make_shared<State>();
        const ListenerHandle handle = ListenerHandle::Next();
        // While a walk is running the main list must not reallocate under the callable being run.
        auto& target = m_State->m_Walking > 0 ? m_State->m_Pending : m_State->m_Entries;
        target.push_back(Entry{handle, std::move(callable)});
        ++m_State->m_Count;
        return handle;
    }

    bool Remove(ListenerHandle handle)
    {
        if (!m_State || !handle)
            return false;
        State& state = *m_State;
        if (RemoveFrom(state.m_Pending, handle, false) || RemoveFrom(state.m_Entries, handle, state.m_Walking > 0))
        {
            --state.m_Count;
            return true;
        }
        return false;
    }

    void Clear()
    {
        if (!m_State)
            return;
        if (m_State->m_Walking > 0)
        {
            for (Entry& entry : m_State->m_Entries)
                entry.m_Handle = {};
            m_State->m_Pending.clear();
            m_State->m_Dirty = true;
        }
        else
        {
            m_State->m_Entries.clear();
            m_State->m_Pending.clear();
        }
        m_State->m_Count = 0;
    }

    std::size_t Count() const { return m_State ? m_State->m_Count : 0; }
    bool Empty() const { return Count() == 0; }

    // Calls visit(callable) for each live callable in order; stops early when visit returns false.
    // Returns false when it stopped early.
    template <typename Visit>
    bool Walk(Visit&& visit) const
    {
        if (!m_State || m_State->m_Count == 0)
            return true;
        std::shared_ptr<State> keepAlive = m_State;
        State& state = *keepAlive;
        ++state.m_Walking;
        bool completed = true;
        const std::size_t count = state.m_Entries.size();
        for (std::size_t i = 0; i < count; ++i)
        {
            Entry& entry = state.m_Entries[i];
            if (!entry.m_Handle)
                continue;
            if (!visit(entry.m_Callable))
            {
                completed = false;
                break;
            }
        }
        if (--state.m_Walking == 0)
            state.Settle();
        return completed;
    }

private:
    struct Entry
    {
        ListenerHandle m_Handle;
        F m_Callable;
    };

    struct State
    {
        std::vector<Entry> m_Entries;
        std::vector<Entry> m_Pending;
        std::size_t m_Count = 0;
        int m_Walking = 0;
        bool m_Dirty = false;

        void Settle()
        {
            if (m_Dirty)
            {
                std::erase_if(m_Entries, [](const Entry& e) { return !e.m_Handle; });
                m_Dirty = false;
            }
            if (!m_Pending.empty())
            {
                for (Entry& entry : m_Pending)
                    m_Entries.push_back(std::move(entry));
                m_Pending.clear();
            }
        }
    };

    bool RemoveFrom(std::vector<Entry>& entries, ListenerHandle handle, bool deferred)
    {
        for (auto it = entries.begin(); it != entries.end(); ++it)
        {
            if (it->m_Handle != handle)
                continue;
            if (deferred)
            {
                // The callable may be the one running: keep it alive until the walk ends.
                it->m_Handle = {};
                m_State->m_Dirty = true;
            }
            else
            {
                entries.erase(it);
            }
            return true;
        }
        return false;
    }

    // Shared so that a walk keeps the list alive even if the owning primitive is destroyed by a callable.
    std::shared_ptr<State> m_State;
};

} // namespace vh
