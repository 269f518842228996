#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace vh::engine
{

// A small list of listeners for UI callbacks (a button's clicks). Listeners added while it is being invoked
// run from the next invocation on; removed ones are not called any more; a listener may destroy the owner.
// A copy starts with no listeners: they belong to the object they were added to.
template <typename... Args>
class UiEvent
{
public:
    using Listener = std::function<void(Args...)>;
    using Id = std::uint64_t;

    UiEvent() = default;
    UiEvent(const UiEvent&) : UiEvent() {}
    UiEvent& operator=(const UiEvent&) { return *this; }

    // 0 for an empty function.
    Id AddListener(Listener listener)
    {
        if (!listener)
            return 0;
        const Id id = ++m_State->nextId;
        m_State->entries.push_back({id, std::make_shared<Listener>(std::move(listener))});
        return id;
    }
    bool RemoveListener(Id id)
    {
        return std::erase_if(m_State->entries, [id](const Entry& e) { return e.id == id; }) > 0;
    }
    void RemoveAllListeners() { m_State->entries.clear(); }
    std::size_t ListenerCount() const { return m_State->entries.size(); }

    void Invoke(Args... args) const
    {
        const std::shared_ptr<State> state = m_State;
        const std::vector<Entry> snapshot = state->entries;
        for (const Entry& e : snapshot)
        {
            const bool live =
                std::any_of(state->entries.begin(), state->entries.end(), [&](const Entry& x) { return x.id == e.id; });
            if (live)
                (*e.listener)(args...);
        }
    }

private:
    struct Entry
    {
        Id id;
        std::shared_ptr<Listener> listener;
    };
    struct State
    {
        std::vector<Entry> entries;
        Id nextId = 0;
    };
    std::shared_ptr<State> m_State = std::make_shared<State>();
};

} // namespace vh::engine
