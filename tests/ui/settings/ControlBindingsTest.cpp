// The controls page's actions and the player's stored bindings: read from the store over the content's
// defaults, never trusted blindly, and put in force in the input kit with the pad dead zone.
#include "ui/settings/ControlBindings.h"

#include "engine/input/InputBindings.h"
#include "engine/input/InputSystem.h"
#include "persistence/GameStores.h"
#include "persistence/SettingsStore.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "support/TestWorld.h"
#include "ui/settings/ComfortTexts.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace vh::test
{
namespace
{

using engine::InputBindings;
using Device = ControlBindings::Device;

// A small set with one of each shape: an axis with keys and a stick, a mouse axis with a stick, an
// axis with the wheel alone, and buttons on a key, a mouse button and a trigger. The two dead
// zones differ, so a test can see one value replace both.
constexpr const char* kDefaults = R"({
  "axes": [
    {"name": "Horizontal", "negative": ["A", "Left"], "positive": ["D"], "gamepadAxis": "leftx", "deadZone": 0.2},
    {"name": "Mouse X", "mouse": "x", "gamepadAxis": "rightx", "deadZone": 0.15, "gamepadSpeed": 300},
    {"name": "Scroll", "mouse": "wheel"}
  ],
  "buttons": [
    {"name": "Jump", "keys": "Space", "gamepad": "a"},
    {"name": "Attack", "mouse": "left", "gamepad": "righttrigger"},
    {"name": "Crouch", "keys": "C", "gamepad": "b"}
  ]
})";

// Uses EXPECT because ASSERT returns without a value and does not compile in a function that
// returns one.
InputBindings Defaults()
{
    InputBindings bindings;
    EXPECT_TRUE(bindings.Parse(kDefaults, "test bindings"));
    return bindings;
}

// The names bound to an action on one device, in the order of the bindings. The action must exist
// in b, since the result of FindAction is dereferenced unchecked.
std::vector<std::string> Names(const InputBindings& b, const char* action, Device device)
{
    return ControlBindings::BoundNames(b, *ControlBindings::FindAction(b, action), device);
}

using Names_ = std::vector<std::string>;

// An axis with keys is split up: the axis itself stands for the stick, and its two directions
// stand for the keys, each rebindable on its own device.
TEST(ControlBindings, EveryButtonEveryKeyedDirectionAndEveryStickIsAnAction)
{
    const InputBindings b = Defaults();
    std::vector<std::string> actions;
    // Packs name and flags into one string, so one comparison covers the list, its order and what
    // can be rebound. "Jump k g" can be rebound on both devices, "Scroll" on neither.
    for (const ControlBindings::Action& a : ControlBindings::Actions(b))
        actions.push_back(a.name + (a.keyboardRebindable ? " k" : "") + (a.gamepadRebindable ? " g" : ""));
    EXPECT_EQ(actions, (Names_{"Horizontal g", "Horizontal Negative k", "Horizontal Positive k", "Mouse X g", "Scroll",
                               "Jump k g", "Attack k g", "Crouch k g"}));
    EXPECT_EQ(Names(b, "Horizontal Negative", Device::Keyboard), (Names_{"A", "Left"}));
    EXPECT_EQ(Names(b, "Attack", Device::Keyboard), (Names_{"Mouse Left"}));
    EXPECT_EQ(Names(b, "Attack", Device::Gamepad), (Names_{"righttrigger"}));
    // The mouse's movement is listed as a binding for the page to show, although Mouse X carries
    // no "k" above and cannot be rebound there.
    EXPECT_EQ(Names(b, "Mouse X", Device::Keyboard), (Names_{"Mouse"}));
    EXPECT_EQ(Names(b, "Scroll", Device::Keyboard), (Names_{"Mouse Wheel"}));
}

// The controls page names every action of the content in both languages, not by its name in the file.
TEST(ControlBindings, EveryActionOfTheContentHasItsOwnNameOnTheControlsPage)
{
    // Load takes the game's own bindings and not the small set above, so an action added to the
    // content without a name for the page fails here.
    InputBindings content;
    ASSERT_TRUE(content.Load());
    for (const ControlBindings::Action& a : ControlBindings::Actions(content))
    {
        // A Turkish text equal to the raw name would mean that nobody translated it. The English
        // one may rightly be the same word, so it is asked only to be there.
        EXPECT_NE(ComfortTexts::Action(a.name, Language::Turkish), a.name) << a.name;
        EXPECT_FALSE(ComfortTexts::Action(a.name, Language::English).empty()) << a.name;
    }
}

// A stored binding the game did not write (an edited file, a renamed action, another type) never breaks the
// controls: the action keeps its default on that device, with one warning.
TEST(ControlBindings, StoredBindingsReplaceTheDefaultsAndBrokenOnesFallBackWithAWarning)
{
    // key is the store's key under test and must appear in the warning; action and device say
    // whose binding is looked at afterwards, which for a key of no known action is simply one that
    // must stay as it was.
    struct Case
    {
        const char* key;
        std::function<void(platform::KeyValueStore&)> store;
        const char* action;
        Device device;
        Names_ bound;
        bool warned;
    };
    // Keys have the form Bind_, action, underscore, device, and the action may hold spaces. A
    // value must be spelled exactly ("K", not "k"), be a string, and suit the action: a button
    // takes a trigger but no stick axis, a stick takes "rightx" but no trigger, and the direction
    // of an axis takes no mouse button. Mouse X refuses any key. An unknown action or device warns
    // and changes nothing, while the bare prefix "Bind_" is passed over without a warning.
    const Case cases[] = {
        {"Bind_Jump_Keyboard",
         [](auto& s) { s.SetString("Bind_Jump_Keyboard", "K"); },
         "Jump",
         Device::Keyboard,
         {"K"},
         false},
        {"Bind_Jump_Keyboard",
         [](auto& s) { s.SetString("Bind_Jump_Keyboard", "Mouse Right"); },
         "Jump",
         Device::Keyboard,
         {"Mouse Right"},
         false},
        {"Bind_Jump_Keyboard",
         [](auto& s) { s.SetString("Bind_Jump_Keyboard", ""); },
         "Jump",
         Device::Keyboard,
         {},
         false},
        {"Bind_Jump_Gamepad",
         [](auto& s) { s.SetString("Bind_Jump_Gamepad", "lefttrigger"); },
         "Jump",
         Device::Gamepad,
         {"lefttrigger"},
         false},
        {"Bind_Horizontal_Gamepad",
         [](auto& s) { s.SetString("Bind_Horizontal_Gamepad", "rightx"); },
         "Horizontal",
         Device::Gamepad,
         {"rightx"},
         false},
        {"Bind_Jump_Keyboard",
         [](auto& s) { s.SetString("Bind_Jump_Keyboard", "NoSuchKey"); },
         "Jump",
         Device::Keyboard,
         {"Space"},
         true},
        {"Bind_Jump_Keyboard",
         [](auto& s) { s.SetString("Bind_Jump_Keyboard", "k"); },
         "Jump",
         Device::Keyboard,
         {"Space"},
         true},
        {"Bind_Jump_Keyboard",
         [](auto& s) { s.SetInt("Bind_Jump_Keyboard", 14); },
         "Jump",
         Device::Keyboard,
         {"Space"},
         true},
        {"Bind_Jump_Gamepad",
         [](auto& s) { s.SetString("Bind_Jump_Gamepad", "leftx"); },
         "Jump",
         Device::Gamepad,
         {"a"},
         true},
        {"Bind_Horizontal Negative_Keyboard",
         [](auto& s) { s.SetString("Bind_Horizontal Negative_Keyboard", "Mouse Left"); },
         "Horizontal Negative",
         Device::Keyboard,
         {"A", "Left"},
         true},
        {"Bind_Horizontal_Gamepad",
         [](auto& s) { s.SetString("Bind_Horizontal_Gamepad", "lefttrigger"); },
         "Horizontal",
         Device::Gamepad,
         {"leftx"},
         true},
        {"Bind_Mouse X_Keyboard",
         [](auto& s) { s.SetString("Bind_Mouse X_Keyboard", "K"); },
         "Mouse X",
         Device::Keyboard,
         {"Mouse"},
         true},
        {"Bind_Fly_Keyboard",
         [](auto& s) { s.SetString("Bind_Fly_Keyboard", "K"); },
         "Jump",
         Device::Keyboard,
         {"Space"},
         true},
        {"Bind_Jump_Joystick",
         [](auto& s) { s.SetString("Bind_Jump_Joystick", "a"); },
         "Jump",
         Device::Gamepad,
         {"a"},
         true},
        {"Bind__", [](auto& s) { s.SetString("Bind__", "a"); }, "Jump", Device::Gamepad, {"a"}, true},
        {"Bind_", [](auto& s) { s.SetString("Bind_", "a"); }, "Jump", Device::Gamepad, {"a"}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.key);
        // A new store for each case: many share an action, and a second leftover key would add a
        // second warning to the count.
        platform::MemoryKeyValueStore store;
        c.store(store);
        std::vector<std::string> warnings;
        // Lays the stored bindings over a copy of the defaults and returns the result; the
        // warnings come back in the list, so the caller decides where they go.
        const InputBindings b = ControlBindings::WithStored(Defaults(), store, 0.2f, warnings);
        EXPECT_EQ(Names(b, c.action, c.device), c.bound);
        EXPECT_EQ(warnings.size(), c.warned ? 1u : 0u);
        // The size check above does not stop the test when it fails, so the list is looked at
        // again before its first entry is read.
        if (c.warned && !warnings.empty())
        {
            EXPECT_NE(warnings[0].find(c.key), std::string::npos) << warnings[0];
        }
        EXPECT_EQ(Names(b, "Crouch", Device::Keyboard), (Names_{"C"})) << "the other actions keep theirs";
    }
}

TEST(ControlBindings, ThePadDeadZoneHoldsOnEveryStick)
{
    platform::MemoryKeyValueStore store;
    std::vector<std::string> warnings;
    // The store is empty, so whatever differs from the defaults comes from the dead zone passed
    // in: it replaces both the 0.2 of Horizontal and the 0.15 of Mouse X.
    const InputBindings b = ControlBindings::WithStored(Defaults(), store, 0.35f, warnings);
    EXPECT_EQ(b.FindAxis("Horizontal")->deadZone, 0.35f);
    EXPECT_EQ(b.FindAxis("Mouse X")->deadZone, 0.35f);
}

TEST(ControlBindings, AClashIsFoundOnTheSameDeviceOnly)
{
    const InputBindings b = Defaults();
    // Holder finds the action that already has an input; the last argument is the action asking
    // for it, which is left out of the search.
    EXPECT_EQ(ControlBindings::Holder(b, "C", Device::Keyboard, "Jump")->name, "Crouch");
    EXPECT_FALSE(ControlBindings::Holder(b, "C", Device::Keyboard, "Crouch")) << "its own binding is no clash";
    EXPECT_FALSE(ControlBindings::Holder(b, "C", Device::Gamepad, "Jump"));
    // Left is the second key of that direction, so the search has to go through all the names of
    // an action and not just the first.
    EXPECT_EQ(ControlBindings::Holder(b, "Left", Device::Keyboard, "Jump")->name, "Horizontal Negative");
    EXPECT_EQ(ControlBindings::Holder(b, "rightx", Device::Gamepad, "Horizontal")->name, "Mouse X");
    EXPECT_FALSE(ControlBindings::Holder(b, "", Device::Keyboard, "Jump")) << "nothing clashes with nothing";
}

TEST(ControlBindings, BindingAndResettingGoThroughTheStoreIntoTheInputKit)
{
    TestWorld world;
    // Must come before Bind, which writes to the settings store in force.
    GameStores::MemoryStores stores = GameStores::UseMemory();
    engine::InputSystem& input = world.Input();
    // The bindings in force are these defaults with the stored ones over them, so Bind and
    // ResetAll both need them in place first.
    input.SetDefaultBindings(Defaults());
    // Both actions are copied, so they stay valid however the bindings of the input kit are
    // replaced below.
    const auto jump = *ControlBindings::FindAction(input.DefaultBindings(), "Jump");
    const auto crouch = *ControlBindings::FindAction(input.DefaultBindings(), "Crouch");
    // Kept to see the number rise: it is how a reader can notice that the bindings have changed.
    const std::uint64_t version = input.BindingsVersion();
    // The last argument is the action that gives the key up. C belongs to Crouch, so both actions
    // change in one call and the key ends up on Jump alone.
    ControlBindings::Bind(input, jump, Device::Keyboard, "C", &crouch);
    EXPECT_GT(input.BindingsVersion(), version);
    EXPECT_EQ(Names(input.Bindings(), "Jump", Device::Keyboard), (Names_{"C"}));
    EXPECT_EQ(Names(input.Bindings(), "Crouch", Device::Keyboard), Names_{}) << "the clash gave it up";
    // What a new start would read: both halves of the swap have to be flushed, or C would be on
    // two actions after a restart.
    const auto reopened = static_cast<platform::MemoryKeyValueStore&>(stores.settings).Reopened();
    EXPECT_EQ(reopened.GetString("Bind_Jump_Keyboard"), "C");
    // "absent" would come back if there were no such key, so this tells a stored loss of the
    // binding from no entry at all, which would bring the default C back.
    EXPECT_EQ(reopened.GetString("Bind_Crouch_Keyboard", "absent"), "");
    // Takes the stored entries away and puts the defaults in force at once, for both actions.
    ControlBindings::ResetAll(input);
    EXPECT_EQ(Names(input.Bindings(), "Jump", Device::Keyboard), (Names_{"Space"}));
    EXPECT_EQ(Names(input.Bindings(), "Crouch", Device::Keyboard), (Names_{"C"}));
    EXPECT_TRUE(ControlBindings::StoredBindings().empty());
    // This test has no fixture to close the stores for it.
    GameStores::Close();
}

} // namespace
} // namespace vh::test
