#pragma once

namespace vh
{

class Console;

// The sky's console commands: "hour H", "date DAY MONTH" and "print sky".
void RegisterSkyCommands(Console& console);

} // namespace vh
