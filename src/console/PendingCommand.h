#pragma once

#include "console/ConsoleCall.h"
#include "console/ConsoleResult.h"

namespace vh
{

// A command that needs game frames to finish (wait, frames, hold, ...). Its owner ticks it after every frame
// and runs nothing else from the same script until it has finished.
class PendingCommand
{
public:
    PendingCommand(ConsoleCall call, ConsoleResult::Step step);

    // True once finished; the finished result ("ok" or "error: …") has then been printed.
    bool Tick();

private:
    ConsoleCall m_Call;
    ConsoleResult::Step m_Step;
};

} // namespace vh
