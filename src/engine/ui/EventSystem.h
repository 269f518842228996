#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEventData.h"

#include <map>
#include <string>
#include <vector>

namespace vh::engine
{

class GameObject;
class InputSystem;

// Turns the pointer, the touches and scripted presses into UI events: enter and exit, down, up and click,
// begin drag, drag, drop and end drag, scroll, and the selected element. One per scene (EventSystem::Current
// finds it); it reads the input kit every frame and can be driven directly, headless, with the Simulate
// calls, which take effect at once.
//
// Hit testing: the topmost enabled raycast-target graphic whose rectangle (and scroll-view clip) holds the
// point; canvases with a higher sort order are above lower ones, and within a canvas later siblings and
// children are above earlier ones. A canvas group that does not block raycasts lets the pointer through.
//
// Handlers may do anything a player's press can lead to: change the UI tree, deactivate objects (the event
// system's own among them: a window closed by its own button), load scenes (SceneManager::LoadScene, which
// waits for the end of the frame). Once the event system is disabled it sends nothing more; the pointers it
// lifted are forgotten when the outermost call that was sending events returns.
class EventSystem : public Component
{
public:
    // Screen pixels the pointer must move while pressed before a drag begins.
    float m_DragThreshold = 10.f;
    // Read the mouse (KeyCode::Mouse0..2 and the pointer position) and the touches of the input kit.
    bool m_ReadInput = true;
    // The input kit's axis that carries mouse-wheel notches.
    std::string m_ScrollAxis = "Scroll";
    // Selected when the scene starts.
    Ref<GameObject> m_FirstSelected;

    // Pointer ids: touches use their finger id; the mouse buttons and the scripted pointer these.
    static constexpr int kMouseLeftId = -1;
    static constexpr int kMouseRightId = -2;
    static constexpr int kMouseMiddleId = -3;
    static constexpr int kScriptPointerId = -10;

    void Configure(const Config& config) override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    // The active scene's event system, or null.
    static EventSystem* Current();

    GameObject* CurrentSelectedGameObject() const { return m_Selected.Get(); }
    // Sends deselect to the old element and select to the new one; null clears the selection.
    void SetSelectedGameObject(GameObject* object);

    // The topmost raycast target at a screen point, or null.
    GameObject* Raycast(const Vector2& screenPosition) const;
    // Every raycast target at the point, topmost first.
    std::vector<GameObject*> RaycastAll(const Vector2& screenPosition) const;
    // Whether that pointer was over a raycast target when it was last processed.
    bool IsPointerOverGameObject(int pointerId = kMouseLeftId) const;
    const PointerEventData* GetPointerData(int pointerId) const;

    // The scripted pointer.
    void SimulatePointerDown(const Vector2& position, PointerButton button = PointerButton::Left);
    void SimulatePointerMove(const Vector2& position);
    void SimulatePointerUp(const Vector2& position);
    void SimulateClick(const Vector2& position, PointerButton button = PointerButton::Left);
    // Down at `from`, `steps` moves to `to`, up at `to`.
    void SimulateDrag(const Vector2& from, const Vector2& to, int steps = 5);
    void SimulateScroll(const Vector2& position, const Vector2& notches);

private:
    struct Pointer
    {
        PointerEventData data;
        bool pressed = false;
        bool seen = false;
        std::uint64_t lastFrame = 0;
        Ref<GameObject> lastPress;
    };

    // Held by every call that sends events, so that a handler disabling the event system cannot take the
    // pointers away from under the call.
    class Sending
    {
    public:
        explicit Sending(EventSystem& system) : m_System(system) { ++m_System.m_SendDepth; }
        ~Sending();
        Sending(const Sending&) = delete;
        Sending& operator=(const Sending&) = delete;

    private:
        EventSystem& m_System;
    };

    bool Sends() const { return IsActiveAndEnabled(); }
    Pointer& GetPointer(int id);
    void Process(Pointer& p, const Vector2& position, bool pressNow, bool releaseNow, bool hover);
    void Press(Pointer& p, GameObject* hit);
    void Release(Pointer& p, GameObject* hit);
    void Drag(Pointer& p);
    void EnterExit(PointerEventData& data, GameObject* target);
    void SelectOnPress(GameObject* hit);
    void ReadMouse(InputSystem& input);
    void ReadTouches(InputSystem& input);

    std::map<int, Pointer> m_Pointers;
    Ref<GameObject> m_Selected;
    bool m_Selecting = false;
    bool m_MouseSeen = false;
    int m_SendDepth = 0;
    bool m_ForgetPointers = false;
};

} // namespace vh::engine
