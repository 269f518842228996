#pragma once

namespace vh
{
class Console;

// "setting", "print nettime", "daily check", "print daily" (docs/console.md).
void RegisterDailyCommands(Console& console);
} // namespace vh
