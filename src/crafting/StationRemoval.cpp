/*
 * Clears the scene of stations tag by tag, counting each object destroyed. An object that has the
 * tag but neither component is still destroyed and counted.
 */
#include "crafting/StationRemoval.h"

#include "crafting/Anvil.h"
#include "crafting/SmeltingStation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace vh
{

int DestroyStationsAndRecords(engine::Scene& scene)
{
    int removed = 0;
    for (const char* tag : {"Furnace", "Campfire", "Anvil"})
        for (engine::GameObject* station : scene.FindGameObjectsWithTag(tag))
        {
            // Records go first, while the components that delete them still exist.
            for (SmeltingStation* s : station->GetComponents<SmeltingStation>())
                s->DeleteRecords();
            for (Anvil* a : station->GetComponents<Anvil>())
                a->DeleteRecords();
            scene.GetEngine().Destroy(station);
            ++removed;
        }
    return removed;
}

} // namespace vh
