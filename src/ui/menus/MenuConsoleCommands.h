#pragma once

namespace vh
{

class Console;

// The console commands of the menus and the advertising service: "menu OPERATION [N]", "print menu",
// "print labels", "print settings", "print ads", "ads consent accept|decline".
void RegisterMenuCommands(Console& console);

} // namespace vh
