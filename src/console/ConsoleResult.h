#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vh
{

class ConsoleCall;

// What a command handler returns: finished (printed as "ok" or "error: <message>"), or still running.
// A running command's step is called after each following game frame, until it returns a finished result;
// the next line of a script waits for it.
class ConsoleResult
{
public:
    using Step = std::function<ConsoleResult(ConsoleCall&)>;

    enum class Kind
    {
        Ok,
        Error,
        Pending,
        Continue,
    };

    static ConsoleResult Ok() { return ConsoleResult(Kind::Ok); }
    static ConsoleResult Error(std::string message);
    // "error: <feature> is not available in this build"
    static ConsoleResult Unavailable(std::string_view feature);
    // Runs `step` after every following frame from now on.
    static ConsoleResult Pending(Step step);
    // From a step: not finished yet; the same step runs again after the next frame.
    static ConsoleResult Continue() { return ConsoleResult(Kind::Continue); }

    Kind GetKind() const { return m_Kind; }
    bool Finished() const { return m_Kind == Kind::Ok || m_Kind == Kind::Error; }
    const std::string& Message() const { return m_Message; }
    Step& GetStep() { return m_Step; }

private:
    explicit ConsoleResult(Kind kind) : m_Kind(kind) {}

    Kind m_Kind;
    std::string m_Message;
    Step m_Step;
};

} // namespace vh
