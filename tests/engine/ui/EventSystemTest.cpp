/*
 * Checks which object the event system finds under a pointer and which events it sends as that
 * pointer moves, presses, drags and scrolls. Each test builds a small world of boxes given by
 * position and size, then drives it in one of two ways: the Simulate calls take effect at once,
 * while pointer, key and touch state set on the input is only acted on by the next Step.
 * EventRecorder components append to one shared Journal, so a single comparison covers both which
 * events were sent and their order across objects.
 */
#include "UiTestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"

#include <gtest/gtest.h>

using namespace vh::engine;
using vh::test::EventRecorder;
using vh::test::UiTestWorld;

namespace
{

using Journal = std::vector<std::string>;

TEST(HitTesting, LaterSiblingsAndHigherCanvasesAreOnTop)
{
    UiTestWorld world;
    GameObject* back = world.Box("Back", 0, 0, 200, 200);
    GameObject* front = world.Box("Front", 50, 50, 100, 100);
    GameObject* child = world.Box("Child", 0, 0, 20, 20, back);
    // The point lies in both Back and Front, and the later sibling wins. Child ends at 20, so it
    // plays no part until the next check.
    EXPECT_EQ(world.eventSystem->Raycast({60, 60}), front);
    EXPECT_EQ(world.eventSystem->Raycast({10, 10}), child) << "children are above their parent";
    EXPECT_EQ(world.eventSystem->Raycast({190, 190}), back);
    EXPECT_EQ(world.eventSystem->Raycast({300, 300}), nullptr);
    EXPECT_EQ(world.eventSystem->RaycastAll({60, 60}), (std::vector<GameObject*>{front, back}));

    GameObject* overlayObject = world.Create("Overlay");
    auto* overlay = overlayObject->AddComponent<Canvas>();
    GameObject* popup = world.Box("Popup", 0, 0, 100, 100, overlayObject);
    // The two sort orders lie on either side of the first canvas's, and the change counts at the
    // next raycast without a Step.
    overlay->m_SortOrder = -1;
    EXPECT_EQ(world.eventSystem->Raycast({60, 60}), front) << "a lower canvas is below";
    overlay->m_SortOrder = 1;
    EXPECT_EQ(world.eventSystem->Raycast({60, 60}), popup);
    popup->SetActive(false);
    EXPECT_EQ(world.eventSystem->Raycast({60, 60}), front);
}

TEST(HitTesting, PointerPassesThroughNonTargetsAndOpenGroups)
{
    UiTestWorld world;
    GameObject* back = world.Box("Back", 0, 0, 200, 200);
    // The last argument makes the box no raycast target. It covers Back completely and comes
    // later, so it would win if it were one.
    GameObject* label = world.Box("Label", 0, 0, 200, 200, nullptr, false);
    EXPECT_EQ(world.eventSystem->Raycast({10, 10}), back);
    GameObject* picture = world.Box("DragPicture", 0, 0, 200, 200);
    picture->AddComponent<CanvasGroup>()->m_BlocksRaycasts = false;
    EXPECT_EQ(world.eventSystem->Raycast({10, 10}), back);
    picture->GetComponent<CanvasGroup>()->m_BlocksRaycasts = true;
    EXPECT_EQ(world.eventSystem->Raycast({10, 10}), picture);
    // The picture is above the label and has to get out of the way first. Disabling its Image is
    // enough, though the object itself stays active.
    picture->GetComponent<Image>()->SetEnabled(false);
    label->GetComponent<Image>()->SetRaycastTarget(true);
    EXPECT_EQ(world.eventSystem->Raycast({10, 10}), label);
}

TEST(HitTesting, ScrolledContentIsHitOnlyInsideTheView)
{
    UiTestWorld world;
    GameObject* view = world.Box("View", 0, 0, 100, 100);
    auto* scroll = view->AddComponent<ScrollRect>();
    GameObject* content = world.Box("Content", 0, 0, 100, 300, view);
    scroll->m_Content = content->GetComponent<RectTransform>();
    GameObject* below = world.Box("Below", 0, 150, 100, 50, content);
    EXPECT_EQ(world.eventSystem->Raycast({50, 160}), nullptr) << "clipped away";
    // Below starts at 150 in the content, past the 100-high view. Scrolled by 100 it covers 50 to
    // 100, and the same object can be hit at y = 60.
    scroll->SetScrollPosition({0, 100});
    EXPECT_EQ(world.eventSystem->Raycast({50, 60}), below);
}

// The button covers x 100 to 300 and y 100 to 160, so (150, 120) is on it in every test. The
// fixture's own listener counts the clicks.
class ButtonTest : public ::testing::Test
{
protected:
    ButtonTest()
    {
        GameObject* go = world.Box("Play", 100, 100, 200, 60);
        button = go->AddComponent<Button>();
        button->AddClickListener([this] { ++clicks; });
    }
    UiTestWorld world;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(ButtonTest, ClickThroughTheInputKit)
{
    world.Input().SetPointer({150, 120});
    world.Input().SetKey(KeyCode::Mouse0, true);
    // The key state alone sends nothing; the press and the release each need their own Step to be
    // seen as separate changes.
    world.Step();
    EXPECT_EQ(clicks, 0) << "a click needs the release";
    world.Input().SetKey(KeyCode::Mouse0, false);
    world.Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(world.eventSystem->CurrentSelectedGameObject(), &button->GetGameObject());
}

TEST_F(ButtonTest, ClickThroughATouch)
{
    world.Input().SetTouches({Touch{3, {150, 120}, {0, 0}, TouchPhase::Began}});
    world.Step();
    // The finger lifts (2, 1) away from where it landed, which is still a click. The id stays 3,
    // tying both touches to one pointer.
    world.Input().SetTouches({Touch{3, {152, 121}, {2, 1}, TouchPhase::Ended}});
    world.Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, NoClickWhenReleasedElsewhereOrNotInteractable)
{
    world.eventSystem->SimulatePointerDown({150, 120});
    world.eventSystem->SimulatePointerUp({500, 500});
    EXPECT_EQ(clicks, 0);
    button->SetInteractable(false);
    world.eventSystem->SimulateClick({150, 120});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(world.eventSystem->CurrentSelectedGameObject(), nullptr) << "a disabled button is not selected";
    button->SetInteractable(true);
    // The group sits on the canvas, above the button: the button's own flag is on again, yet the
    // group alone blocks both the pointer and a direct Press.
    world.canvasObject->AddComponent<CanvasGroup>()->m_Interactable = false;
    world.eventSystem->SimulateClick({150, 120});
    EXPECT_FALSE(button->Press());
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, ListenersMayRemoveThemselvesWhileClicked)
{
    int second = 0;
    UiEvent<>::Id id = 0;
    // The listener captures id by reference because the value is only known once AddClickListener
    // has returned. It removes itself while the event is still going through its listeners, and
    // the fixture's listener must still get both clicks.
    id = button->AddClickListener([&] {
        ++second;
        button->RemoveClickListener(id);
    });
    world.eventSystem->SimulateClick({150, 120});
    world.eventSystem->SimulateClick({150, 120});
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(second, 1);
}

// Source keeps receiving the drag after the pointer has left it. Icon has no recorder, so the drop
// goes up to its parent Target, while the end event still names Icon as the object hit. A gesture
// that became a drag sends no click.
TEST(PointerEvents, DragSequenceEndsWithTheObjectUnderThePointer)
{
    UiTestWorld world;
    Journal journal;
    GameObject* source = world.Box("Source", 0, 0, 100, 100);
    source->AddComponent<EventRecorder>(&journal);
    GameObject* target = world.Box("Target", 200, 0, 100, 100);
    target->AddComponent<EventRecorder>(&journal);
    GameObject* icon = world.Box("Icon", 10, 10, 50, 50, target);

    world.eventSystem->SimulatePointerDown({50, 50});
    world.eventSystem->SimulatePointerMove({55, 50}); // below the drag threshold
    world.eventSystem->SimulatePointerMove({150, 50});
    world.eventSystem->SimulatePointerMove({230, 30});
    world.eventSystem->SimulatePointerUp({230, 30});

    EXPECT_EQ(journal,
              (Journal{"enter Source", "select Source", "down Source", "exit Source", "begin Source", "drag Source",
                       "enter Target", "drag Source", "up Source", "drop from Source Target", "end over Icon Source"}));
    // The script pointer's data can still be read after the release, with its last raycast kept
    // and the dragging flag cleared.
    const PointerEventData* data = world.eventSystem->GetPointerData(EventSystem::kScriptPointerId);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->pointerCurrentRaycast.Get(), icon);
    EXPECT_FALSE(data->dragging);
}

TEST(PointerEvents, ADragThatStaysUnderTheThresholdIsAClick)
{
    UiTestWorld world;
    Journal journal;
    world.Box("Slot", 0, 0, 100, 100)->AddComponent<EventRecorder>(&journal);
    // The offset is (6, 4), a distance of about 7.2, so no begin, drag or end is sent and the
    // release counts as a click.
    world.eventSystem->SimulateDrag({50, 50}, {56, 54});
    EXPECT_EQ(journal, (Journal{"enter Slot", "select Slot", "down Slot", "up Slot", "click Slot"}));
}

TEST(PointerEvents, DraggingWithTheMouseThroughTheInputKit)
{
    UiTestWorld world;
    Journal journal;
    world.Box("A", 0, 0, 100, 100)->AddComponent<EventRecorder>(&journal);
    world.Box("B", 200, 0, 100, 100)->AddComponent<EventRecorder>(&journal);
    InputSystem& input = world.Input();
    input.SetPointer({50, 50});
    // This step has only the pointer in place, so the enter comes before the button goes down.
    world.Step();
    input.SetKey(KeyCode::Mouse0, true);
    world.Step();
    input.SetPointer({120, 50});
    world.Step();
    input.SetPointer({250, 50});
    world.Step();
    input.SetKey(KeyCode::Mouse0, false);
    world.Step();
    EXPECT_EQ(journal, (Journal{"enter A", "select A", "down A", "exit A", "begin A", "drag A", "enter B", "drag A",
                                "up A", "drop from A B", "end over B A"}));
}

// Going from Left to Right leaves Panel alone, since it is the parent of both. Entering from
// outside and leaving altogether report the child first, then Panel.
TEST(PointerEvents, EnterAndExitStopAtTheCommonParent)
{
    UiTestWorld world;
    Journal journal;
    GameObject* panel = world.Box("Panel", 0, 0, 300, 100);
    panel->AddComponent<EventRecorder>(&journal);
    world.Box("Left", 0, 0, 100, 100, panel)->AddComponent<EventRecorder>(&journal);
    world.Box("Right", 200, 0, 100, 100, panel)->AddComponent<EventRecorder>(&journal);
    world.eventSystem->SimulatePointerMove({50, 50});
    world.eventSystem->SimulatePointerMove({250, 50});
    world.eventSystem->SimulatePointerMove({600, 50});
    EXPECT_EQ(journal, (Journal{"enter Left", "enter Panel", "exit Left", "enter Right", "exit Right", "exit Panel"}));
}

TEST(PointerEvents, PressingElsewhereDeselects)
{
    UiTestWorld world;
    Journal journal;
    GameObject* a = world.Box("A", 0, 0, 100, 100);
    a->AddComponent<EventRecorder>(&journal);
    world.eventSystem->SimulateClick({50, 50});
    EXPECT_EQ(world.eventSystem->CurrentSelectedGameObject(), a);
    // Clearing here leaves only what the second click causes. That click hits nothing, and A loses
    // the hover before it loses the selection.
    journal.clear();
    world.eventSystem->SimulateClick({500, 500});
    EXPECT_EQ(world.eventSystem->CurrentSelectedGameObject(), nullptr);
    EXPECT_EQ(journal, (Journal{"exit A", "deselect A"}));
}

TEST(PointerEvents, AFingerThatVanishesEndsItsDrag)
{
    UiTestWorld world;
    Journal journal;
    world.Box("A", 0, 0, 100, 100)->AddComponent<EventRecorder>(&journal);
    world.Input().SetTouches({Touch{0, {50, 50}, {0, 0}, TouchPhase::Began}});
    world.Step();
    world.Input().SetTouches({Touch{0, {400, 50}, {350, 0}, TouchPhase::Moved}});
    world.Step();
    // The touch disappears without an Ended phase. The drag must still be closed, at the last
    // known point (400, 50), where there is no box.
    world.Input().SetTouches({});
    world.Step();
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.back(), "end over nothing A");
}

TEST(ScrollView, DragAndWheelScrollWithinTheContent)
{
    UiTestWorld world;
    GameObject* view = world.Box("View", 0, 0, 200, 100);
    auto* scroll = view->AddComponent<ScrollRect>();
    GameObject* content = world.Box("Content", 0, 0, 200, 10, view);
    auto* list = content->AddComponent<LayoutGroup>();
    // The content is created 10 high and grows to its rows: 5 × 50 = 250, less the view's 100,
    // leaves 150 to scroll. The rows are no raycast targets, so a press on them reaches what lies
    // behind.
    list->m_FitHeight = true;
    for (int i = 0; i < 5; ++i)
        world.Box("Row" + std::to_string(i), 0, 0, 200, 50, content, false);
    scroll->m_Content = content->GetComponent<RectTransform>();
    EXPECT_EQ(scroll->MaxScroll(), Vector2(0, 150));

    world.eventSystem->SimulateDrag({100, 90}, {100, 30}); // finger up: content follows it
    EXPECT_EQ(scroll->ScrollPosition(), Vector2(0, 60));
    // Another 90 on top of the 60 comes to 150, the very end of the range.
    world.eventSystem->SimulateDrag({100, 90}, {100, 0});
    EXPECT_EQ(scroll->ScrollPosition(), Vector2(0, 150)) << "not past the end";
    // One wheel notch up goes back by 30, from 150 to 120.
    world.eventSystem->SimulateScroll({100, 50}, {0, 1});
    EXPECT_EQ(scroll->ScrollPosition(), Vector2(0, 120));

    // The two rows left are 2 × 50 = 100 high, exactly the view, so nothing remains to scroll. The
    // position is checked after a Step, when the layout has taken in the change.
    for (int i = 2; i < 5; ++i)
        content->GetTransform().GetChild(static_cast<std::size_t>(i))->GetGameObject().SetActive(false);
    world.Step();
    EXPECT_EQ(scroll->ScrollPosition(), Vector2(0, 0)) << "content that shrank is scrolled back";
}

} // namespace
