#pragma once

namespace vh
{

class Console;

// print comfort, comfort NAME VALUE, print bindings, bind ..., focus lost|gained, touch ...
// (docs/console.md).
void RegisterComfortCommands(Console& console);

} // namespace vh
