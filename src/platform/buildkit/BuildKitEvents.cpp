/*
 * Delivers the kit's events to their subscribers; the lists persist between calls, except the one
 * for finished loading, which is emptied when raised.
 */
#include "platform/buildkit/BuildKitEvents.h"

#include <algorithm>

namespace vh::platform
{

BuildKitEvents::Id BuildKitEvents::OnStorageLoadingDone(DoneHandler handler)
{
    if (m_StorageLoaded)
    {
        if (handler)
            handler();
        // Add counts from 1, so 0 means nothing was stored and Unsubscribe ignores it.
        return 0;
    }
    return Add(m_Done, std::move(handler));
}

void BuildKitEvents::Unsubscribe(Id id)
{
    if (id == 0)
        return;
    // All lists share one id counter, so an id matches at most one entry.
    auto drop = [id](auto& list) {
        list.erase(std::remove_if(list.begin(), list.end(), [id](const auto& e) { return e.id == id; }), list.end());
    };
    drop(m_Placed);
    drop(m_Destroyed);
    drop(m_Appearance);
    drop(m_State);
    drop(m_Done);
}

void BuildKitEvents::RaisePlaced(BuildPart& part, PartSocket* socket) { Call(m_Placed, part, socket); }
void BuildKitEvents::RaiseDestroyed(BuildPart& part) { Call(m_Destroyed, part); }
void BuildKitEvents::RaiseChangedAppearance(BuildPart& part, int appearanceIndex)
{
    Call(m_Appearance, part, appearanceIndex);
}
void BuildKitEvents::RaiseChangedState(BuildPart& part, PartState state) { Call(m_State, part, state); }

void BuildKitEvents::RaiseStorageLoadingDone()
{
    // Set first, so a handler that subscribes another during the calls has it run at once.
    m_StorageLoaded = true;
    std::vector<Entry<DoneHandler>> done;
    done.swap(m_Done);
    for (const Entry<DoneHandler>& e : done)
        if (e.handler)
            e.handler();
}

} // namespace vh::platform
