#pragma once

#include "persistence/SaveRole.h"

namespace vh
{

// A component that writes its own keys into SaveStore when the game saves. The save cycle calls SaveGame on
// every one of them it finds: slot owners on the objects tagged "StorageBox", "Furnace", "Campfire" and "Anvil",
// the others on the object the cycle is given for their role, or else the scene's one component of that role.
// SaveGame writes and does not need to flush: a flush asked for during a save waits for the save's one commit.
class ISaveable
{
public:
    virtual ~ISaveable() = default;
    virtual void SaveGame() = 0;
    virtual SaveRole GetSaveRole() const { return SaveRole::Slots; }

protected:
    ISaveable() = default;
    ISaveable(const ISaveable&) = default;
    ISaveable& operator=(const ISaveable&) = default;
};

} // namespace vh
