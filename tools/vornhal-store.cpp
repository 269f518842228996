// vornhal-store: reads and edits one of the game's key-value store files (settings.db, save.db).

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "platform/store/KeyPattern.h"
#include "platform/store/SqliteKeyValueStore.h"
#include "platform/store/StoreLine.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace
{

using vh::platform::SqliteKeyValueStore;
using vh::platform::ValueType;

// These are the exit status of the process. The end of the help text spells them out for users and
// scripts, so change both together.
constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

constexpr std::string_view kHelp =
    "Usage: vornhal-store FILE COMMAND [ARGUMENTS]\n"
    "Reads and edits one of Vornhal's store files (settings.db or save.db in the game's data folder).\n"
    "\n"
    "Commands:\n"
    "  list [PATTERN]                     every key, sorted, one line each: key<TAB>type<TAB>value;\n"
    "                                     PATTERN matches whole keys, '*' any run of characters, '?' one\n"
    "  get KEY                            the value of KEY\n"
    "  set KEY int|float|string VALUE     sets KEY and saves the file\n"
    "  delete KEY                         deletes KEY and saves the file\n"
    "  --help                             this text\n"
    "\n"
    "In list lines a backslash, tab, newline or carriage return inside a key or value is shown as\n"
    "\\\\, \\t, \\n or \\r; get prints the value as it is.\n"
    "The file must exist. A damaged file is reported and left untouched. A value the game cannot read (an\n"
    "integer outside 32 bits, a float that is not finite, a blob) is reported, listed as unreadable and\n"
    "kept until the key is set or deleted.\n"
    "Close the game first: a running game keeps the store in memory and writes it back at its next save.\n"
    "\n"
    "Exit status: 0 done, 1 failed (missing or damaged file, no such key, an unreadable value, save\n"
    "failed), 2 wrong usage.\n";

// Writes by length, because a string_view need not end in a zero byte and a stored value may
// contain one.
void Print(std::FILE* stream, std::string_view text) { std::fwrite(text.data(), 1, text.size(), stream); }

void Complain(std::string_view text)
{
    Print(stderr, "vornhal-store: ");
    Print(stderr, text);
    Print(stderr, "\n");
}

// Returns the status as well, so a caller can report the problem and leave in a single return
// statement.
int Usage(std::string_view problem)
{
    Complain(problem);
    Complain("try 'vornhal-store --help'");
    return kUsage;
}

// The whole text must be the number: "12x" stops at the x and fails, as do an empty text, a
// leading space or a plus sign. A number too large for T fails through the error code, for example
// 2147483648 for a 32-bit int.
template <typename T>
bool ParseNumber(std::string_view text, T& value)
{
    const char* end = text.data() + text.size();
    auto [stop, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && stop == end;
}

// Gives an empty text for a missing or unreadable value, which looks the same as an empty string.
// Get therefore rules out both cases before it calls this.
std::string ValueText(const SqliteKeyValueStore& store, const std::string& key)
{
    switch (store.TypeOf(key))
    {
    case ValueType::Int:
        return vh::engine::NumberText::Whole(store.GetInt(key));
    case ValueType::Float:
        return vh::engine::NumberText::Shortest(store.GetFloat(key));
    case ValueType::String:
        return store.GetString(key);
    case ValueType::None:
    case ValueType::Unreadable:
        break;
    }
    return {};
}

int List(const SqliteKeyValueStore& store, const std::vector<std::string_view>& args)
{
    if (args.size() > 1)
        return Usage("list takes at most one pattern");
    // A pattern that matches nothing prints nothing and still counts as done.
    for (const std::string& key : store.Keys())
    {
        if (!args.empty() && !vh::platform::MatchesKeyPattern(args[0], key))
            continue;
        // The float formatter handed in is the one ValueText uses, so list and get write a float
        // the same way.
        Print(stdout,
              vh::platform::StoreLine(store, key, [](float v) { return vh::engine::NumberText::Shortest(v); }) + "\n");
    }
    return kDone;
}

int Get(const SqliteKeyValueStore& store, const std::vector<std::string_view>& args)
{
    if (args.size() != 1)
        return Usage("get takes one key");
    const std::string key(args[0]);
    if (!store.HasKey(key))
    {
        Complain("no key \"" + key + "\" in \"" + store.Path() + "\"");
        return kFailed;
    }
    // Opening the store has said what the value is.
    if (store.TypeOf(key) == ValueType::Unreadable)
        return kFailed;
    // For a key that counts as secret the placeholder is printed in place of the value. The status
    // is still kDone, so a script cannot tell the two apart by the exit code.
    Print(stdout,
          (vh::platform::IsSecretStoreKey(key) ? std::string(vh::platform::kHiddenValue) : ValueText(store, key)) +
              "\n");
    return kDone;
}

// Set and Delete change the store first and then return through here, so their exit status says
// whether the change was written.
int Save(SqliteKeyValueStore& store)
{
    // The store has logged why.
    return store.Flush() ? kDone : kFailed;
}

// Every argument is checked before the store is touched, so wrong usage neither changes a value
// nor saves the file.
int Set(SqliteKeyValueStore& store, const std::vector<std::string_view>& args)
{
    if (args.size() != 3)
        return Usage("set takes a key, a type (int, float or string) and a value");
    const std::string_view key = args[0];
    const std::string_view text = args[2];
    ValueType type = ValueType::None;
    if (!vh::platform::ParseValueType(args[1], type))
        return Usage("unknown type \"" + std::string(args[1]) + "\"; use int, float or string");
    if (type == ValueType::Int)
    {
        int value = 0;
        if (!ParseNumber(text, value))
            return Usage("\"" + std::string(text) + "\" is not an int");
        store.SetInt(key, value);
    }
    else if (type == ValueType::Float)
    {
        float value = 0.0f;
        // The number parser also accepts "inf" and "nan", which the game cannot read back, hence
        // the second test.
        if (!ParseNumber(text, value) || !std::isfinite(value))
            return Usage("\"" + std::string(text) + "\" is not a finite float");
        store.SetFloat(key, value);
    }
    else
        store.SetString(key, text);
    return Save(store);
}

int Delete(SqliteKeyValueStore& store, const std::vector<std::string_view>& args)
{
    if (args.size() != 1)
        return Usage("delete takes one key");
    // A missing key is a failure and not a silent success, and the file is not saved in that case.
    if (!store.HasKey(args[0]))
    {
        Complain("no key \"" + std::string(args[0]) + "\" in \"" + store.Path() + "\"");
        return kFailed;
    }
    store.DeleteKey(args[0]);
    return Save(store);
}

} // namespace

// Checks the command line first, then sets up logging, and only then opens the store and hands
// over to one command. The argument views point into argv, which lasts as long as the program.
int main(int argc, char** argv)
{
    std::vector<std::string_view> args(argv + 1, argv + argc);
    // Help is looked for among all arguments and before they are counted, since "--help" alone
    // would otherwise fail the check for a file and a command.
    for (std::string_view arg : args)
        if (arg == "--help" || arg == "-h")
        {
            Print(stdout, kHelp);
            return kDone;
        }
    if (args.size() < 2)
        return Usage("needs a store file and a command");

    const std::string path(args[0]);
    const std::string_view command = args[1];
    const std::vector<std::string_view> rest(args.begin() + 2, args.end());
    // An unknown command is turned away before the file is opened. The last line of main relies on
    // this: whatever is not list, get or set must be delete.
    if (command != "list" && command != "get" && command != "set" && command != "delete")
        return Usage("unknown command \"" + std::string(command) + "\"");

    // Listings go to stdout; what the store logs is for the user's eyes on stderr.
    vh::engine::Log::SetPrintToStdout(false);
    // The sink has to be in place before the store is constructed, because opening it already logs
    // problems with the file and its values. Info lines are dropped, and the rest go to stderr so
    // that stdout holds only results.
    vh::engine::Log::AddSink([](const vh::engine::LogLine& line) {
        if (line.level != vh::engine::LogLevel::Info)
            Complain(line.text);
    });

    // Only the last part of the path counts, so "data/settings.db" gets the owner-only option and
    // "data/save.db" does not.
    const bool settingsFile = std::filesystem::path(path).filename() == "settings.db";
    // An inspection tool must not change what it finds: a missing file is not created and a
    // damaged one stays where it is. The store is then not attached, and the program ends with
    // kFailed.
    SqliteKeyValueStore store(path,
                              {.m_CreateIfMissing = false, .m_MoveAsideDamaged = false, .m_OwnerOnly = settingsFile});
    if (!store.IsAttached())
        return kFailed;

    if (command == "list")
        return List(store, rest);
    if (command == "get")
        return Get(store, rest);
    if (command == "set")
        return Set(store, rest);
    return Delete(store, rest);
}
