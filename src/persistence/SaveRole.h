#pragma once

namespace vh
{

// What an owner of saved state is to the save cycle, which saves them in this order after the slot owners.
enum class SaveRole
{
    Slots = 0,     // a storage box, furnace, campfire or anvil, found by its tag
    Player = 1,    // position and vitals
    Inventory = 2, // inventory, hotbar and equipment slots and "Saved"
    Sky = 3,       // hour, day and month
    Airdrop = 4,   // "AirdropTimer"
};

} // namespace vh
