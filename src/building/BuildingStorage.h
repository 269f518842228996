#pragma once

#include "engine/core/Component.h"
#include "persistence/IBuildingStorage.h"

namespace vh
{

// The save cycle's view of the kit's storage (on the kit's BuildStorage object): writes it in the save's
// commit, and reads it back while the scene is being built, before any box or station starts, when the save
// store holds "Saved".
class BuildingStorage : public engine::Component, public IBuildingStorage
{
public:
    void Awake() override;
    bool SaveStorage(platform::KeyValueStore& store) override;
    int Restored() const { return m_Restored; }

private:
    int m_Restored = 0;
};

} // namespace vh
