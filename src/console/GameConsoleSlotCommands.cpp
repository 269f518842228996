/*
 * Prints the slots of a named container and drags items between slots through simulated touches,
 * so a drag passes through the UI event system instead of moving items directly. Both drag
 * commands first call PrepareDrag to resolve the source slot, the event system, the drag handler
 * and the start point, then work out an end point and hand over to Drag. Drag spreads the touch
 * over several frames by returning a pending step, with a shared state object carrying the
 * progress from one step to the next.
 */
#include "console/Console.h"
#include "console/ConsoleCommands.h"
#include "console/ConsoleFormat.h"
#include "console/GameConsoleCommands.h"
#include "console/UiTouchPoint.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/NumberText.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"
#include "items/ItemHolder.h"
#include "items/SavableItem.h"
#include "items/ui/GUIController.h"
#include "items/ui/ItemContainer.h"
#include "items/ui/ItemDragHandler.h"
#include "items/ui/Slot.h"

#include <memory>

namespace vh
{
namespace
{

// Passed with both the press and the release of the split key, so that the two name the same
// source.
const std::string kSource = "console";
// Moves of the finger between down and up: enough to pass the drag threshold and to be seen on the way.
constexpr int kDragSteps = 3;

// The match is exact, case included, and the first container found wins when two share a name.
// Null when none matches.
ItemContainer* FindContainer(engine::Engine& engine, const std::string& name)
{
    for (ItemContainer* c : engine.ActiveScene().FindObjectsOfType<ItemContainer>(true))
        if (c->ContainerName() == name)
            return c;
    return nullptr;
}

// The container named by argument `index` and its slot named by argument `index + 1`.
ConsoleResult FindSlot(ConsoleCall& call, std::size_t index, Slot*& slot, std::string& label)
{
    const std::string& name = call.Arg(index);
    ItemContainer* container = FindContainer(call.GetEngine(), name);
    if (!container)
        return ConsoleResult::Error("no collection named '" + name + "'");
    int i = 0;
    if (!call.Read(index + 1, i))
        return call.ArgumentError();
    // The index has to fit both lists, since holders and slots are fetched separately. With 8
    // holders, index 8 is refused with "has no slot 8 (0 to 7)". `slot` and `label` are written
    // only on success.
    const int count = static_cast<int>(container->ItemHolders().size());
    std::vector<Slot*> slots = container->Slots();
    if (i < 0 || i >= count || i >= static_cast<int>(slots.size()))
        return ConsoleResult::Error(
            name + " has no slot " + engine::NumberText::Whole(i) +
            (count > 0 ? " (0 to " + engine::NumberText::Whole(count - 1) + ")" : " (it has none)"));
    slot = slots[static_cast<std::size_t>(i)];
    label = "slot " + engine::NumberText::Whole(i) + " of " + name;
    return ConsoleResult::Ok();
}

} // namespace

// A null item stands for an empty slot, as in `2 empty`. Otherwise the line holds index, quoted
// name and stack size, followed by whichever of the four properties the item has, for example `2
// "Bow" 1 ammo 5`.
std::string GameConsoleCommands::SlotLine(int index, const SavableItem* item)
{
    std::string line = engine::NumberText::Whole(index);
    if (!item)
        return line + " empty";
    line += " \"" + item->Name() + "\" " + engine::NumberText::Whole(item->CurrentInStack());
    // A null value means the item lacks the property and nothing is added. The member read must
    // fit the property: a float for durability and container amount, an int for ammo, a bool for
    // the magazine.
    if (const ItemProperty::Value* v = item->GetPropertyValue("Durability"))
        line += " durability " + ConsoleFormat::Number(v->m_Float.Current());
    if (const ItemProperty::Value* v = item->GetPropertyValue("Ammo"))
        line += " ammo " + engine::NumberText::Whole(v->m_Int.Current());
    if (const ItemProperty::Value* v = item->GetPropertyValue("Has Ammo Mag"))
        line += std::string(" magazine ") + (v->m_Bool ? "true" : "false");
    if (const ItemProperty::Value* v = item->GetPropertyValue("Container Amount"))
        line += " container amount " + ConsoleFormat::Number(v->m_Float.Current());
    return line;
}

namespace
{

// What both kinds of drag need before the finger goes down.
ConsoleResult PrepareDrag(ConsoleCall& call, Slot*& from, std::string& fromLabel, engine::EventSystem*& events,
                          ItemDragHandler*& handler, engine::Vector2& start)
{
    // Each check returns before the pointer it tested is used, so `from`, `events` and `handler`
    // are non-null once Ok comes back. Only arguments 0 and 1 are read here; a target slot is left
    // to the caller.
    if (ConsoleResult r = FindSlot(call, 0, from, fromLabel); r.GetKind() == ConsoleResult::Kind::Error)
        return r;
    events = UiTouchPoint::EventSystemOf(call.GetEngine());
    if (!events)
        return ConsoleResult::Error("the scene has no UI event system");
    handler = call.GetEngine().ActiveScene().Singleton<ItemDragHandler>();
    const GUIController* gui = call.GetEngine().ActiveScene().Singleton<GUIController>();
    if (!handler || !handler->IsActiveAndEnabled() || !gui)
        return ConsoleResult::Error("the scene has no item drag and drop");
    if (gui->IsInventoryClosed())
        return ConsoleResult::Error("the inventory is closed; items are dragged only while it is open");
    if (!from->HasItem())
        return ConsoleResult::Error(fromLabel + " is empty");
    std::string error;
    // Fails with the reason in `error` when the slot is off the screen or something unrelated
    // covers it.
    if (!UiTouchPoint::Find(*events, from->GetGameObject(), fromLabel, start, error))
        return ConsoleResult::Error(error);
    return ConsoleResult::Ok();
}

// The finger goes down on `start` (after a frame with the split key held, when asked), moves to `end` over a
// few frames and lifts there; the command ends a frame after the lift, with the split key up again.
ConsoleResult Drag(ConsoleCall& call, engine::EventSystem& events, ItemDragHandler& handler,
                   const engine::Vector2& start, const engine::Vector2& end, int splitKey)
{
    engine::InputSystem* input = call.GetEngine().GetSystem<engine::InputSystem>();
    // A key code of 0 asks for a plain drag.
    const bool split = splitKey != 0 && input;
    if (split)
        input->SetKey(static_cast<engine::KeyCode>(splitKey), true, kSource);
    // Held through a shared pointer so that every copy of the step function advances the same
    // counter. The event system and the handler are kept as Refs and tested again in later steps,
    // because they may go away between frames.
    struct State
    {
        engine::Ref<engine::EventSystem> events;
        engine::Ref<ItemDragHandler> handler;
        engine::Vector2 start, end;
        // The step to run next: -1 waits with the split key held, 0 puts the finger down, 1 to 3
        // move it, 4 lifts it and 5 reports success.
        int step = -1;
        int splitKey = 0;
    };
    auto state = std::make_shared<State>(State{&events, &handler, start, end, split ? -1 : 0, split ? splitKey : 0});
    // Does nothing for a plain drag. The step calls it at the lift and on both error exits, or the
    // key would stay held after the command.
    auto releaseKey = [state](ConsoleCall& c) {
        if (engine::InputSystem* in = c.GetEngine().GetSystem<engine::InputSystem>(); in && state->splitKey)
            in->SetKey(static_cast<engine::KeyCode>(state->splitKey), false, kSource);
    };
    auto step = [state, releaseKey](ConsoleCall& c) -> ConsoleResult {
        engine::EventSystem* e = state->events.Get();
        if (!e)
        {
            releaseKey(c);
            return ConsoleResult::Error("the UI event system went away during the drag");
        }
        // Advanced before the work, so each call runs exactly one stage.
        const int s = state->step++;
        if (s < 0)
            return ConsoleResult::Continue(); // the frame that sees the split key held
        if (s == 0)
            e->SimulatePointerDown(state->start);
        else if (s <= kDragSteps)
        {
            // A drag from x = 0 to x = 300 passes 100 and 200 and lands on 300 at s = 3, where the
            // factor is exactly 1.
            e->SimulatePointerMove(state->start + (state->end - state->start) * (static_cast<float>(s) / kDragSteps));
            // The handler must report a drag by the last move. If not, the finger is lifted and
            // the key released here, so that a failed command leaves neither down.
            if (s == kDragSteps && !(state->handler && state->handler->IsDragging()))
            {
                e->SimulatePointerUp(state->end);
                releaseKey(c);
                return ConsoleResult::Error("the drag did not start");
            }
        }
        else if (s == kDragSteps + 1)
        {
            // Continue follows rather than Ok, which gives the game one more frame after the lift
            // before the next script line runs.
            e->SimulatePointerUp(state->end);
            releaseKey(c);
        }
        else
            return ConsoleResult::Ok();
        return ConsoleResult::Continue();
    };
    // With a split, the key has only just been pressed, so even the touch down is left to the
    // pending steps.
    if (!split)
    {
        // Down at once, then the moves over the next frames.
        ConsoleResult first = step(call);
        if (first.GetKind() == ConsoleResult::Kind::Error)
            return first;
    }
    return ConsoleResult::Pending(step);
}

} // namespace

void GameConsoleCommands::RegisterSlots(Console& console)
{
    console.Register("print collection", "print collection NAME", [](ConsoleCall& call) {
        ItemContainer* container = FindContainer(call.GetEngine(), call.Arg(0));
        if (!container)
            return ConsoleResult::Error("no collection named '" + call.Arg(0) + "'");
        int index = 0;
        // A missing holder prints as empty but still counts, which keeps the printed indexes equal
        // to those the drag commands take.
        for (const std::shared_ptr<ItemHolder>& holder : container->ItemHolders())
            call.Print(SlotLine(index++, holder ? holder->CurrentItem().get() : nullptr));
        return ConsoleResult::Ok();
    });
    console.Register("drag", "drag FROM_CONTAINER INDEX TO_CONTAINER INDEX [split]", [](ConsoleCall& call) {
        // Receives the position in a list of one choice, so its value is not needed; the presence
        // of the fifth argument is what asks for a split.
        std::size_t split = 0;
        if (call.Has(4) && !call.ReadChoice(4, {"split"}, split))
            return call.ArgumentError();
        Slot* from = nullptr;
        Slot* to = nullptr;
        std::string fromLabel, toLabel;
        engine::EventSystem* events = nullptr;
        ItemDragHandler* handler = nullptr;
        engine::Vector2 start(0.f), end(0.f);
        if (ConsoleResult r = PrepareDrag(call, from, fromLabel, events, handler, start);
            r.GetKind() == ConsoleResult::Kind::Error)
            return r;
        if (ConsoleResult r = FindSlot(call, 2, to, toLabel); r.GetKind() == ConsoleResult::Kind::Error)
            return r;
        // Compares the slots found rather than the arguments typed.
        if (from == to)
            return ConsoleResult::Error("a slot cannot be dragged onto itself");
        std::string error;
        if (!UiTouchPoint::Find(*events, to->GetGameObject(), toLabel, end, error))
            return ConsoleResult::Error(error);
        return Drag(call, *events, *handler, start, end, call.Has(4) ? handler->m_SplitKey : 0);
    });
    console.Register("dragout", "dragout CONTAINER INDEX", [](ConsoleCall& call) {
        Slot* from = nullptr;
        std::string fromLabel;
        engine::EventSystem* events = nullptr;
        ItemDragHandler* handler = nullptr;
        engine::Vector2 start(0.f), end(0.f);
        if (ConsoleResult r = PrepareDrag(call, from, fromLabel, events, handler, start);
            r.GetKind() == ConsoleResult::Kind::Error)
            return r;
        // Searches the parents too, because the touch may hit a child object of a slot.
        const auto overSlot = [](const engine::GameObject& hit) { return hit.GetComponentInParent<Slot>() != nullptr; };
        // Prefers a point over no UI at all and otherwise settles for one over UI that is not a
        // slot.
        if (!UiTouchPoint::FindFree(*events, overSlot, end))
            return ConsoleResult::Error("there is no place on the screen outside every slot");
        return Drag(call, *events, *handler, start, end, 0);
    });
}

} // namespace vh
