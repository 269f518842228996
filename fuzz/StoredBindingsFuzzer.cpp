// The player's stored bindings are outside input: a settings file edited by hand, or left by another version
// of the game. Whatever the store holds, every action keeps its place, each device of an action either keeps
// its default or takes the one input its own key names and the action can take, and no more warnings come
// than the store has keys.

#include "FuzzInput.h"
#include "FuzzSupport.h"
#include "engine/input/InputBindings.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "ui/settings/ControlBindings.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
using vh::ControlBindings;
using Device = ControlBindings::Device;

constexpr const char* kHarness = "stored_bindings";

// Loaded on the first call and shared by all later ones, so the content file is read once and each
// input is judged against the same defaults.
const vh::engine::InputBindings& Defaults()
{
    static const vh::engine::InputBindings defaults = [] {
        vh::engine::InputBindings bindings;
        if (!bindings.Load())
            vh::fuzz::Fail(kHarness, "content/input.json cannot be read");
        return bindings;
    }();
    return defaults;
}

// Half of the byte values give a real device word, the rest an empty or free one, so that keys
// close to a valid one are tried too.
std::string DeviceWord(vh::fuzz::FuzzInput& in)
{
    switch (in.Byte() % 4)
    {
    case 0:
        return "Keyboard";
    case 1:
        return "Gamepad";
    case 2:
        return "";
    default:
        return in.ShortString();
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vh::fuzz::SilenceLog();
    // Loads the defaults now, so that an unreadable content file stops the run before the first
    // input.
    Defaults();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    vh::fuzz::FuzzInput in(data, size);
    const std::vector<ControlBindings::Action> actions = ControlBindings::Actions(Defaults());
    vh::platform::MemoryKeyValueStore store;
    const int entries = in.Byte() % 24;
    for (int i = 0; i < entries; ++i)
    {
        // An odd byte takes the name of a real action, since random text would hardly ever hit
        // one. The remainder needs at least one action in the list.
        const std::string action = in.Byte() % 2 ? actions[in.Byte() % actions.size()].name : in.ShortString();
        const std::string device = DeviceWord(in);
        // Seven byte values in eight keep the "Bind_" prefix; the others replace it with free
        // text.
        const std::string key = (in.Byte() % 8 ? std::string("Bind_") : in.ShortString()) + action + "_" + device;
        // Half of the entries are strings and the rest ints or floats, which must leave the
        // default in place even under a valid key.
        switch (in.Byte() % 4)
        {
        case 0:
        case 1:
            store.SetString(key, in.ShortString());
            break;
        case 2:
            store.SetInt(key, in.Int());
            break;
        default:
            store.SetFloat(key, in.Float());
            break;
        }
    }
    const float padDeadZone = in.Float();

    std::vector<std::string> warnings;
    const vh::engine::InputBindings bound = ControlBindings::WithStored(Defaults(), store, padDeadZone, warnings);
    if (bound.axes.size() != Defaults().axes.size() || bound.buttons.size() != Defaults().buttons.size())
        vh::fuzz::Fail(kHarness, "the stored bindings added or dropped an axis or a button");
    // Bounds the warnings by the keys in the store, so one bad entry can't be reported over and
    // over.
    if (warnings.size() > store.Keys().size())
        vh::fuzz::Fail(kHarness, "more warnings than stored keys");
    for (const ControlBindings::Action& action : actions)
        for (const Device device : {Device::Keyboard, Device::Gamepad})
        {
            const std::vector<std::string> names = ControlBindings::BoundNames(bound, action, device);
            // An unchanged device needs no explanation: its entry may be absent, refused or equal
            // to the default. Only a difference has to be justified by the store below.
            if (names == ControlBindings::BoundNames(Defaults(), action, device))
                continue;
            // Each device is checked against its own key, so a change caused by the other device's
            // entry, or by a malformed key, fails here.
            const std::string key = ControlBindings::Key(action.name, device);
            if (store.TypeOf(key) != vh::platform::ValueType::String)
                vh::fuzz::Fail(kHarness, action.name + " changed on a device without a stored name: " + key);
            const std::string stored = store.GetString(key);
            if (!ControlBindings::Accepts(action, device, stored))
                vh::fuzz::Fail(kHarness, action.name + " took \"" + stored + "\", which it cannot take");
            // An empty stored name is a choice too, and leaves the device with no input. So ""
            // with one bound name fails, a stored name with none bound fails, and two bound names
            // fail whatever is stored.
            if (names.size() > 1 || (names.empty() != stored.empty()))
                vh::fuzz::Fail(kHarness, action.name + " is bound to other than the one input stored: " + stored);
        }
    return 0;
}
