/*
 * Runs a command's step once per tick until it gives a final result, which is then printed.
 */
#include "console/PendingCommand.h"

#include "console/Console.h"

namespace vh
{

PendingCommand::PendingCommand(ConsoleCall call, ConsoleResult::Step step)
    : m_Call(std::move(call)), m_Step(std::move(step))
{
}

bool PendingCommand::Tick()
{
    ConsoleResult result = ConsoleResult::Ok();
    // An empty step finishes at once as Ok.
    if (m_Step)
        result = Console::Invoke(m_Call, m_Step);
    switch (result.GetKind())
    {
    case ConsoleResult::Kind::Continue:
        return false;
    case ConsoleResult::Kind::Pending:
        // The new step first runs on the next tick.
        m_Step = std::move(result.GetStep());
        return false;
    default:
        Console::PrintResult(m_Call, result);
        return true;
    }
}

} // namespace vh
