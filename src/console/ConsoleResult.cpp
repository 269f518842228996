/*
 * Builds the results that carry data: an error text or a step to run later.
 */
#include "console/ConsoleResult.h"

namespace vh
{

ConsoleResult ConsoleResult::Error(std::string message)
{
    ConsoleResult r(Kind::Error);
    r.m_Message = std::move(message);
    return r;
}

ConsoleResult ConsoleResult::Unavailable(std::string_view feature)
{
    return Error(std::string(feature) + " is not available in this build");
}

ConsoleResult ConsoleResult::Pending(Step step)
{
    // An empty step gives Continue, so a Pending result made here has something to call.
    ConsoleResult r(step ? Kind::Pending : Kind::Continue);
    r.m_Step = std::move(step);
    return r;
}

} // namespace vh
