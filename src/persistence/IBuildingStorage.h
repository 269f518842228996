#pragma once

#include <string_view>

namespace vh::platform
{
class KeyValueStore;
}

namespace vh
{

// The building kit's storage as the save cycle sees it: the placed parts with their templates, object names,
// appearances and poses. It is written into the save store, inside the same commit as the slot records that the
// parts' object names key, never into a file of its own: a save on disk is either wholly the old one or wholly
// the new one, names and records alike. The kit reads it back from SaveStore when the game scene starts.
class IBuildingStorage
{
public:
    // The key under which the kit keeps its storage (one string, the kit's own format).
    static constexpr std::string_view StorageKey = "BuildingStorage";

    virtual ~IBuildingStorage() = default;
    // Writes the storage into `store` (SaveStore during a save). False when it could not be serialised (logged).
    virtual bool SaveStorage(platform::KeyValueStore& store) = 0;

protected:
    IBuildingStorage() = default;
    IBuildingStorage(const IBuildingStorage&) = default;
    IBuildingStorage& operator=(const IBuildingStorage&) = default;
};

} // namespace vh
