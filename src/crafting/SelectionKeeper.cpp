/*
 * Tells whether the player is working a protected part of the interface, by searching upwards from
 * the touched or selected object for an active keeper.
 */
#include "crafting/SelectionKeeper.h"

#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"

namespace vh
{

bool SelectionKeeper::Keeps(const engine::GameObject* object)
{
    if (!object)
        return false;
    SelectionKeeper* keeper = object->GetComponentInParent<SelectionKeeper>();
    return keeper && keeper->IsActiveAndEnabled();
}

bool SelectionKeeper::IsPointerOverKeeper()
{
    engine::EventSystem* events = engine::EventSystem::Current();
    if (!events)
        return false;
    static constexpr int kPointers[] = {
        engine::EventSystem::kMouseLeftId, engine::EventSystem::kScriptPointerId, 0, 1, 2, 3, 4};
    // The pressed object counts as well as the hovered one, so a press that began on a keeper
    // still counts after the pointer slides off it.
    for (int id : kPointers)
        if (const engine::PointerEventData* data = events->GetPointerData(id))
            if (Keeps(data->pointerCurrentRaycast.Get()) || Keeps(data->pointerPress.Get()))
                return true;
    return Keeps(events->CurrentSelectedGameObject());
}

} // namespace vh
