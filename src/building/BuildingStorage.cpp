/*
 * Bridges the save store and the BuildStorage on the same object: Awake restores saved parts, and
 * SaveStorage writes them.
 */
#include "building/BuildingStorage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "persistence/SaveStore.h"
#include "platform/buildkit/BuildStorage.h"

namespace vh
{

void BuildingStorage::Awake()
{
    platform::BuildStorage* kit = GetGameObject().GetComponent<platform::BuildStorage>();
    if (!kit)
    {
        engine::Log::Warning("BuildingStorage on '" + GetGameObject().Path() + "' has no BuildStorage beside it");
        return;
    }
    SaveStore& store = SaveStore::Get();
    // Without a save the kit is still told that reading is over.
    if (store.HasKey("Saved"))
        m_Restored = kit->Read(store);
    else
        kit->FinishWithoutReading();
}

// Returns false when there is no kit storage or its write fails.
bool BuildingStorage::SaveStorage(platform::KeyValueStore& store)
{
    platform::BuildStorage* kit = GetGameObject().GetComponent<platform::BuildStorage>();
    return kit && kit->Write(store);
}

} // namespace vh
