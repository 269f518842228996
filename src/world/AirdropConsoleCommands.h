#pragma once

namespace vh
{

class Console;

// airdrop, airdrop timer SECONDS, print airdrop.
void RegisterAirdropCommands(Console& console);

} // namespace vh
