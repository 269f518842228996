#pragma once

namespace vh
{

class Console;

// The survival screen's console command: "print hud" (the bars, the day and defence texts, the blood screen,
// the hit marker, the oxygen bar and the death screen with its texts).
void RegisterSurvivalCommands(Console& console);

} // namespace vh
