#pragma once

namespace vh
{

class Console;

// The console commands of the menus, the advertising and the achievement services: "menu OPERATION [N]",
// "print menu", "print labels", "print settings", "print ads", "ads consent accept|decline",
// "print achievements", "achievements signin|signout|show|close", "counter NAME VALUE".
void RegisterMenuCommands(Console& console);

} // namespace vh
