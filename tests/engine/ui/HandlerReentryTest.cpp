// UI handlers do what a player's press leads to: close the window the event system sits in, rebuild the
// tree, load the next scene. The event system is in the middle of sending when they do.
#include "UiTestWorld.h"

#include <functional>
#include <gtest/gtest.h>

using namespace vh::engine;
using vh::test::UiTestWorld;

namespace
{

using Journal = std::vector<std::string>;

// Notes every pointer event and, on the first event named `when`, does `act` once.
class ActingHandler : public Component,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IPointerClickHandler,
                      public IBeginDragHandler,
                      public IDragHandler,
                      public IEndDragHandler
{
public:
    std::string when;
    std::function<void()> act;
    Journal* journal = nullptr;

    void OnPointerDown(PointerEventData&) override { Handle("down"); }
    void OnPointerUp(PointerEventData&) override { Handle("up"); }
    void OnPointerClick(PointerEventData&) override { Handle("click"); }
    void OnBeginDrag(PointerEventData&) override { Handle("begin"); }
    void OnDrag(PointerEventData&) override { Handle("drag"); }
    void OnEndDrag(PointerEventData&) override { Handle("end"); }

private:
    // The event is noted before the action runs, so the journal shows it even when the action
    // destroys this component. Nothing after the call touches a member, because the object may be
    // gone by then.
    void Handle(const std::string& event)
    {
        if (journal)
            journal->push_back(event);
        if (event == when && act)
        {
            // The action is moved to a local and the member cleared before the call. Otherwise a
            // nested event could start it a second time, or destroying the handler would destroy
            // the function while it runs.
            std::function<void()> once = std::move(act);
            act = nullptr;
            once();
        }
    }
};

// One gesture from (50, 50), through each of the event system's ways in.
enum class Way
{
    Script,
    Mouse,
    Touch,
    VanishingFinger,
};

// Takes a whole gesture through the chosen way in, whatever the handler does along the way. Input
// state is set and stepped frame by frame, so the rest of the gesture also reaches an event system
// that has been switched off or replaced.
void Gesture(UiTestWorld& world, Way way, bool drag)
{
    const Vector2 from{50, 50};
    // For a click both ends are the same point, so the moves in between cover no distance and the
    // release stays a click.
    const Vector2 to = drag ? Vector2{300, 50} : from;
    InputSystem& input = world.Input();
    switch (way)
    {
    case Way::Script:
        if (drag)
            world.eventSystem->SimulateDrag(from, to);
        else
            world.eventSystem->SimulateClick(from);
        break;
    case Way::Mouse:
        input.SetPointer(from);
        input.SetKey(KeyCode::Mouse0, true);
        world.Step();
        // The drag passes through (175, 50) on its way to (300, 50): two separate moves, both
        // outside the 100-wide target.
        input.SetPointer((from + to) * 0.5f);
        world.Step();
        input.SetPointer(to);
        world.Step();
        input.SetKey(KeyCode::Mouse0, false);
        world.Step();
        break;
    case Way::Touch:
    case Way::VanishingFinger:
        input.SetTouches({Touch{1, from, {0, 0}, TouchPhase::Began}});
        world.Step();
        input.SetTouches({Touch{1, (from + to) * 0.5f, (to - from) * 0.5f, TouchPhase::Moved}});
        world.Step();
        // The two touch ways differ only in their last frame: one reports Ended, the other an
        // empty list of touches.
        if (way == Way::Touch)
            input.SetTouches({Touch{1, to, (to - from) * 0.5f, TouchPhase::Ended}});
        else
            input.SetTouches({});
        world.Step();
        break;
    }
    // One more frame, so that an effect put off to the next step has happened before the caller
    // checks.
    world.Step();
}

const char* NameOf(Way way)
{
    switch (way)
    {
    case Way::Script:
        return "script";
    case Way::Mouse:
        return "mouse";
    case Way::Touch:
        return "touch";
    default:
        return "vanishing finger";
    }
}

// Pairs an event with the kind of gesture that sends it: a click sends no begin, and a drag ends
// without a click.
struct Moment
{
    const char* event;
    bool drag;
};
constexpr Moment kMoments[] = {{"down", false}, {"up", false},  {"click", false},
                               {"begin", true}, {"drag", true}, {"end", true}};
constexpr Way kWays[] = {Way::Script, Way::Mouse, Way::Touch, Way::VanishingFinger};

bool Reaches(Way way, const Moment& moment)
{
    // A finger that vanishes is lifted without a click.
    return way != Way::VanishingFinger || std::string(moment.event) != "click";
}

// The box covers (50, 50), the point where Gesture starts and where the later clicks land.
ActingHandler* Target(UiTestWorld& world, GameObject* parent, Journal& journal)
{
    auto* handler = world.Box("Target", 0, 0, 100, 100, parent)->AddComponent<ActingHandler>();
    handler->journal = &journal;
    return handler;
}

// Runs 4 ways × 6 moments, less the one that cannot happen: 23 cases, each in a new world.
TEST(HandlerReentry, AHandlerMayDeactivateTheEventSystem)
{
    for (Way way : kWays)
        for (const Moment& moment : kMoments)
        {
            if (!Reaches(way, moment))
                continue;
            SCOPED_TRACE(std::string(NameOf(way)) + ", on " + moment.event);
            UiTestWorld world;
            Journal journal;
            ActingHandler* target = Target(world, nullptr, journal);
            GameObject& system = world.eventSystem->GetGameObject();
            target->when = moment.event;
            bool acted = false;
            target->act = [&] {
                system.SetActive(false);
                acted = true;
            };
            Gesture(world, way, moment.drag);
            // Without this a gesture that missed the event would let the checks below pass for the
            // wrong reason.
            ASSERT_TRUE(acted);
            // All three ids are asked about whichever way was used: the script pointer, the left
            // mouse button and the finger with id 1 from Gesture.
            EXPECT_EQ(world.eventSystem->GetPointerData(EventSystem::kScriptPointerId), nullptr);
            EXPECT_EQ(world.eventSystem->GetPointerData(EventSystem::kMouseLeftId), nullptr);
            EXPECT_EQ(world.eventSystem->GetPointerData(1), nullptr) << "the lifted pointers are forgotten";

            journal.clear();
            // The handler's action has already been used up, so this gesture cannot switch
            // anything; it only shows that nothing is sent.
            Gesture(world, way, moment.drag);
            EXPECT_EQ(journal, Journal{}) << "a disabled event system sends nothing";

            system.SetActive(true);
            world.Step();
            journal.clear();
            // A complete click also shows that no press or drag from before the switch-off is left
            // over to swallow it.
            world.eventSystem->SimulateClick({50, 50});
            EXPECT_EQ(journal, (Journal{"down", "up", "click"})) << "it works again once active";
        }
}

// After the handler has reparented and destroyed its own object in the middle of an event, the
// test leaves open which further events the old object gets. It asks that the chosen event arrived
// and that the tree works afterwards.
TEST(HandlerReentry, AHandlerMayChangeTheTree)
{
    for (Way way : kWays)
        for (const Moment& moment : kMoments)
        {
            if (!Reaches(way, moment))
                continue;
            SCOPED_TRACE(std::string(NameOf(way)) + ", on " + moment.event);
            UiTestWorld world;
            Journal journal;
            GameObject* window = world.Box("Window", 0, 0, 400, 400);
            ActingHandler* target = Target(world, window, journal);
            GameObject* elsewhere = world.Box("Elsewhere", 500, 0, 100, 100);
            Journal replacementJournal;
            target->when = moment.event;
            target->act = [&] {
                // The window closes, its button goes and another takes its place somewhere else.
                target->GetTransform().SetParent(&elsewhere->GetTransform());
                // The target has just been moved out of the window, so closing the window no
                // longer deactivates it and Destroy meets an object that is still active.
                window->SetActive(false);
                world.GetEngine().Destroy(&target->GetGameObject());
                Target(world, nullptr, replacementJournal);
            };
            Gesture(world, way, moment.drag);
            EXPECT_TRUE(std::find(journal.begin(), journal.end(), moment.event) != journal.end());

            // The replacement lies under the starting point too and may have caught the rest of
            // the gesture; only the new click is to be compared.
            replacementJournal.clear();
            world.eventSystem->SimulateClick({50, 50});
            EXPECT_EQ(replacementJournal, (Journal{"down", "up", "click"}));
        }
}

TEST(HandlerReentry, AHandlerMayLoadAScene)
{
    for (Way way : kWays)
        for (const Moment& moment : kMoments)
        {
            if (!Reaches(way, moment))
                continue;
            SCOPED_TRACE(std::string(NameOf(way)) + ", on " + moment.event);
            UiTestWorld world;
            Journal journal;
            Journal nextJournal;
            // The builder replaces the canvas and event system pointers held by the world, which
            // otherwise still point into the scene being left. They are set before Target is
            // called, so that the new box belongs to the new canvas.
            world.GetEngine().Scenes().RegisterScene("Next", [&](Scene&) {
                world.canvasObject = world.Create("Canvas");
                world.canvas = world.canvasObject->AddComponent<Canvas>();
                world.eventSystem = world.Create("EventSystem")->AddComponent<EventSystem>();
                Target(world, nullptr, nextJournal);
                return true;
            });
            ActingHandler* target = Target(world, nullptr, journal);
            target->when = moment.event;
            target->act = [&] { world.GetEngine().Scenes().LoadScene("Next"); };
            Gesture(world, way, moment.drag);
            // Stops the test if the load has not happened, since the click below is meant for the
            // next scene's event system and journal.
            ASSERT_EQ(world.GetScene().Name(), "Next");

            nextJournal.clear();
            world.eventSystem->SimulateClick({50, 50});
            EXPECT_EQ(nextJournal, (Journal{"down", "up", "click"}));
        }
}

} // namespace
