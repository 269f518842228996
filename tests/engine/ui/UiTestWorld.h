/*
 * Gives UI tests a ready scene and a way to watch events. UiTestWorld registers the component
 * types, sets the screen size and creates the canvas and event system; tests then add elements
 * with Box, which go under the canvas unless a parent is given. EventRecorder can be added to such
 * elements and writes the events it receives to a journal owned by the test, so that their order
 * across several objects can be compared.
 */
#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"
#include "support/TestWorld.h"

#include <string>
#include <vector>

namespace vh::test
{

// A headless world with the UI types registered, one 1280×720 canvas at scale 1 (canvas units are
// pixels) and an event system.
class UiTestWorld : public TestWorld
{
public:
    // Types are registered and the screen size is set before the canvas is created, so every test
    // starts from the same scale.
    UiTestWorld()
    {
        engine::RegisterUiComponents();
        engine::Canvas::SetScreenSize({1280.f, 720.f});
        canvasObject = Create("Canvas");
        canvas = canvasObject->AddComponent<engine::Canvas>();
        eventSystem = Create("EventSystem")->AddComponent<engine::EventSystem>();
    }
    // The screen size is static and outlives the world. Tests change it freely, so it is put back
    // here for whichever test runs next.
    ~UiTestWorld() override { engine::Canvas::SetScreenSize({1280.f, 720.f}); }

    // A box with its top-left corner at (x, y) of its parent, `w` × `h` large.
    engine::GameObject* Box(const std::string& name, float x, float y, float w, float h,
                            engine::GameObject* parent = nullptr, bool raycastTarget = true)
    {
        engine::GameObject* go = Create(name, parent ? parent : canvasObject);
        auto* rt = go->AddComponent<engine::RectTransform>();
        // Anchors and pivot all at the top-left corner make the anchored position a plain offset
        // and the size delta the actual size.
        rt->SetAnchors({0.f, 0.f}, {0.f, 0.f});
        rt->SetPivot({0.f, 0.f});
        rt->SetSizeDelta({w, h});
        rt->SetAnchoredPosition({x, y});
        // Every box carries an Image, so it shows up in draw lists unless a test disables it.
        go->AddComponent<engine::Image>()->SetRaycastTarget(raycastTarget);
        return go;
    }

    // Set by the constructor. These are plain pointers that this class never deletes.
    engine::GameObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::EventSystem* eventSystem = nullptr;
};

// Writes every UI event it receives as "<kind> <object name>" into a shared journal.
class EventRecorder : public engine::Component,
                      public engine::IPointerEnterHandler,
                      public engine::IPointerExitHandler,
                      public engine::IPointerDownHandler,
                      public engine::IPointerUpHandler,
                      public engine::IPointerClickHandler,
                      public engine::IBeginDragHandler,
                      public engine::IDragHandler,
                      public engine::IEndDragHandler,
                      public engine::IDropHandler,
                      public engine::ISelectHandler,
                      public engine::IDeselectHandler
{
public:
    // Without a journal the recorder still handles the events but writes nothing. A given journal
    // must outlive the recorder.
    explicit EventRecorder(std::vector<std::string>* journal = nullptr) : m_Journal(journal) {}

    void OnPointerEnter(engine::PointerEventData&) override { Note("enter"); }
    void OnPointerExit(engine::PointerEventData&) override { Note("exit"); }
    void OnPointerDown(engine::PointerEventData&) override { Note("down"); }
    void OnPointerUp(engine::PointerEventData&) override { Note("up"); }
    void OnPointerClick(engine::PointerEventData&) override { Note("click"); }
    void OnBeginDrag(engine::PointerEventData&) override { Note("begin"); }
    void OnDrag(engine::PointerEventData&) override { Note("drag"); }
    // Adds what lies under the pointer at the end. Dragging Potion onto Slot writes "end over Slot
    // Potion", with the recorder's own object last.
    void OnEndDrag(engine::PointerEventData& data) override
    {
        Note("end over " + (data.pointerCurrentRaycast ? data.pointerCurrentRaycast->Name() : std::string("nothing")));
    }
    // Runs on the receiving object and names the dragged one: in the same example Slot writes
    // "drop from Potion Slot".
    void OnDrop(engine::PointerEventData& data) override
    {
        Note("drop from " + (data.pointerDrag ? data.pointerDrag->Name() : std::string("nothing")));
    }
    void OnSelect(engine::BaseEventData&) override { Note("select"); }
    void OnDeselect(engine::BaseEventData&) override { Note("deselect"); }

private:
    void Note(const std::string& what)
    {
        if (m_Journal)
            m_Journal->push_back(what + " " + GetGameObject().Name());
    }
    std::vector<std::string>* m_Journal;
};

} // namespace vh::test
