#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vh::platform
{

class BuildPart;
class PartSocket;
enum class PartState;

// The kit's announcements. Handlers are called in the order they subscribed; each handler checks for itself
// whether the part is its own. The end of storage loading is remembered: a handler that subscribes later is
// called at once.
class BuildKitEvents
{
public:
    using Id = int;
    using PlacedHandler = std::function<void(BuildPart&, PartSocket*)>;
    using DestroyedHandler = std::function<void(BuildPart&)>;
    using AppearanceHandler = std::function<void(BuildPart&, int)>;
    using StateHandler = std::function<void(BuildPart&, PartState)>;
    using DoneHandler = std::function<void()>;

    Id OnPlaced(PlacedHandler handler) { return Add(m_Placed, std::move(handler)); }
    Id OnDestroyed(DestroyedHandler handler) { return Add(m_Destroyed, std::move(handler)); }
    Id OnChangedAppearance(AppearanceHandler handler) { return Add(m_Appearance, std::move(handler)); }
    Id OnChangedState(StateHandler handler) { return Add(m_State, std::move(handler)); }
    Id OnStorageLoadingDone(DoneHandler handler);
    // Removes the handler with this id from whichever list holds it.
    void Unsubscribe(Id id);

    void RaisePlaced(BuildPart& part, PartSocket* socket);
    void RaiseDestroyed(BuildPart& part);
    void RaiseChangedAppearance(BuildPart& part, int appearanceIndex);
    void RaiseChangedState(BuildPart& part, PartState state);
    void RaiseStorageLoadingDone();
    bool StorageLoadingDone() const { return m_StorageLoaded; }

private:
    template <class F>
    struct Entry
    {
        Id id;
        F handler;
    };
    template <class F>
    Id Add(std::vector<Entry<F>>& list, F handler)
    {
        list.push_back({++m_LastId, std::move(handler)});
        return m_LastId;
    }
    template <class F, class... Args>
    static void Call(const std::vector<Entry<F>>& list, Args&... args)
    {
        // A handler may subscribe or unsubscribe others: call a copy.
        const std::vector<Entry<F>> copy = list;
        for (const Entry<F>& e : copy)
            if (e.handler)
                e.handler(args...);
    }

    Id m_LastId = 0;
    bool m_StorageLoaded = false;
    std::vector<Entry<PlacedHandler>> m_Placed;
    std::vector<Entry<DestroyedHandler>> m_Destroyed;
    std::vector<Entry<AppearanceHandler>> m_Appearance;
    std::vector<Entry<StateHandler>> m_State;
    std::vector<Entry<DoneHandler>> m_Done;
};

} // namespace vh::platform
