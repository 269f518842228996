/*
 * Console commands that drive the item inspector and report what it shows. "inspect" and
 * "inspector" go the way a player's finger would: they find a touch point on the slot or button,
 * press there, lift on a later frame, and only then compare the inspector's state with what the
 * tap should have caused. "print inspector" reads the widgets themselves, and "eat" calls the
 * quick-use handler directly. Because a tap spans frames, whatever is needed after it is held by
 * weak reference, copied, or looked up again.
 */
#include "items/inspector/InspectorConsoleCommands.h"

#include "console/Console.h"
#include "console/ConsoleCall.h"
#include "console/ConsoleFormat.h"
#include "console/UiTouchPoint.h"
#include "core/GameController.h"
#include "core/PlayerEventHandler.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/NumberText.h"
#include "engine/core/Scene.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "items/SavableItem.h"
#include "items/inspector/ItemInspector.h"
#include "items/ui/ItemContainer.h"
#include "items/ui/Slot.h"

#include <memory>

namespace vh
{
namespace
{

const std::string kNoInspector = "the scene has no item inspector";

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

ItemInspector* FindInspector(ConsoleCall& call) { return call.GetEngine().ActiveScene().Singleton<ItemInspector>(); }

// An unwired label reads as empty text, so callers need no null check.
std::string TextOf(const engine::Ref<engine::Text>& text) { return text ? text->PlainText() : std::string(); }

// Where the slot sits: "slot 3 of Inventory".
std::string SlotLabel(const Slot& slot)
{
    const ItemContainer* container = slot.Parent();
    if (!container)
        return "a slot of no collection";
    // The number is the position in Slots(), the same one "inspect" takes as INDEX, so a printed
    // label can be typed back as a command.
    const std::vector<Slot*> slots = container->Slots();
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (slots[i] == &slot)
            return "slot " + engine::NumberText::Whole(static_cast<int>(i)) + " of " + container->ContainerName();
    return "a slot of " + container->ContainerName();
}

// What the item now is, after an action: its count, and its drink when it has one.
std::string ItemState(const SavableItem& item)
{
    std::string line = Quoted(item.Name()) + " " + engine::NumberText::Whole(item.CurrentInStack());
    // Both properties are optional, and a missing one simply adds nothing. An item named Rifle
    // with one in the stack and 12 rounds gives: "Rifle" 1 ammo 12.
    if (const ItemProperty::Value* amount = item.GetPropertyValue("Container Amount"))
        line += " container amount " + ConsoleFormat::Number(amount->m_Float.Current());
    if (const ItemProperty::Value* ammo = item.GetPropertyValue("Ammo"))
        line += " ammo " + engine::NumberText::Whole(ammo->m_Int.Current());
    return line;
}

// A closed inspector prints just its "open" and "slot" lines, since the widgets may still hold the
// texts of the last item shown.
void PrintInspector(ConsoleCall& call, const ItemInspector& inspector)
{
    const bool open = inspector.IsOpen();
    call.Print("open " + ConsoleFormat::Bool(open));
    const Slot* slot = inspector.InspectedSlot.Get();
    call.Print("slot " + (open && slot ? SlotLabel(*slot) : std::string("none")));
    if (!open)
        return;
    call.Print("name " + Quoted(TextOf(inspector.m_ItemName)));
    call.Print("main " + Quoted(TextOf(inspector.m_MainDescription)));
    call.Print("secondary " + Quoted(TextOf(inspector.m_SecondaryDescription)));
    call.Print("third " + Quoted(TextOf(inspector.m_ThirdDescription)));
    std::string bar = "none";
    // Picks the first image that has a fill method, the same choice FillOf makes in
    // ItemInspector.cpp, so the number printed is the one ShowInfo set. A hidden bar, or one
    // without such an image, prints "none".
    if (const engine::GameObject* object = inspector.m_DurabilityBar.Get(); object && object->ActiveSelf())
        for (const engine::Image* image : object->GetComponentsInChildren<engine::Image>(true))
            if (image->m_FillMethod != engine::FillMethod::None)
            {
                bar = ConsoleFormat::Number(image->FillAmount());
                break;
            }
    call.Print("durability " + bar);
    call.Print("magazine " + Quoted(TextOf(inspector.m_Magazine)));
    std::string buttons = "buttons";
    for (const std::string& action : inspector.VisibleButtons())
    {
        // The label is what the player reads on the button, which follows the language setting for
        // some of them. A button without text is listed by its action word alone.
        std::string label;
        if (const engine::GameObject* button = inspector.Button(action))
            if (const engine::Text* text = button->GetComponentInChildren<engine::Text>())
                label = text->PlainText();
        buttons += " " + action + (label.empty() ? std::string() : " " + Quoted(label));
    }
    call.Print(buttons);
}

// The name must match exactly, and the first match wins when two containers share one.
ItemContainer* FindContainer(engine::Engine& engine, const std::string& name)
{
    for (ItemContainer* c : engine.ActiveScene().FindObjectsOfType<ItemContainer>(true))
        if (c->ContainerName() == name)
            return c;
    return nullptr;
}

// A finger down on `at` now and up there on the next frame; `after` reports on the frame after the lift.
ConsoleResult Tap(engine::EventSystem& events, const engine::Vector2& at,
                  std::function<ConsoleResult(ConsoleCall&)> after)
{
    // Lives on the heap behind a shared pointer because the pending callback runs more than once
    // and must find the step count it left. The event system is kept as a Ref since the scene may
    // lose it between frames.
    struct State
    {
        engine::Ref<engine::EventSystem> events;
        engine::Vector2 at;
        int step = 0;
    };
    auto state = std::make_shared<State>(State{&events, at, 0});
    events.SimulatePointerDown(at);
    return ConsoleResult::Pending([state, after = std::move(after)](ConsoleCall& c) -> ConsoleResult {
        engine::EventSystem* e = state->events.Get();
        if (!e)
            return ConsoleResult::Error("the UI event system went away during the tap");
        // The test reads the old value and then counts up: the first call sees 0, lifts the finger
        // and asks to be called again, and the second sees 1 and goes on to the report. Lifting
        // and reporting in one call would leave the inspector's handlers and routines no frame to
        // run in.
        if (state->step++ == 0)
        {
            e->SimulatePointerUp(state->at);
            return ConsoleResult::Continue();
        }
        return after(c);
    });
}

// Taps a slot rather than calling ItemInspector::Inspect, so the command passes through the same
// selection and open-inventory checks as a real touch. Arguments and scene objects are all checked
// before the finger goes down, so a bad command leaves the UI untouched.
ConsoleResult Inspect(ConsoleCall& call)
{
    ItemContainer* container = FindContainer(call.GetEngine(), call.Arg(0));
    if (!container)
        return ConsoleResult::Error("no collection named '" + call.Arg(0) + "'");
    int index = 0;
    if (!call.Read(1, index))
        return call.ArgumentError();
    const std::vector<Slot*> slots = container->Slots();
    // A usable index needs both a slot and an item holder, so the shorter list sets the limit.
    // With 24 slots and 20 holders, 0 to 19 are accepted and 20 is an error.
    const int count = std::min(static_cast<int>(slots.size()), static_cast<int>(container->ItemHolders().size()));
    if (index < 0 || index >= count)
        return ConsoleResult::Error(
            call.Arg(0) + " has no slot " + engine::NumberText::Whole(index) +
            (count > 0 ? " (0 to " + engine::NumberText::Whole(count - 1) + ")" : " (it has none)"));
    ItemInspector* inspector = FindInspector(call);
    if (!inspector)
        return ConsoleResult::Error(kNoInspector);
    engine::EventSystem* events = UiTouchPoint::EventSystemOf(call.GetEngine());
    if (!events)
        return ConsoleResult::Error("the scene has no UI event system");
    Slot* slot = slots[static_cast<std::size_t>(index)];
    const std::string label = "slot " + engine::NumberText::Whole(index) + " of " + call.Arg(0);
    engine::Vector2 at(0.f);
    std::string error;
    if (!UiTouchPoint::Find(*events, slot->GetGameObject(), label, at, error))
        return ConsoleResult::Error(error);
    // A Ref rather than the raw pointer, because the slot may be destroyed in the frames before
    // the report, and the report has to notice that.
    engine::Ref<Slot> tapped = slot;
    return Tap(*events, at, [tapped, label](ConsoleCall& c) {
        // Looked up afresh, as the inspector found before the tap may be gone by now.
        ItemInspector* i = FindInspector(c);
        if (!i)
            return ConsoleResult::Error(kNoInspector);
        if (!tapped)
            return ConsoleResult::Error(label + " went away during the tap");
        // An open window is not proof enough: it may still show another slot from before, so the
        // inspected slot must be the tapped one.
        if (i->IsOpen() && i->InspectedSlot.Get() == tapped.Get())
        {
            c.Print("inspecting " + label + ": " + Quoted(tapped->CurrentItem()->Name()));
            return ConsoleResult::Ok();
        }
        // On_Slot_PointerUp does not open the window for an empty slot, so that reason is ruled
        // out first.
        if (!tapped->HasItem())
            return ConsoleResult::Error("not inspecting: " + label + " is empty");
        return ConsoleResult::Error("not inspecting: the inventory is closed (open it first)");
    });
}

// Taps one of the inspector's buttons. `action` must be a word that ItemInspector::Button knows;
// any other comes back as a missing button.
ConsoleResult PressButton(ConsoleCall& call, const std::string& action)
{
    ItemInspector* inspector = FindInspector(call);
    if (!inspector)
        return ConsoleResult::Error(kNoInspector);
    if (!inspector->IsOpen())
        return ConsoleResult::Error("the inspector is closed (inspect a slot first)");
    engine::GameObject* button = inspector->Button(action);
    if (!button)
        return ConsoleResult::Error("the inspector has no " + action + " button");
    // ShowInfo hides the buttons that do not apply to the item, such as "split" for a stack of
    // one, so a hidden button is reported here instead of being tapped in vain.
    if (!button->ActiveInHierarchy())
        return ConsoleResult::Error("the " + action + " button is hidden for " +
                                    Quoted(inspector->InspectedItem() ? inspector->InspectedItem()->Name() : ""));
    engine::EventSystem* events = UiTouchPoint::EventSystemOf(call.GetEngine());
    if (!events)
        return ConsoleResult::Error("the scene has no UI event system");
    engine::Vector2 at(0.f);
    std::string error;
    if (!UiTouchPoint::Find(*events, *button, "the " + action + " button", at, error))
        return ConsoleResult::Error(error);
    // Taken before the tap so that the report can tell a press from a miss. The count is compared
    // before LastRefusal is read, because the refusal text by itself does not show which press
    // left it.
    const int before = inspector->PressCount();
    return Tap(*events, at, [action, before](ConsoleCall& c) {
        ItemInspector* i = FindInspector(c);
        if (!i)
            return ConsoleResult::Error(kNoInspector);
        if (i->PressCount() == before)
            return ConsoleResult::Error("the tap did not reach the " + action + " button");
        if (!i->LastRefusal().empty())
            return ConsoleResult::Error("refused: " + i->LastRefusal());
        c.Print("pressed " + action);
        return ConsoleResult::Ok();
    });
}

} // namespace

void RegisterInspectorCommands(Console& console)
{
    console.Register("inspect", "inspect CONTAINER INDEX", Inspect);
    console.Register("print inspector", "print inspector", [](ConsoleCall& call) {
        ItemInspector* inspector = FindInspector(call);
        if (!inspector)
            return ConsoleResult::Error(kNoInspector);
        PrintInspector(call, *inspector);
        return ConsoleResult::Ok();
    });
    console.Register("inspector", "inspector consume|dismantle|split|drop|unload", [](ConsoleCall& call) {
        std::size_t chosen = 0;
        // Must list the same words in the same order as the ReadChoice call below, since `chosen`
        // is an index into both: "split" gives 2, and kActions[2] is "split". The words must also
        // be known to ItemInspector::Button.
        static constexpr const char* kActions[] = {"consume", "dismantle", "split", "drop", "unload"};
        if (!call.ReadChoice(0, {"consume", "dismantle", "split", "drop", "unload"}, chosen))
            return call.ArgumentError();
        return PressButton(call, kActions[chosen]);
    });
    // Runs the method that the quick-use button triggers in ItemInspector::Update, without a tap,
    // so it does not ask for an open inspector window.
    console.Register("eat", "eat", [](ConsoleCall& call) {
        ItemInspector* inspector = FindInspector(call);
        if (!inspector)
            return ConsoleResult::Error(kNoInspector);
        GameController* game = call.GetEngine().ActiveScene().Singleton<GameController>();
        PlayerEventHandler* player = game ? game->LocalPlayer() : nullptr;
        // This shared pointer keeps the item alive through the call, so its name and count can
        // still be printed if the player no longer holds it afterwards.
        const std::shared_ptr<SavableItem> held = player ? player->EquippedItem.Get() : nullptr;
        if (!inspector->On_ConsumeClickedEat())
            return ConsoleResult::Error("refused: " + inspector->LastRefusal());
        const std::shared_ptr<SavableItem> now = player ? player->EquippedItem.Get() : nullptr;
        // The same object still in hand means something of it is left, and its new state is
        // printed. An empty hand or a different item is reported as the last one used.
        if (held && now == held)
            call.Print("consumed " + ItemState(*held));
        else
            call.Print("consumed the last " + Quoted(held ? held->Name() : std::string()));
        return ConsoleResult::Ok();
    });
}

} // namespace vh
