/*
 * Holds one command's arguments and turns them into typed values for its handler. A typed read
 * first checks through Present that the word exists, then parses it and writes the out parameter
 * only on success. On failure it returns false and leaves a message in m_Failure, which the
 * handler passes on with ArgumentError. A handler should therefore return at the first false,
 * since a later failing read overwrites that message.
 */
#include "console/ConsoleCall.h"

#include "console/ConsoleFormat.h"
#include "engine/core/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace vh
{
namespace
{
// Folds only A to Z by hand, so the result does not depend on the C locale and other bytes must
// match exactly.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}
} // namespace

ConsoleCall::ConsoleCall(engine::Engine& engine, std::string name, std::string usage, std::vector<std::string> argNames,
                         std::vector<std::string> args, ConsoleOutput output)
    : m_Engine(&engine), m_Name(std::move(name)), m_Usage(std::move(usage)), m_ArgNames(std::move(argNames)),
      m_Args(std::move(args)), m_Output(std::move(output))
{
}

const std::string& ConsoleCall::Arg(std::size_t index) const
{
    // Static, so that the reference returned for a missing argument stays valid after the call.
    static const std::string empty;
    return index < m_Args.size() ? m_Args[index] : empty;
}

std::string ConsoleCall::ArgName(std::size_t index) const
{
    if (index < m_ArgNames.size())
        return m_ArgNames[index];
    // Counts from one for the reader: index 3 without a name becomes "argument 4".
    return "argument " + engine::NumberText::Whole(index + 1);
}

void ConsoleCall::Print(std::string_view line) const
{
    // Calling an empty std::function throws, so without an output the line is dropped.
    if (m_Output)
        m_Output(ConsoleFormat::CleanLine(line));
}

// Guards the m_Args[index] that follows it in the typed reads.
bool ConsoleCall::Present(std::size_t index)
{
    if (Has(index))
        return true;
    m_Failure = "missing " + ArgName(index) + " (usage: " + m_Usage + ")";
    return false;
}

bool ConsoleCall::Read(std::size_t index, float& out)
{
    if (!Present(index))
        return false;
    if (ConsoleFormat::ParseFloat(m_Args[index], out))
        return true;
    m_Failure = ArgName(index) + " must be a number, not '" + m_Args[index] + "'";
    return false;
}

bool ConsoleCall::ReadSeconds(std::size_t index, float& out)
{
    if (!Present(index))
        return false;
    std::string_view text = m_Args[index];
    // std::from_chars takes no leading plus; without this "+5" would be refused.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    // Parsed as a double so that the limit is checked before narrowing: 86400.001 is refused here,
    // though as a float it would round to 86400.
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The order of these tests matters. On an out-of-range result such as "1e999" from_chars
    // leaves value at 0, so ec must be looked at first. It also accepts "nan", which compares
    // false with both limits and would otherwise reach the last branch.
    if (text.empty() || end != text.data() + text.size() || (ec != std::errc() && ec != std::errc::result_out_of_range))
        m_Failure = ArgName(index) + " must be a number, not '" + m_Args[index] + "'";
    else if (ec == std::errc::result_out_of_range)
        m_Failure = ArgName(index) + " is out of range, not '" + m_Args[index] + "'";
    else if (!std::isfinite(value))
        m_Failure = ArgName(index) + " must be a finite number, not '" + m_Args[index] + "'";
    else if (value < 0.0)
        m_Failure = ArgName(index) + " must not be negative";
    else if (value > kMaxSeconds)
        m_Failure = ArgName(index) + " must be at most 86400 (one game day)";
    else
    {
        out = static_cast<float>(value);
        return true;
    }
    return false;
}

bool ConsoleCall::Read(std::size_t index, int& out)
{
    if (!Present(index))
        return false;
    if (ConsoleFormat::ParseInt(m_Args[index], out))
        return true;
    m_Failure = ArgName(index) + " must be a whole number, not '" + m_Args[index] + "'";
    return false;
}

bool ConsoleCall::Read(std::size_t index, std::string& out)
{
    if (!Present(index))
        return false;
    out = m_Args[index];
    return true;
}

bool ConsoleCall::ReadVector(std::size_t first, engine::Vector3& out)
{
    // Collected in a local, so a bad third number leaves `out` as it was.
    engine::Vector3 v(0.f);
    if (!Read(first, v.x) || !Read(first + 1, v.y) || !Read(first + 2, v.z))
        return false;
    out = v;
    return true;
}

bool ConsoleCall::ReadChoice(std::size_t index, std::initializer_list<std::string_view> choices, std::size_t& chosen)
{
    if (!Present(index))
        return false;
    std::size_t i = 0;
    for (std::string_view c : choices)
    {
        if (EqualsIgnoringAsciiCase(c, m_Args[index]))
        {
            chosen = i;
            return true;
        }
        ++i;
    }
    std::string list;
    i = 0;
    for (std::string_view c : choices)
    {
        // Three choices a, b and c are listed as "a, b or c"; two get only the " or ".
        list += (i == 0 ? "" : (i + 1 == choices.size() ? " or " : ", "));
        list += c;
        ++i;
    }
    const std::string name = ArgName(index);
    // Only a placeholder (upper case, "STATE") reads well as a name; a usage word that is the choice itself
    // ("down|up", "split") does not.
    const bool placeholder = std::any_of(name.begin(), name.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
    // For the name "lost|gained" this gives "expected lost or gained, not 'x'"; for "STATE" it
    // starts with "STATE must be".
    m_Failure = (placeholder ? name + " must be " : std::string("expected ")) + list + ", not '" + m_Args[index] + "'";
    return false;
}

ConsoleResult ConsoleCall::BadArgument(std::size_t index, std::string_view problem) const
{
    // Builds the result directly and leaves m_Failure alone, for rules a handler checks after a
    // read has succeeded.
    return ConsoleResult::Error(ArgName(index) + " " + std::string(problem));
}

} // namespace vh
