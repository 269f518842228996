/*
 * Reads and changes the comfort settings, the keyboard and gamepad bindings and the touch layout
 * from the console. Handlers fetch the input system or the active scene's objects on each call,
 * and those that need one answer with an error when it is missing. A change is made through the
 * settings classes first, and for comfort settings and bindings the labels of the pages in the
 * scene are then rewritten, so that they show the new state. Touch commands work on the scene's
 * layout through TouchControlsSettings.
 */
#include "ui/settings/ComfortConsoleCommands.h"

#include "console/Console.h"
#include "console/ConsoleCall.h"
#include "console/ConsoleFormat.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/touch/TouchLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "ui/localisation/Language.h"
#include "ui/settings/ComfortPages.h"
#include "ui/settings/ComfortSettings.h"
#include "ui/settings/ControlBindings.h"
#include "ui/settings/IComfortHost.h"
#include "ui/settings/TouchControlsSettings.h"

#include <optional>
#include <string>
#include <vector>

namespace vh
{
namespace
{
using Device = ControlBindings::Device;

// Can be empty, or hold more than one page owner: changes are passed on to each of them, while the
// print commands read just the first.
std::vector<IComfortHost*> Hosts(ConsoleCall& call)
{
    return call.GetEngine().ActiveScene().FindObjectsOfType<IComfortHost>(true);
}

engine::InputSystem* Input(ConsoleCall& call) { return call.GetEngine().GetSystem<engine::InputSystem>(); }

// Called after a binding has changed, so that the pages name the new inputs, in the current
// language.
void RefreshHosts(ConsoleCall& call)
{
    for (IComfortHost* host : Hosts(call))
        host->Comfort().WriteLabels(CurrentLanguage());
}

// On false `device` is untouched and the caller returns the call's own argument error.
bool ReadDevice(ConsoleCall& call, std::size_t index, ControlBindings::Device& device)
{
    std::size_t chosen = 0;
    if (!call.ReadChoice(index, {"keyboard", "gamepad"}, chosen))
        return false;
    device = chosen == 0 ? ControlBindings::Device::Keyboard : ControlBindings::Device::Gamepad;
    return true;
}

// Two names "A" and "B" give "A/B"; an empty list gives "none", so the printed line never has a
// blank in that place.
std::string JoinNames(const std::vector<std::string>& names)
{
    std::string out;
    for (const std::string& name : names)
        out += (out.empty() ? "" : "/") + name;
    return out.empty() ? "none" : out;
}

// Settings without a layout count as no touch controls. A result that is not null therefore has a
// layout, and the handlers below use Layout() without checking it again.
TouchControlsSettings* Touch(ConsoleCall& call)
{
    TouchControlsSettings* settings = call.GetEngine().ActiveScene().FindObjectOfType<TouchControlsSettings>(true);
    return settings && settings->Layout() ? settings : nullptr;
}

// The setting keys joined by commas, for the error that answers an unknown name.
std::string Names()
{
    std::string names;
    for (const ComfortSetting& s : ComfortSettings::All())
        names += (names.empty() ? "" : ", ") + std::string(s.key);
    return names;
}
} // namespace

void RegisterComfortCommands(Console& console)
{
    console.Register("print comfort", "print comfort", [](ConsoleCall& call) {
        std::vector<IComfortHost*> hosts = Hosts(call);
        // With a page in the scene its rows describe themselves; otherwise the settings are
        // described directly, so the command also works where there is no menu.
        if (!hosts.empty())
            for (const std::string& line : hosts.front()->Comfort().Rows().Describe())
                call.Print(line);
        else
            for (const ComfortSetting& s : ComfortSettings::All())
                call.Print(ComfortSettings::Describe(s));
        return ConsoleResult::Ok();
    });

    console.Register("comfort", "comfort NAME VALUE", [](ConsoleCall& call) {
        const ComfortSetting* setting = ComfortSettings::Find(call.Arg(0));
        if (!setting)
            return ConsoleResult::Error("no comfort setting '" + call.Arg(0) + "' (" + Names() + ")");
        if (!call.Has(1))
            return ConsoleResult::Error("comfort " + std::string(setting->key) + " needs a VALUE");
        // Filled by Set when it refuses the value, and passed on as the error. Nothing below runs
        // in that case, so labels and scene keep their state.
        std::string why;
        if (!ComfortSettings::Set(*setting, call.Arg(1), why))
            return ConsoleResult::Error(why);
        // The change did not come through a page's own row, so the value labels are rewritten
        // here, on each page owner in the scene.
        for (IComfortHost* host : Hosts(call))
            host->Comfort().Rows().WriteValueLabels(CurrentLanguage());
        // Comes after Set, so that the scene's objects are given the new value and not the
        // previous one.
        ComfortSettings::ApplyTo(call.GetEngine().ActiveScene());
        return ConsoleResult::Ok();
    });

    console.Register("print bindings", "print bindings", [](ConsoleCall& call) {
        engine::InputSystem* input = Input(call);
        if (!input)
            return ConsoleResult::Error("this run has no input");
        // The list of actions comes from the default bindings and the names from the current ones,
        // so an action that has lost its inputs still appears, with "none".
        for (const ControlBindings::Action& action : ControlBindings::Actions(input->DefaultBindings()))
            call.Print(action.name + " keyboard " +
                       JoinNames(ControlBindings::BoundNames(input->Bindings(), action, Device::Keyboard)) +
                       " gamepad " +
                       JoinNames(ControlBindings::BoundNames(input->Bindings(), action, Device::Gamepad)));
        for (const ControlBindings::Stored& stored : ControlBindings::StoredBindings())
            call.Print("stored " + stored.key + " \"" + stored.value + "\"");
        return ConsoleResult::Ok();
    });

    console.Register("bind", "bind ACTION DEVICE NAME [keep|take]", [](ConsoleCall& call) {
        engine::InputSystem* input = Input(call);
        if (!input)
            return ConsoleResult::Error("this run has no input");
        // Looked up among the defaults, as in "print bindings", so an action without a current
        // input can still be bound again.
        const std::optional<ControlBindings::Action> action =
            ControlBindings::FindAction(input->DefaultBindings(), call.Arg(0));
        if (!action)
            return ConsoleResult::Error("no action '" + call.Arg(0) + "' (see print bindings)");
        Device device = Device::Keyboard;
        if (!ReadDevice(call, 1, device))
            return call.ArgumentError();
        // An empty name has two sources here: NAME was left empty, which goes on to Accepts as it
        // is, or Canonical did not know the word, which is an error. The raw argument tells the
        // two apart in the check below.
        const std::string name = call.Arg(2).empty() ? "" : ControlBindings::Canonical(device, call.Arg(2));
        if (!call.Arg(2).empty() && name.empty())
            return ConsoleResult::Error("'" + call.Arg(2) + "' is no input of the " + call.Arg(1));
        if (!ControlBindings::Accepts(*action, device, name))
            return ConsoleResult::Error(action->name + " cannot take '" + name + "' on the " + call.Arg(1));
        // The action that already has this input on the same device, if there is one. Without a
        // holder the fourth word makes no difference.
        const std::optional<ControlBindings::Action> holder =
            ControlBindings::Holder(input->Bindings(), name, device, action->name);
        // 2 stands for no answer, as "keep" reads as 0 and "take" as 1. For an input held by
        // another action, 2 ends in the error that asks for a choice, 0 returns with the bindings
        // unchanged, and 1 goes on to Bind.
        std::size_t answer = 2;
        if (call.Has(3) && !call.ReadChoice(3, {"keep", "take"}, answer))
            return call.ArgumentError();
        if (holder && answer == 2)
            return ConsoleResult::Error("'" + name + "' is bound to " + holder->name + " on the " + call.Arg(1) +
                                        ": add keep (" + holder->name + " keeps it) or take");
        // Keeping is a valid choice, so this reports success although nothing was bound.
        if (holder && answer == 0)
            return ConsoleResult::Ok();
        // A holder that gets this far was answered with "take", and Bind is given it along with
        // the new input. With no conflict it gets a null pointer.
        ControlBindings::Bind(*input, *action, device, name, holder ? &*holder : nullptr);
        RefreshHosts(call);
        return ConsoleResult::Ok();
    });

    console.Register("bind reset", "bind reset", [](ConsoleCall& call) {
        engine::InputSystem* input = Input(call);
        if (!input)
            return ConsoleResult::Error("this run has no input");
        ControlBindings::ResetAll(*input);
        // The reset reaches the input system only, so the pages' labels have to be rewritten
        // separately.
        RefreshHosts(call);
        return ConsoleResult::Ok();
    });

    // What a device does when a key or button goes down: the controls page takes it while it waits for one.
    console.Register("bind press", "bind press DEVICE NAME", [](ConsoleCall& call) {
        engine::InputSystem* input = Input(call);
        if (!input)
            return ConsoleResult::Error("this run has no input");
        Device device = Device::Keyboard;
        if (!ReadDevice(call, 0, device))
            return call.ArgumentError();
        // Unlike in "bind", an empty name is an error here, since a press has to be of some input.
        const std::string name = ControlBindings::Canonical(device, call.Arg(1));
        if (name.empty())
            return ConsoleResult::Error("'" + call.Arg(1) + "' is no input of the " + call.Arg(0));
        // The first field is the gamepad flag, false for the keyboard. The press is handed to the
        // input system and not to the page, so whatever is waiting for one receives it.
        input->ReportPress({device == Device::Gamepad, name});
        return ConsoleResult::Ok();
    });

    console.Register("print touch", "print touch", [](ConsoleCall& call) {
        TouchControlsSettings* settings = Touch(call);
        if (!settings)
            return ConsoleResult::Error("the scene has no touch controls");
        engine::TouchLayout* layout = settings->Layout();
        // Used just when the layout is invalid, to print the reason after "invalid: ".
        std::string why;
        const bool valid = layout->Valid(&why);
        call.Print("key " + TouchControlsSettings::LayoutKey() + (layout->Editing() ? " editing" : "") +
                   (layout->FloatingStick() ? " floating" : " fixed"));
        call.Print("layout " + layout->Write());
        call.Print(valid ? std::string("valid") : "invalid: " + why);
        // Hidden controls are listed too, with " hidden" at the end, since they still have a place
        // in the layout.
        for (engine::GameObject* control : layout->Controls())
        {
            const engine::UiRect r = layout->PlaceOf(*control);
            call.Print(control->Name() + " at " + ConsoleFormat::Number(r.x) + " " + ConsoleFormat::Number(r.y) +
                       " size " + ConsoleFormat::Number(r.width) + " x " + ConsoleFormat::Number(r.height) +
                       (control->ActiveInHierarchy() ? "" : " hidden"));
        }
        return ConsoleResult::Ok();
    });

    console.Register("touch", "touch edit|done|reset", [](ConsoleCall& call) {
        std::size_t chosen = 0;
        if (!call.ReadChoice(0, {"edit", "done", "reset"}, chosen))
            return call.ArgumentError();
        TouchControlsSettings* settings = Touch(call);
        if (!settings)
            return ConsoleResult::Error("the scene has no touch controls");
        // Editing and resetting go through the settings component, while "done" ends the edit on
        // the layout itself. The numbers follow the order of the words in ReadChoice.
        if (chosen == 0)
            settings->EditTouchLayout();
        else if (chosen == 1)
            settings->Layout()->EndEdit();
        else
            settings->ResetTouchLayout();
        return ConsoleResult::Ok();
    });

    // The edits the frame and the grip make: the same rules hold.
    console.Register("touch move", "touch move CONTROL DX DY", [](ConsoleCall& call) {
        TouchControlsSettings* settings = Touch(call);
        if (!settings)
            return ConsoleResult::Error("the scene has no touch controls");
        float dx = 0.f, dy = 0.f;
        // Argument 0 is the control's name, so the numbers start at 1. Both must be readable
        // before anything moves.
        if (!call.Read(1, dx) || !call.Read(2, dy))
            return call.ArgumentError();
        // Move gives one false for an unknown control and for a blocked way, which is why the
        // message names both causes.
        if (!settings->Layout()->Move(call.Arg(0), {dx, dy}))
            return ConsoleResult::Error("'" + call.Arg(0) +
                                        "' did not move (no such control, or nothing is free that way)");
        return ConsoleResult::Ok();
    });

    console.Register("touch size", "touch size CONTROL WIDTH", [](ConsoleCall& call) {
        TouchControlsSettings* settings = Touch(call);
        if (!settings)
            return ConsoleResult::Error("the scene has no touch controls");
        float width = 0.f;
        if (!call.Read(1, width))
            return call.ArgumentError();
        // As with Move, a refusal does not tell an unknown control from a lack of room. Just the
        // width is given; the height is left to the layout.
        if (!settings->Layout()->Resize(call.Arg(0), width))
            return ConsoleResult::Error("'" + call.Arg(0) + "' kept its size (no such control, or no room)");
        return ConsoleResult::Ok();
    });

    console.Register("touch safearea", "touch safearea LEFT TOP RIGHT BOTTOM", [](ConsoleCall& call) {
        // The four numbers are read before any is applied, so a bad or missing one leaves the
        // insets as they were. The canvas takes them as left, top, right, bottom, and no touch
        // controls are needed in the scene.
        float insets[4] = {};
        for (std::size_t i = 0; i < 4; ++i)
            if (!call.Read(i, insets[i]))
                return call.ArgumentError();
        engine::Canvas::SetSafeAreaInsets(insets[0], insets[1], insets[2], insets[3]);
        return ConsoleResult::Ok();
    });

    console.Register("print controls", "print controls", [](ConsoleCall& call) {
        std::vector<IComfortHost*> hosts = Hosts(call);
        // Unlike "print comfort" there is nothing to fall back on, because the description comes
        // from the page itself.
        if (hosts.empty())
            return ConsoleResult::Error("the scene '" + call.GetEngine().ActiveScene().Name() +
                                        "' has no controls page");
        for (const std::string& line : hosts.front()->Comfort().Controls().Describe())
            call.Print(line);
        return ConsoleResult::Ok();
    });
}

} // namespace vh
