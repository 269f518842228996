// Bad content of every kind stops the real program the same way: one error line naming the file, the entry
// and the field, exit status 2, and the player's save left as it was.
#include "GameProcess.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sqlite3.h>
#include <sstream>
#include <stdlib.h>

namespace vh::test
{
namespace
{

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// The tests spoil a private copy of the shipped content, run the game on it with a short script,
// and read the error lines from its output. The fixture points `VH_CONTENT_DIR` at that copy, so
// `Restore`, `Edit` and `Play` all work on the same folder. A case goes in the order restore,
// spoil, play, so that one fault cannot hide or cause another. The data folder lies outside the
// content copy and lasts for the whole test, which lets the last test compare the saved values
// before and after a failed start.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Keeps the lines that begin with the tag and cuts off its 8 characters, so `[error] items.json:
// x` becomes `items.json: x`. `rfind` with position 0 only matches at the start, so a tag in the
// middle of a line does not count.
std::vector<std::string> ErrorLines(const std::string& output)
{
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("[error] ", 0) == 0)
            lines.push_back(line.substr(8));
    return lines;
}

// A copy of the shipped content to spoil, a data folder, and the run of the game on them.
class BadContentTest : public ::testing::Test
{
public:
    BadContentTest()
    {
        char pattern[] = "/tmp/vh-content-XXXXXX";
        if (::mkdtemp(pattern))
            m_Work = pattern;
        fs::copy(VH_SHIPPED_CONTENT, Content(), fs::copy_options::recursive);
        // Copied into a string before `setenv`, because changing the variable may invalidate the
        // pointer that `getenv` returned.
        m_SavedContentDir = std::getenv("VH_CONTENT_DIR") ? std::getenv("VH_CONTENT_DIR") : "";
        ::setenv("VH_CONTENT_DIR", Content().c_str(), 1);
    }
    ~BadContentTest() override
    {
        ::setenv("VH_CONTENT_DIR", m_SavedContentDir.c_str(), 1);
        ::unsetenv("SDL_VIDEODRIVER");
        ::unsetenv("SDL_AUDIODRIVER");
        // With an error code `remove_all` reports a failure instead of throwing, which a
        // destructor must not do.
        std::error_code ec;
        fs::remove_all(m_Work, ec);
    }

    fs::path Content() const { return m_Work / "content"; }
    void Restore() const
    {
        // The old copy has to go first: `copy` without an overwrite option fails on files that
        // exist, and files a case has changed or removed must come back as shipped.
        fs::remove_all(Content());
        fs::copy(VH_SHIPPED_CONTENT, Content(), fs::copy_options::recursive);
    }

    // Parses the file, lets the callback change it in place and writes it back. The ordered JSON
    // type keeps the keys in file order, so the change is the only difference in content. The
    // output stream is a temporary, closed at the end of its statement, so the file is complete
    // before the game starts.
    void Edit(const std::string& file, const std::function<void(Json&)>& change) const
    {
        Json document = Json::parse(ReadFile(Content() / file));
        change(document);
        std::ofstream(Content() / file, std::ios::binary) << document.dump(1);
    }

    // The game scene, where the item database is read, then quit.
protected:
    // Each call uses the same data folder, so within one test a later run finds what an earlier
    // one saved. With `window` set the game runs without `--headless`, on SDL's off-screen video
    // and dummy audio drivers, which need no display or sound device. The destructor unsets both
    // variables.
    GameProcess Play(bool window = false) const
    {
        const fs::path script = m_Work / "play.txt";
        std::ofstream(script, std::ios::binary) << "scene NewMap\nprint collection Hotbar\nquit\n";
        std::vector<std::string> args = {
            "--data-dir", (m_Work / "data").string(), "--script", script.string(), "--seed", "1"};
        if (!window)
            args.insert(args.begin(), "--headless");
        else
        {
            ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
            ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        }
        return GameProcess::Run(VH_GAME_BINARY, args);
    }

    fs::path m_Work;
    std::string m_SavedContentDir;
};

// Returns a reference into the document, so assigning through it edits the file being changed. In
// the shipped content this is the item `Log` of the category `Resources`, which the expected lines
// name.
Json& FirstItem(Json& items) { return items["categories"][0]["items"][0]; }

// A message calls an entry by its name where it has one and otherwise by its position counted from
// 1: the first item without its name is `item 1`, and `requiredItems[0]` is `required item 1`.
TEST_F(BadContentTest, EveryFaultOfTheItemDatabaseStopsTheGameWithOneLine)
{
    struct Case
    {
        const char* name;
        std::function<void(BadContentTest&)> spoil;
        // The whole line, or its start when it ends in "…".
        std::string line;
    };
    // Makes a step that replaces the whole file with the given text. The pointer is captured by
    // value and stays valid because the callers pass string literals.
    const auto write = [](const char* text) {
        return [text](BadContentTest& t) { std::ofstream(t.Content() / "items.json", std::ios::binary) << text; };
    };
    // Makes a step that changes the parsed JSON, for faults in a file that is still well formed.
    const auto edit = [](std::function<void(Json&)> change) {
        return [change](BadContentTest& t) { t.Edit("items.json", change); };
    };
    const Case cases[] = {
        {"broken file", write("{\"categories\": ["), "items.json: is not valid JSON: …"},
        {"empty file", write(""), "items.json: is not valid JSON: …"},
        {"missing file", [](BadContentTest& t) { fs::remove(t.Content() / "items.json"); },
         "items.json: couldn't be opened …"},
        {"negative stack size", edit([](Json& j) { FirstItem(j)["stackSize"] = -3; }),
         "items.json: category 'Resources', item 'Log', field 'stackSize': expected a whole number of 1 or "
         "more"},
        {"item without a name", edit([](Json& j) { FirstItem(j).erase("name"); }),
         "items.json: category 'Resources', item 1, field 'name': missing; expected a string"},
        {"duplicate name", edit([](Json& j) { j["categories"][0]["items"][1]["name"] = "Log"; }),
         "items.json: category 'Resources', item 'Log', field 'name': 'Log' is already the name of an item "
         "in "
         "category 'Resources'"},
        {"recipe naming a missing item", edit([](Json& j) {
             // The hatchet is found by position, so its name is asserted before the recipe is
             // spoilt. If the shipped items are reordered, this fails clearly instead of through a
             // puzzling error text.
             Json& hatchet = j["categories"][1]["items"][0];
             ASSERT_EQ(hatchet["name"], "Stone Hatchet");
             hatchet["recipe"]["requiredItems"][0]["name"] = "Lgo";
         }),
         "items.json: category 'Tools', item 'Stone Hatchet', field 'recipe', required item 1, field 'name': "
         "no "
         "item named 'Lgo'"},
        {"missing pickup template", [](BadContentTest& t) { fs::remove(t.Content() / "templates/Log Pickup.json"); },
         "items.json: category 'Resources', item 'Log', field 'worldObject': no template 'Log Pickup'"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Restore();
        c.spoil(*this);
        const GameProcess run = Play();
        EXPECT_EQ(run.failure, "exit status 2");
        const std::vector<std::string> errors = ErrorLines(run.output);
        // The checks below read `errors[0]`, so a run without an error line is recorded as a
        // failure and the loop moves on to the next case.
        if (errors.empty())
        {
            ADD_FAILURE() << "no error line:\n" << run.output;
            continue;
        }
        // The mark is three bytes long in UTF-8, so its length is taken from a string rather than
        // assumed to be 1. What precedes it must match the start of the error line.
        if (c.line.ends_with("…"))
            EXPECT_EQ(errors[0].rfind(c.line.substr(0, c.line.size() - std::string("…").size()), 0), 0u) << errors[0];
        else
            EXPECT_EQ(errors[0], c.line);
        EXPECT_EQ(std::count(errors.begin(), errors.end(), errors[0]), 1) << "reported once:\n" << run.output;
    }
}

// The same misspelt key in each kind of content file gives an error of the same shape.
TEST_F(BadContentTest, AMisspeltKeyIsReportedAlikeInEveryKindOfFile)
{
    struct Case
    {
        const char* kind;
        std::function<void(BadContentTest&)> spoil;
        const char* file;
        const char* entry;
        // True for the input bindings, which are tried in a run with a window.
        bool window;
    };
    const Case cases[] = {
        {"items", [](BadContentTest& t) { t.Edit("items.json", [](Json& j) { FirstItem(j)["colour"] = 1; }); },
         "items.json", "category 'Resources', item 'Log'", false},
        {"sound recipes",
         [](BadContentTest& t) { t.Edit("audio.json", [](Json& j) { j["clips"]["eat"]["layers"][0]["colour"] = 1; }); },
         "audio.json", "clip 'eat', layer 1", false},
        {"templates",
         [](BadContentTest& t) { t.Edit("templates/Player.json", [](Json& j) { j["components"][0]["colour"] = 1; }); },
         "templates/Player.json", "object '/FPSController', component '", false},
        {"input bindings", [](BadContentTest& t) { t.Edit("input.json", [](Json& j) { j["axes"][0]["colour"] = 1; }); },
         "input.json", "axis 'Horizontal'", true},
    };
    // The groups are file, place and field. `items.json: category 'Resources', item 'Log', field
    // 'colour': no such field` gives `items.json`, `category 'Resources', item 'Log'` and
    // `colour`. The first group also takes a folder, as in `templates/Player.json`.
    const std::regex shape(R"(^(\S+\.json): (.+), field '([^']+)': no such field$)");
    bool windowless = false;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        Restore();
        c.spoil(*this);
        const GameProcess run = Play(c.window);
        // Without this log line no window was opened, so the case proves nothing on this machine.
        // It is noted and passed over, and the skip is raised only after the loop, once the other
        // kinds have been checked.
        if (c.window && run.output.find("[info] Window: ") == std::string::npos)
        {
            windowless = true;
            continue;
        }
        EXPECT_EQ(run.failure, "exit status 2");
        const std::vector<std::string> errors = ErrorLines(run.output);
        // The match refers to the characters of `errors[0]`, so it may only be used while `errors`
        // is unchanged.
        std::smatch match;
        if (errors.empty() || !std::regex_match(errors[0], match, shape))
        {
            ADD_FAILURE() << "no error line of the shared shape:\n" << run.output;
            continue;
        }
        EXPECT_EQ(match[1], c.file);
        // Only the start is compared, because the expected text for templates stops before the
        // component's name.
        EXPECT_EQ(match[2].str().rfind(c.entry, 0), 0u) << match[2];
        EXPECT_EQ(match[3], "colour");
    }
    if (windowless)
        GTEST_SKIP() << "no off-screen window could open here, so the input bindings were not tried";
}

// What the stores of a data folder hold, key by key. Their bytes may change without a change of value (the
// main menu commits its settings at every start), so the values are what is compared.
std::map<std::string, std::string> Stores(const fs::path& data)
{
    // Keys join file and entry, as in `save.db HotbarEsyalar_0`, so equal names in two stores stay
    // apart. SQL `quote` puts text in quotes and leaves numbers bare, so a change from 1 to '1'
    // counts as a difference too.
    std::map<std::string, std::string> values;
    for (const auto& entry : fs::directory_iterator(data))
    {
        if (!entry.is_regular_file() || entry.path().extension() != ".db")
            continue;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(entry.path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        {
            // SQLite usually hands out a connection even when opening fails, and it has to be
            // closed all the same.
            sqlite3_close(db);
            values[entry.path().filename().string()] = "unreadable";
            continue;
        }
        sqlite3_stmt* rows = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT name, quote(value) FROM entries", -1, &rows, nullptr) == SQLITE_OK)
            while (sqlite3_step(rows) == SQLITE_ROW)
                values[entry.path().filename().string() + " " +
                       reinterpret_cast<const char*>(sqlite3_column_text(rows, 0))] =
                    reinterpret_cast<const char*>(sqlite3_column_text(rows, 1));
        // The statement goes before the connection, since `sqlite3_close` refuses while one is
        // open. After a failed prepare `rows` is null, which `sqlite3_finalize` accepts.
        sqlite3_finalize(rows);
        sqlite3_close(db);
    }
    return values;
}

TEST_F(BadContentTest, AGameStoppedByBadContentLeavesTheSaveAsItWas)
{
    // Twice: the second start moves the main menu's "Basladi" from the settings into the save, as designed.
    for (int run = 0; run < 2; ++run)
    {
        const GameProcess played = Play();
        ASSERT_EQ(played.failure, "") << played.output;
    }
    const auto saved = Stores(m_Work / "data");
    // Without a saved hotbar the comparison below could pass on stores that hold nothing worth
    // losing.
    ASSERT_TRUE(saved.count("save.db HotbarEsyalar_0")) << "the first run saved no hotbar";
    // Zero is just under the smallest allowed stack size of 1. The content is spoilt only now,
    // after the good runs have filled the stores.
    Edit("items.json", [](Json& j) { FirstItem(j)["stackSize"] = 0; });
    EXPECT_EQ(Play().failure, "exit status 2");
    EXPECT_TRUE(Stores(m_Work / "data") == saved) << "the stopped game wrote to the stores";
}

} // namespace
} // namespace vh::test
