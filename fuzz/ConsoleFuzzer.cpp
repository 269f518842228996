// The console: the tokenizer and the interpreter on arbitrary lines and bytes (invalid UTF-8, NUL, lines of a
// megabyte) in a headless world holding the island's player, with every command of the game registered.
// Whatever comes in, every line printed is one line of valid UTF-8, every command echoed ends with exactly
// one "ok" or "error: ..." line, no command escapes with an exception, and a line the tokenizer splits splits
// the same way again once its words are quoted.
//
// The first byte 0xFF makes the rest one line of about a megabyte, run at once; any other first byte makes
// the rest a script, played on game frames (at most a few seconds of them). An odd first byte plays it beside
// the island's player; an even one in an empty scene, which is twenty times faster and reaches every
// command's checks of its arguments.

#include "FuzzGame.h"
#include "FuzzSupport.h"
#include "console/Console.h"
#include "console/ConsoleCommands.h"
#include "console/ConsoleSystem.h"
#include "console/ConsoleTokenizer.h"
#include "console/GameConsoleCommands.h"
#include "console/ScriptLines.h"
#include "crafting/CraftingConsoleCommands.h"
#include "engine/core/Engine.h"
#include "items/inventory/InventoryConsoleCommands.h"
#include "persistence/GameStores.h"
#include "player/PlayerConsoleCommands.h"
#include "support/LogCapture.h"
#include "support/TestWorld.h"
#include "ui/daily/DailyConsoleCommands.h"
#include "ui/menus/MenuConsoleCommands.h"
#include "world/MinimapCommands.h"
#include "world/SkyConsoleCommands.h"
#include "world/SurvivalConsoleCommands.h"
#include "world/WorldConsoleCommands.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace
{
using namespace vh;

constexpr const char* kHarness = "console";
constexpr int kMaxFrames = 90;
constexpr std::size_t kLongLine = 1 << 20;

std::string Show(std::string_view line) { return std::string(line.substr(0, 160)); }

// RFC 3629: no overlong forms, no surrogates, nothing past U+10FFFF.
bool ValidUtf8(std::string_view s)
{
    for (std::size_t i = 0; i < s.size();)
    {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t n = 0;
        std::uint32_t cp = 0;
        if (c < 0x80)
        {
            ++i;
            continue;
        }
        if (c >= 0xC2 && c <= 0xDF)
            n = 1, cp = c & 0x1F;
        else if (c >= 0xE0 && c <= 0xEF)
            n = 2, cp = c & 0x0F;
        else if (c >= 0xF0 && c <= 0xF4)
            n = 3, cp = c & 0x07;
        else
            return false;
        for (std::size_t k = 1; k <= n; ++k)
        {
            if (i + k >= s.size())
                return false;
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if ((n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += n + 1;
    }
    return true;
}

void CheckLine(std::string_view line)
{
    if (!ValidUtf8(line))
        fuzz::Fail(kHarness, "a printed line is not UTF-8: " + Show(line));
    for (const char c : line)
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f)
            fuzz::Fail(kHarness, "a printed line holds a control character: " + Show(line));
}

bool IsResult(std::string_view line) { return line == "ok" || line.starts_with("error: "); }

// Every word in quotes, with the two escapes the tokenizer knows.
std::string Quoted(const std::vector<std::string>& words)
{
    std::string line;
    for (const std::string& word : words)
    {
        line += line.empty() ? "\"" : " \"";
        for (const char c : word)
        {
            if (c == '"' || c == '\\')
                line += '\\';
            line += c;
        }
        line += '"';
    }
    return line;
}

void CheckTokenizer(std::string_view line)
{
    std::vector<std::string> words;
    std::string error;
    if (!ConsoleTokenizer::Split(line, words, error))
    {
        if (error.empty())
            fuzz::Fail(kHarness, "a refused line gives no reason");
        return;
    }
    std::vector<std::string> again;
    if (!ConsoleTokenizer::Split(Quoted(words), again, error) || again != words)
        fuzz::Fail(kHarness, "the words of a line split differently once quoted: " + Show(line));
}

void CheckNoEscapedException(const test::LogCapture& log)
{
    for (const engine::LogLine& line : log.Lines())
        if (line.text.starts_with("Console command '") && line.text.find("' failed") != std::string::npos)
            fuzz::Fail(kHarness, "a command threw: " + Show(line.text));
}

// The world of one input: the island's player, fresh memory stores, the console of the program.
struct ConsoleGame
{
    test::TestWorld world;
    ConsoleSystem* console = nullptr;
    std::vector<std::string> lines;

    explicit ConsoleGame(bool withPlayer)
    {
        GameStores::UseMemory();
        engine::Engine& engine = world.GetEngine();
        fuzz::AddHeadlessSystems(engine, false);
        engine.Scenes().RegisterScene("NewMap", [](engine::Scene& scene) { return fuzz::BuildIslandPlayer(scene); });
        if (withPlayer && !engine.Scenes().LoadSceneNow("NewMap"))
            fuzz::Fail(kHarness, "the island's player cannot be built");
        console = engine.AddSystem(std::make_unique<ConsoleSystem>(engine));
        console->AddOutput([this](std::string_view line) { lines.emplace_back(line); });
        ConsoleCommands::RegisterAll(console->GetConsole());
        GameConsoleCommands::RegisterAll(console->GetConsole());
        Console& commands = console->GetConsole();
        RegisterInventoryCommands(commands);
        RegisterPlayerCommands(commands);
        RegisterWorldCommands(commands);
        RegisterSkyCommands(commands);
        RegisterSurvivalCommands(commands);
        RegisterMinimapCommands(commands);
        RegisterMenuCommands(commands);
        RegisterCraftingCommands(commands);
        RegisterDailyCommands(commands);
    }
    ~ConsoleGame() { GameStores::Close(); }
};
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::SilenceLog();
    fuzz::ScratchContent();
    fuzz::RegisterGameComponents();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    test::LogCapture log;
    ConsoleGame game(data[0] != 0xFF && (data[0] & 1));

    if (data[0] == 0xFF)
    {
        std::string line;
        if (!rest.empty())
            while (line.size() < kLongLine)
                line += rest;
        CheckTokenizer(line);
        game.console->GetConsole().Run(line, [&](std::string_view printed) { game.lines.emplace_back(printed); });
        for (const std::string& printed : game.lines)
            CheckLine(printed);
        if (game.lines.empty() && line.find_first_not_of(" \t") != std::string::npos)
            fuzz::Fail(kHarness, "a long line printed nothing");
        CheckNoEscapedException(log);
        fuzz::ExpectOneLinePerEntry(kHarness);
        return 0;
    }

    for (std::size_t start = 0; start <= rest.size();)
    {
        const std::size_t end = std::min(rest.find('\n', start), rest.size());
        CheckTokenizer(rest.substr(start, end - start));
        start = end + 1;
    }
    game.console->Play(std::make_unique<ScriptLines>(rest));
    for (int frame = 0; frame < kMaxFrames && !game.console->Finished(); ++frame)
        game.world.Step();

    int echoed = 0;
    int results = 0;
    for (const std::string& printed : game.lines)
    {
        CheckLine(printed);
        echoed += printed.starts_with("> ") ? 1 : 0;
        results += IsResult(printed) ? 1 : 0;
    }
    if (game.console->Finished() && results != echoed)
        fuzz::Fail(kHarness, std::to_string(echoed) + " commands printed " + std::to_string(results) + " results");
    CheckNoEscapedException(log);
    fuzz::ExpectOneLinePerEntry(kHarness);
    return 0;
}
