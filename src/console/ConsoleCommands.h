#pragma once

#include "console/ConsoleResult.h"

namespace vh
{

class Console;
class ConsoleCall;

// The commands the console brings itself, and the stand-ins of the commands that features add.
//
// A feature adds its commands in one function of its own library, called where the program builds its
// console (MakeDriver in app/Registration.cpp):
//
//     void RegisterInventoryCommands(Console& console)
//     {
//         console.Register("give", "give ITEM COUNT", [](ConsoleCall& call) {
//             int count = 0;
//             if (!call.Read(1, count))
//                 return call.ArgumentError();
//             ...
//             return ConsoleResult::Ok();
//         });
//     }
//
// Registering a name that has a stand-in replaces it.
class ConsoleCommands
{
public:
    // Everything below, stand-ins last.
    static void RegisterAll(Console& console);

    // wait, frames, timescale
    static void RegisterTime(Console& console);
    // axis, press, hold, key, pointer
    static void RegisterInput(Console& console);
    // print time, print log, print object, spawn, help
    static void RegisterReading(Console& console);
    // pause, resume, quit
    static void RegisterApplication(Console& console);
    // tap, click
    static void RegisterUi(Console& console);
    // The commands of features this build may lack; each prints
    // "error: <feature> is not available in this build" until its owner registers the real one.
    static void RegisterStandIns(Console& console);

    // For commands that last a while: runs `then` once `seconds` of game time have passed (it may return a
    // further wait), or refuses when the game clock stands still (timescale 0), which would never end.
    static ConsoleResult AfterGameTime(ConsoleCall& call, float seconds, ConsoleResult::Step then);
    // Runs `then` after `frames` more frames (at once for 0).
    static ConsoleResult AfterFrames(ConsoleCall& call, int frames, ConsoleResult::Step then);
};

} // namespace vh
