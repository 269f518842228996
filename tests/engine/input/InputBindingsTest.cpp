/*
 * Feeds binding descriptions in JSON to InputBindings and checks both the result and what the
 * engine hears about it. A bad description must make Parse or Load return false, log a single line
 * and mark the engine's content as failed. The log and the failure mark are read from a TestWorld
 * that exists before the bindings are parsed. The last test loads the game's own bindings and
 * expects silence.
 */
#include "engine/input/InputBindings.h"

#include "support/TestWorld.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace vh::test
{
namespace
{

using namespace engine;

// Without its bindings a windowed game has no controls, so every problem stops it: one line naming the
// file, the binding and the field, and nothing bound.
TEST(InputBindingsTest, BadBindingsAreContentErrors)
{
    struct Case
    {
        const char* json;
        const char* logged;
    };
    // Each row holds one mistake, so one logged line is the right count. An entry without a name
    // is identified by its place counted from one, hence "axis 1" for the first axis in the list.
    // The "mice" row shows that an unknown field fails the whole parse even though the name and
    // keys beside it are good.
    const Case cases[] = {
        {R"({"axes": [{"name": "Turn", "positive": ["Banana", "D"]}]})",
         "bindings: axis 'Turn', field 'positive': no key named 'Banana'"},
        {R"({"axes": [{"name": "Turn", "gamepadAxis": "tilt"}]})",
         "bindings: axis 'Turn', field 'gamepadAxis': no gamepad axis named 'tilt'"},
        {R"({"axes": [{"name": "Turn", "deadZone": "wide"}]})",
         "bindings: axis 'Turn', field 'deadZone': expected a number"},
        {R"({"axes": [{"name": "Turn", "mouse": "z"}]})",
         "bindings: axis 'Turn', field 'mouse': expected \"x\", \"y\" or \"wheel\""},
        {R"({"axes": [{"positive": "D"}]})", "bindings: axis 1, field 'name': missing; expected a string"},
        {R"({"buttons": [{"name": "Jump", "gamepad": ["hop"]}]})",
         "bindings: button 'Jump', field 'gamepad': no gamepad button or trigger named 'hop'"},
        {R"({"buttons": [{"name": "Jump", "keys": "Space", "mice": "left"}]})",
         "bindings: button 'Jump', field 'mice': no such field"},
        {R"({"buttons": [{"name": "Jump", "keys": 32}]})",
         "bindings: button 'Jump', field 'keys': expected a name or a list of names"},
        {R"({"buttons": [], "axis": []})", "bindings: field 'axis': no such field"},
        {R"({"buttons": {}})", "bindings: field 'buttons': expected a list of bindings"},
        {R"([1, 2])", "bindings: expected {\"axes\": [...], \"buttons\": [...]}"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.json);
        // A new world for each row starts with an empty log and no content failure; with a shared
        // one, the count of one line would fail from the second row on.
        TestWorld world;
        InputBindings b;
        EXPECT_FALSE(b.Parse(c.json, "bindings"));
        EXPECT_LOGGED(world.Log(), c.logged);
        EXPECT_EQ(world.Log().Lines().size(), 1u) << "one line for one problem";
        EXPECT_TRUE(world.GetEngine().ContentFailed());
        EXPECT_TRUE(b.axes.empty());
        EXPECT_TRUE(b.buttons.empty());
    }
    TestWorld world;
    InputBindings b;
    EXPECT_FALSE(b.Parse("{\"axes\": [", "bindings"));
    ASSERT_EQ(world.Log().Lines().size(), 1u);
    // Calling rfind with position 0 can match only at the start, so this is a prefix test. The
    // parser's own explanation follows the prefix and is left open, as its wording belongs to the
    // JSON library.
    EXPECT_EQ(world.Log().Lines()[0].text.rfind("bindings: is not valid JSON: ", 0), 0u);
    EXPECT_TRUE(world.GetEngine().ContentFailed());
}

TEST(InputBindingsTest, AMissingFileIsAContentError)
{
    TestWorld world;
    InputBindings b;
    EXPECT_FALSE(b.Load("no-such-input.json"));
    ASSERT_EQ(world.Log().Lines().size(), 1u);
    EXPECT_EQ(world.Log().Lines()[0].text.rfind("no-such-input.json: couldn't be opened", 0), 0u);
    EXPECT_TRUE(world.GetEngine().ContentFailed());
}

// The shipped bindings name only keys, buttons and axes that exist.
TEST(InputBindingsTest, TheGamesBindingsLoadCleanly)
{
    TestWorld world;
    InputBindings b;
    ASSERT_TRUE(b.Load());
    // The message calls front() on the list that should be empty. That works because GoogleTest
    // evaluates the streamed part only when the expectation fails, and then there is at least one
    // line.
    EXPECT_TRUE(world.Log().Lines().empty()) << world.Log().Lines().front().text;
    EXPECT_FALSE(world.GetEngine().ContentFailed());
    auto bound = [&](const std::string& name) {
        return std::any_of(b.buttons.begin(), b.buttons.end(), [&](const ButtonBinding& x) { return x.name == name; });
    };
    // A sample of the button names, not the whole list: a new button needs no change here, but
    // renaming or dropping one of these does.
    for (const char* name :
         {"Attack", "Aim", "Interact", "Jump", "Run", "Crouch", "Inventory", "Reload", "Pause", "Hotbar 1", "Hotbar 6"})
        EXPECT_TRUE(bound(name)) << name;
    // An assertion rather than an expectation, because the next lines index axes[0]. They also fix
    // the order: "Horizontal" has to stay the first axis, with two keys for its negative
    // direction.
    ASSERT_FALSE(b.axes.empty());
    EXPECT_EQ(b.axes[0].name, "Horizontal");
    EXPECT_EQ(b.axes[0].negativeKeys.size(), 2u);
}

} // namespace
} // namespace vh::test
