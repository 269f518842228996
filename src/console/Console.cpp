/*
 * Keeps a table of named commands and runs typed lines against it. Add normalises each name and
 * derives the argument limits from the usage text, so the usage is both help and rule. Run splits
 * a line, finds the longest matching name, checks the argument count and calls the handler through
 * Invoke. A command that finishes at once has its result printed; one that needs more time is
 * handed back to the caller as a PendingCommand.
 */
#include "console/Console.h"

#include "console/ConsoleFormat.h"
#include "console/ConsoleTokenizer.h"
#include "engine/core/Log.h"

#include <exception>
#include <limits>

namespace vh
{
namespace
{

std::string AsciiLower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Tokenizer errors are dropped here, which suits names, usages and prefixes; Run calls Split
// itself because it has to report them.
std::vector<std::string> Words(std::string_view text)
{
    std::vector<std::string> words;
    std::string error;
    ConsoleTokenizer::Split(text, words, error);
    return words;
}

std::string Join(const std::vector<std::string>& words, std::size_t count)
{
    std::string out;
    for (std::size_t i = 0; i < count && i < words.size(); ++i)
        out += (i ? " " : "") + words[i];
    return out;
}

// Matches on word boundaries: "print object" starts with "print", but "printer" does not. An empty
// prefix matches every name, which is how Usages lists all commands.
bool StartsWithWords(const std::string& name, const std::string& prefix)
{
    return prefix.empty() || name == prefix ||
           (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 && name[prefix.size()] == ' ');
}

} // namespace

Console::Console(engine::Engine& engine) : m_Engine(&engine) {}

void Console::Register(std::string name, std::string usage, Handler handler)
{
    Add(std::move(name), std::move(usage), std::move(handler), {});
}

void Console::RegisterUnavailable(std::string name, std::string usage, std::string feature)
{
    Add(std::move(name), std::move(usage), {}, std::move(feature));
}

void Console::Add(std::string name, std::string usage, Handler handler, std::string unavailableFeature)
{
    // The key is lower case with single spaces between words, the same form Run builds from typed
    // words. Has and Available look up their argument as given, so callers must pass this form.
    name = AsciiLower(Join(Words(name), std::numeric_limits<std::size_t>::max()));
    const std::vector<std::string> nameWords = Words(name);
    const std::vector<std::string> usageWords = Words(usage);

    Command command;
    command.usage = usage.empty() ? name : usage;
    command.handler = std::move(handler);
    command.unavailableFeature = std::move(unavailableFeature);

    // The usage's own copy of the name is skipped when it is there; what follows are the arguments.
    std::size_t first = 0;
    if (usageWords.size() >= nameWords.size() && AsciiLower(Join(usageWords, nameWords.size())) == name)
        first = nameWords.size();
    int depth = 0;
    for (std::size_t i = first; i < usageWords.size(); ++i)
    {
        std::string word = usageWords[i];
        // Tested before this word's brackets are counted, so a word that closes a group is still
        // optional. For "give item [count [quality]]", item is required while count and quality
        // are not: minArgs is 1 and maxArgs is 3.
        const bool optional = depth > 0 || (!word.empty() && word.front() == '[');
        for (char c : word)
            depth += c == '[' ? 1 : (c == ']' ? -1 : 0);
        std::erase_if(word, [](char c) { return c == '[' || c == ']'; });
        // A bare "..." is too short to match and stays an ordinary argument name.
        const bool more = word.size() > 3 && word.compare(word.size() - 3, 3, "...") == 0;
        if (more)
            word.resize(word.size() - 3);
        command.argNames.push_back(word);
        if (!optional)
            command.requiredNames.push_back(word);
        command.minArgs = command.requiredNames.size();
        // Recomputed for each word, so "..." lifts the limit just when it ends the last argument
        // of the usage.
        command.maxArgs = more ? std::numeric_limits<std::size_t>::max() : command.argNames.size();
    }
    // Bounds how many leading words Run and UnknownCommand try as a name.
    m_LongestName = std::max(m_LongestName, nameWords.size());
    // Adding a name that already exists replaces the earlier command.
    m_Commands[name] = std::move(command);
}

bool Console::Has(std::string_view name) const { return m_Commands.find(name) != m_Commands.end(); }

bool Console::Available(std::string_view name) const
{
    auto it = m_Commands.find(name);
    return it != m_Commands.end() && it->second.unavailableFeature.empty();
}

std::string Console::UnknownCommand(const std::vector<std::string>& words) const
{
    // The words typed may be the start of longer names ("print" of "print object"): say what can follow.
    for (std::size_t n = std::min(words.size(), m_LongestName); n > 0; --n)
    {
        const std::string prefix = AsciiLower(Join(words, n));
        std::vector<std::string> next;
        for (const auto& [name, command] : m_Commands)
            if (name.size() > prefix.size() && StartsWithWords(name, prefix))
            {
                std::string word = Words(name.substr(prefix.size() + 1)).front();
                // Only the previous word is compared, so repeats are dropped when their names are
                // neighbours in the order of m_Commands.
                if (next.empty() || next.back() != word)
                    next.push_back(word);
            }
        if (next.empty())
            continue;
        std::string list;
        for (std::size_t i = 0; i < next.size(); ++i)
            list += (i == 0 ? "" : (i + 1 == next.size() ? " or " : ", ")) + next[i];
        if (words.size() == n)
            return prefix + " is followed by " + list;
        return "unknown command '" + Join(words, n + 1) + "'; " + prefix + " is followed by " + list;
    }
    return "unknown command '" + words.front() + "' (see help)";
}

// Null means the line is finished, whether it succeeded, failed or was blank. Otherwise the caller
// owns the returned command and has to carry it on.
std::unique_ptr<PendingCommand> Console::Run(std::string_view line, const ConsoleOutput& output)
{
    std::vector<std::string> words;
    std::string error;
    auto fail = [&](const std::string& message) {
        if (output)
            output(ConsoleFormat::CleanLine("error: " + message));
    };
    if (!ConsoleTokenizer::Split(line, words, error))
    {
        fail(error);
        return nullptr;
    }
    if (words.empty())
        return nullptr;
    if (words.front().empty())
    {
        fail("empty command");
        return nullptr;
    }

    const Command* command = nullptr;
    std::string name;
    // Longest name first, so "print object" is preferred to a command "print" with the argument
    // "object". The words themselves keep their case, and so do the arguments taken from them.
    std::size_t nameWords = std::min(words.size(), m_LongestName);
    for (; nameWords > 0; --nameWords)
    {
        name = AsciiLower(Join(words, nameWords));
        auto it = m_Commands.find(name);
        if (it != m_Commands.end())
        {
            command = &it->second;
            break;
        }
    }
    if (!command)
    {
        fail(UnknownCommand(words));
        return nullptr;
    }
    if (!command->unavailableFeature.empty())
    {
        fail(command->unavailableFeature + " is not available in this build");
        return nullptr;
    }
    std::vector<std::string> args(words.begin() + static_cast<std::ptrdiff_t>(nameWords), words.end());
    if (args.size() < command->minArgs)
    {
        // Given words fill the required arguments first, whatever optional ones the usage puts between them.
        fail("missing " + command->requiredNames[args.size()] + " (usage: " + command->usage + ")");
        return nullptr;
    }
    if (args.size() > command->maxArgs)
    {
        fail("too many arguments (usage: " + command->usage + ")");
        return nullptr;
    }

    ConsoleCall call(*m_Engine, name, command->usage, command->argNames, std::move(args), output);
    ConsoleResult result = Invoke(call, command->handler);
    // The call moves into the pending command along with its arguments and output, since it has to
    // outlive this function. No result line is printed here for that case.
    if (result.GetKind() == ConsoleResult::Kind::Pending || result.GetKind() == ConsoleResult::Kind::Continue)
        return std::make_unique<PendingCommand>(std::move(call), std::move(result.GetStep()));
    PrintResult(call, result);
    return nullptr;
}

std::vector<std::string> Console::Usages(std::string_view prefix) const
{
    const std::string wanted = AsciiLower(Join(Words(prefix), std::numeric_limits<std::size_t>::max()));
    std::vector<std::string> lines;
    for (const auto& [name, command] : m_Commands)
        if (StartsWithWords(name, wanted))
            lines.push_back(command.usage +
                            (command.unavailableFeature.empty() ? "" : "  (not available in this build)"));
    return lines;
}

// An empty handler counts as success. Exceptions end here: they are logged and become an error
// result, which Run prints like one the handler returned itself.
ConsoleResult Console::Invoke(ConsoleCall& call, const std::function<ConsoleResult(ConsoleCall&)>& f)
{
    if (!f)
        return ConsoleResult::Ok();
    // A faulty command must not take the game down with it.
    try
    {
        return f(call);
    }
    catch (const std::exception& e)
    {
        engine::Log::Error("Console command '" + call.Name() + "' failed: " + e.what());
        return ConsoleResult::Error(call.Name() + " failed: " + e.what());
    }
    catch (...)
    {
        engine::Log::Error("Console command '" + call.Name() + "' failed");
        return ConsoleResult::Error(call.Name() + " failed");
    }
}

void Console::PrintResult(const ConsoleCall& call, const ConsoleResult& result)
{
    if (result.GetKind() == ConsoleResult::Kind::Error)
        call.Print("error: " + result.Message());
    else
        call.Print("ok");
}

} // namespace vh
