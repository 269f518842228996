#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiRect.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vh::engine
{

class GameObject;
class RectTransform;

// Where the player put the on-screen controls: the stick and every button among the children of its object
// (the touch-controls canvas), and among the children of a child that groups controls shown in turn (the
// buttons on land and those in the water). Each keeps its anchors; the layout moves it and sizes it. After
// every edit, and whatever a stored layout says, no two controls that can be shown together overlap (a
// control of no group is shown with all) and every one lies inside the screen's safe area, m_Margin in from
// its edge: a move stops where it would break that (sliding along what it meets), a resize stops short of it.
//
// The edit mode puts a frame with a corner grip over each control, seen only while its group is shown (drag
// the frame to move, the grip to resize), switches the controls off so nothing is pressed meanwhile, and shows a bar
// with the captions the game gives ("RESET LAYOUT", "DONE"). The layout reads and writes as text, one control after
// another:
//   MoveStick 170 -170 230;Attack -95 -110 120
// (name, anchored position x and y and width, in canvas units; the height keeps the authored proportion).
class TouchLayout : public Component
{
public:
    static constexpr int BarSortOrder = 950;

    float m_MinSize = 64.f;  // canvas units
    float m_MaxSize = 320.f; // canvas units
    float m_Margin = 8.f;    // canvas units kept from the safe area's edge
    // Shown while the stick floats (TouchStickZone); may be unset.
    Ref<GameObject> m_StickZone;

    struct Captions
    {
        std::string reset = "RESET LAYOUT";
        std::string done = "DONE";
        std::string hint = "Drag a control; drag its corner to resize";
    };

    void Configure(const Config& config) override;
    void Awake() override;
    void OnDestroy() override;

    // The controls, in the order of the children.
    std::vector<GameObject*> Controls() const;
    // Where a control lies on the screen, or will lie when its hidden group shows; empty for no control.
    UiRect PlaceOf(const GameObject& control) const;

    std::string Write() const;
    // Puts the authored layout back, then the controls the text names, moved inside the safe area where they
    // lie past it; false (the authored layout in force) with the reason in `error` when the text is not a
    // layout of these controls, or its controls overlap or do not fit the safe area.
    bool Read(std::string_view text, std::string& error);
    void ResetToAuthored();
    // Whether every control lies inside the safe area and none overlaps another, now.
    bool Valid(std::string* why = nullptr) const;
    // Brings every control inside the safe area; one that then overlaps another goes back to its authored
    // place. For a screen of another size than the layout was made on.
    void Fit();

    // One edit, as a drag does it: `delta` in canvas units. False when the control could not move at all.
    bool Move(const std::string& control, const Vector2& delta);
    // The width asked for (clamped to m_MinSize … m_MaxSize), about the control's centre.
    bool Resize(const std::string& control, float width);

    void BeginEdit(const Captions& captions);
    void EndEdit();
    bool Editing() const { return m_Editing; }
    // After the edit mode closes ("DONE", or EndEdit).
    UiEvent<>& EditEnded() { return m_EditEnded; }
    // Rises with every change of the layout.
    std::uint64_t Version() const { return m_Version; }

    void SetFloatingStick(bool floating);
    bool FloatingStick() const { return m_Floating; }

private:
    struct Authored
    {
        Ref<RectTransform> rect;
        std::string name;
        std::string group; // empty: shown with every group
        Vector2 position{0.f};
        Vector2 size{0.f};
    };
    static bool ShownTogether(const Authored& a, const Authored& b);
    UiRect RectOf(const Authored& control) const;
    const Authored* Find(std::string_view name) const;
    float Scale() const;
    UiRect SafeRect() const;
    bool Fits(const Authored& control) const;
    bool Place(const Authored& control, const Vector2& position, const Vector2& size);
    void BringInside();
    void Collect();
    void BuildEditor(const Captions& captions);

    std::vector<Authored> m_Controls;
    std::vector<Ref<GameObject>> m_EditorObjects;
    std::vector<Ref<Component>> m_Switched;
    UiEvent<> m_EditEnded;
    std::uint64_t m_Version = 0;
    bool m_Collected = false;
    bool m_Editing = false;
    bool m_Floating = false;
};

} // namespace vh::engine
