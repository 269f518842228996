/*
 * Moves, sizes, checks, stores and restores the on-screen controls, and runs the edit mode that
 * lets the player do it. Collect records each control's authored place once, before anything moves
 * it, and the other methods work on that list. Edits go through Place, which tries a place on the
 * live RectTransform and takes it back when Fits refuses. Read instead sets all controls first and
 * then judges the whole with Valid. Positions and sizes are in canvas units while the rectangles
 * tested are in screen pixels, so Scale converts between them.
 */
#include "engine/touch/TouchLayout.h"

#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/NumberText.h"
#include "engine/core/Scene.h"
#include "engine/touch/TouchButton.h"
#include "engine/touch/TouchLayoutHandle.h"
#include "engine/touch/TouchLookArea.h"
#include "engine/touch/TouchStick.h"
#include "engine/touch/TouchStickZone.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>

namespace vh::engine
{
namespace
{
// Screen pixels of rounding at the safe area's edges: an edit leaves a control inside to a hundredth of a
// pixel, so that the same layout on a screen of the same shape but many times the size still passes the
// half pixel a check allows.
constexpr float kPlaceSlack = 0.01f;
// Valid allows this much, far more than kPlaceSlack, so a control that Place accepted at an edge
// also passes Valid.
constexpr float kSlack = 0.5f;
const Color kFrame{1.f, 0.82f, 0.29f, 0.28f};
const Color kGrip{1.f, 0.82f, 0.29f, 0.95f};
const Color kBar{0.06f, 0.09f, 0.12f, 0.92f};
const Color kBarButton{0.17f, 0.36f, 0.49f, 1.f};

// Look areas and stick zones don't count as controls, so they are neither laid out nor tested for
// overlap.
bool IsControl(const GameObject& object)
{
    return object.GetComponent<TouchStick>() || object.GetComponent<TouchButton>();
}

bool Inside(const UiRect& r, const UiRect& area, float slack)
{
    return r.x >= area.x - slack && r.y >= area.y - slack && r.Max().x <= area.Max().x + slack &&
           r.Max().y <= area.Max().y + slack;
}

bool Overlap(const UiRect& a, const UiRect& b) { return !a.Intersect(b).Empty(); }

bool ParseFloat(std::string_view text, float& out)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The number must use up the whole text, so "12px" fails. from_chars accepts "inf" and "nan",
    // which isfinite then turns away.
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // The test is <= so that a separator at the end still yields its empty last part: "a;" gives
    // "a" and "". An empty text gives one empty part.
    while (start <= text.size())
    {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return parts;
}

std::vector<std::string_view> Words(std::string_view text)
{
    std::vector<std::string_view> words;
    for (std::string_view part : Split(text, ' '))
        if (!part.empty())
            words.push_back(part);
    return words;
}

// The correction that brings `r` inside `area` along one axis (0 when it is inside, or cannot fit at all).
float Into(float min, float size, float areaMin, float areaSize)
{
    if (size > areaSize)
        return 0.f;
    // For an area from 8 to 108, a control at 5 gets 3, and one of size 20 at 95 ends at 115 and
    // gets -7.
    if (min < areaMin - kPlaceSlack)
        return areaMin - min;
    if (min + size > areaMin + areaSize + kPlaceSlack)
        return areaMin + areaSize - (min + size);
    return 0.f;
}
} // namespace

void TouchLayout::Configure(const Config& c)
{
    c.Read("m_MinSize", m_MinSize);
    c.Read("m_MaxSize", m_MaxSize);
    c.Read("m_Margin", m_Margin);
    c.ReadRef("m_StickZone", m_StickZone);
    // Written as a negation so that NaN fails too. Resize relies on this order, as std::clamp
    // needs its lower bound at or below its upper one.
    if (!(m_MinSize > 0.f && m_MinSize <= m_MaxSize))
        c.Fail("m_MinSize", "must be above 0 and at most m_MaxSize");
    if (!(m_Margin >= 0.f))
        c.Fail("m_Margin", "must not be negative");
}

void TouchLayout::Awake()
{
    Collect();
    // Must follow Collect, since it looks for the sticks in m_Controls.
    SetFloatingStick(m_Floating);
}

void TouchLayout::OnDestroy()
{
    // The list holds objects only while the edit mode is open, so this clears the frames and the
    // bar of a layout destroyed in mid-edit.
    for (const Ref<GameObject>& object : m_EditorObjects)
        if (GameObject* go = object.Get())
            GetScene().GetEngine().Destroy(go);
}

void TouchLayout::Collect()
{
    // Runs once only: a second pass would take places the player has changed for the authored
    // ones. Methods that may be called before Awake call it themselves.
    if (m_Collected)
        return;
    m_Collected = true;
    auto add = [this](GameObject& object, const std::string& group) {
        auto* rect = object.GetComponent<RectTransform>();
        // The position and size of this moment become the authored ones that ResetToAuthored and
        // Fit go back to.
        if (rect && IsControl(object))
            m_Controls.push_back({rect, object.Name(), group, rect->m_AnchoredPosition, rect->m_SizeDelta});
    };
    for (Transform* child : GetTransform().Children())
    {
        // A control directly under this object gets an empty group. Any other child acts as a
        // group, and its direct children that are controls get its name; nothing deeper is
        // searched.
        GameObject& object = child->GetGameObject();
        if (IsControl(object))
            add(object, "");
        else
            for (Transform* grandchild : child->Children())
                add(grandchild->GetGameObject(), object.Name());
    }
}

UiRect TouchLayout::RectOf(const Authored& control) const
{
    const UiRect shown = control.rect->ScreenRect();
    if (!shown.Empty() || control.group.empty())
        return shown;
    // A group shown in turn (the water's buttons on land) is kept as it will lie when it shows; the group
    // object spans the canvas as authored.
    const auto* canvas = GetGameObject().GetComponent<Canvas>();
    const Transform* group = control.rect->GetTransform().Parent();
    const auto* groupRect = group ? group->GetGameObject().GetComponent<RectTransform>() : nullptr;
    // Without an active canvas on this same object the place can't be worked out, and the caller
    // gets the empty rectangle.
    if (!canvas || !canvas->IsActiveAndEnabled() || !groupRect)
        return shown;
    // Lays out the group in the canvas, then the control in the group, and turns canvas units into
    // pixels: at a scale of 2, an x of 100 becomes 200.
    const UiRect local = control.rect->ComputeLocalRect(groupRect->ComputeLocalRect(canvas->Rect()));
    const float scale = canvas->ScaleFactor();
    return {local.x * scale, local.y * scale, local.width * scale, local.height * scale};
}

bool TouchLayout::ShownTogether(const Authored& a, const Authored& b)
{
    return a.group.empty() || b.group.empty() || a.group == b.group;
}

std::vector<GameObject*> TouchLayout::Controls() const
{
    std::vector<GameObject*> out;
    for (const Authored& c : m_Controls)
        if (c.rect)
            out.push_back(&c.rect->GetGameObject());
    return out;
}

UiRect TouchLayout::PlaceOf(const GameObject& control) const
{
    for (const Authored& c : m_Controls)
        if (c.rect && &c.rect->GetGameObject() == &control)
            return RectOf(c);
    return {};
}

// Returns the first live control of that name. The pointer is into m_Controls and stays good
// because Collect fills that vector only once.
const TouchLayout::Authored* TouchLayout::Find(std::string_view name) const
{
    for (const Authored& c : m_Controls)
        if (c.name == name && c.rect)
            return &c;
    return nullptr;
}

float TouchLayout::Scale() const
{
    const Canvas* canvas = GetGameObject().GetComponentInParent<Canvas>();
    const float scale = canvas ? canvas->ScaleFactor() : 1.f;
    // Callers divide by this, so a missing canvas or a scale of 0 counts as 1.
    return scale > 0.f ? scale : 1.f;
}

UiRect TouchLayout::SafeRect() const
{
    const UiRect safe = Canvas::SafeArea();
    const float margin = m_Margin * Scale();
    // The margin comes off both sides: 8 units at a scale of 2 are 16 pixels, so the width shrinks
    // by 32. A tiny safe area ends at size 0, not below.
    return {safe.x + margin, safe.y + margin, std::max(0.f, safe.width - 2.f * margin),
            std::max(0.f, safe.height - 2.f * margin)};
}

bool TouchLayout::Fits(const Authored& control) const
{
    const UiRect rect = RectOf(control);
    // An empty rectangle is refused, because a place that can't be measured can't be checked.
    if (rect.Empty() || !Inside(rect, SafeRect(), kPlaceSlack))
        return false;
    for (const Authored& other : m_Controls)
        if (&other != &control && other.rect && ShownTogether(control, other) && Overlap(rect, RectOf(other)))
            return false;
    return true;
}

bool TouchLayout::Place(const Authored& control, const Vector2& position, const Vector2& size)
{
    RectTransform* rect = control.rect.Get();
    const Vector2 oldPosition = rect->m_AnchoredPosition;
    const Vector2 oldSize = rect->m_SizeDelta;
    // RectOf measures the live transform, so the new place has to be set before Fits can judge it;
    // a refusal below puts the old one back. The control's rect must be alive, which Find sees to.
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    if (Fits(control))
    {
        if (position != oldPosition || size != oldSize)
            ++m_Version;
        return true;
    }
    rect->SetAnchoredPosition(oldPosition);
    rect->SetSizeDelta(oldSize);
    return false;
}

bool TouchLayout::Move(const std::string& name, const Vector2& delta)
{
    Collect();
    const Authored* control = Find(name);
    if (!control || !std::isfinite(delta.x) || !std::isfinite(delta.y))
        return false;
    RectTransform* rect = control->rect.Get();
    const Vector2 start = rect->m_AnchoredPosition;
    const Vector2 size = rect->m_SizeDelta;
    // Whatever the drag asks, first as far as the safe area lets the control go.
    const float scale = Scale();
    const UiRect now = RectOf(*control);
    const UiRect safe = SafeRect();
    // Worked in pixels, as the rectangles are. At a scale of 2, a delta of 50 is 100 pixels; if
    // that passes the safe edge by 30, Into takes them off and the target lies 70 pixels, or 35
    // units, away.
    Vector2 shift = delta * scale;
    shift.x += Into(now.x + shift.x, now.width, safe.x, safe.width);
    shift.y += Into(now.y + shift.y, now.height, safe.y, safe.height);
    const Vector2 target = start + shift / scale;
    // The full move comes first, then its x part alone, then its y part alone, which is what
    // slides a control along the one it meets. Candidates equal to the start are skipped, so that
    // standing still doesn't end the search.
    for (const Vector2& candidate : {target, Vector2(target.x, start.y), Vector2(start.x, target.y)})
        if (candidate != start && Place(*control, candidate, size))
            return true;
    // Up to whatever it meets.
    float reach = 0.f, beyond = 1.f;
    // Halves the stretch between reach, the furthest fraction that fitted, and beyond, the nearest
    // one that didn't. Fourteen rounds narrow it to 1/16384 of the way.
    for (int i = 0; i < 14; ++i)
    {
        const float t = (reach + beyond) * 0.5f;
        if (Place(*control, start + (target - start) * t, size))
        {
            // Back to the start after each fitting try, so that the final Place sees a real
            // change. Fitting tries raise m_Version as well, so one Move can raise it several
            // times: compare it for change, don't count edits by it.
            rect->SetAnchoredPosition(start);
            reach = t;
        }
        else
            beyond = t;
    }
    return reach > 0.f && Place(*control, start + (target - start) * reach, size);
}

bool TouchLayout::Resize(const std::string& name, float width)
{
    Collect();
    const Authored* control = Find(name);
    // Without an authored width there is no proportion to keep.
    if (!control || !std::isfinite(width) || control->size.x <= 0.f)
        return false;
    RectTransform* rect = control->rect.Get();
    // Always from the authored size, so rounding doesn't build up over many edits. Authored at 200
    // by 100 it is 0.5, and a width of 120 gives a height of 60.
    const float aspect = control->size.y / control->size.x;
    const float from = rect->m_SizeDelta.x;
    const float to = std::clamp(width, m_MinSize, m_MaxSize);
    const Vector2 position = rect->m_AnchoredPosition;
    if (Place(*control, position, {to, to * aspect}))
        return to != from;
    // The same halving as in Move, between the present width and the one asked for. From 100 to
    // 200, the first try is 150; if that fits, the next is 175, otherwise 125.
    float reach = 0.f, beyond = 1.f;
    for (int i = 0; i < 14; ++i)
    {
        const float t = (reach + beyond) * 0.5f;
        const float w = from + (to - from) * t;
        if (Place(*control, position, {w, w * aspect}))
        {
            // Undoes the fitting try, so that a later refused one falls back to the starting
            // width.
            rect->SetSizeDelta({from, from * aspect});
            reach = t;
        }
        else
            beyond = t;
    }
    // With reach still 0 no try fitted, and the control keeps the width it had.
    const float w = from + (to - from) * reach;
    return reach > 0.f && Place(*control, position, {w, w * aspect});
}

std::string TouchLayout::Write() const
{
    std::string text;
    for (const Authored& c : m_Controls)
    {
        const RectTransform* rect = c.rect.Get();
        if (!rect)
            continue;
        text += (text.empty() ? "" : ";") + c.name + " " + NumberText::Shortest(rect->m_AnchoredPosition.x) + " " +
                NumberText::Shortest(rect->m_AnchoredPosition.y) + " " + NumberText::Shortest(rect->m_SizeDelta.x);
    }
    return text;
}

void TouchLayout::ResetToAuthored()
{
    Collect();
    for (const Authored& c : m_Controls)
        if (RectTransform* rect = c.rect.Get())
        {
            rect->SetAnchoredPosition(c.position);
            rect->SetSizeDelta(c.size);
        }
    // Counts up even when nothing had moved. The edit mode stays as it is, so the bar's reset
    // button leaves it open.
    ++m_Version;
}

bool TouchLayout::Read(std::string_view text, std::string& error)
{
    // Starting from the authored layout gives controls the text doesn't name their authored
    // places. It also runs Collect, which Find below depends on.
    ResetToAuthored();
    std::set<std::string, std::less<>> seen;
    for (std::string_view entry : Split(text, ';'))
    {
        const std::vector<std::string_view> words = Words(entry);
        // Blank entries are passed over, so an empty text or a closing ";" is no error.
        if (words.empty())
            continue;
        float x = 0.f, y = 0.f, width = 0.f;
        if (words.size() != 4 || !ParseFloat(words[1], x) || !ParseFloat(words[2], y) || !ParseFloat(words[3], width))
        {
            error = "\"" + std::string(entry) + "\" is not NAME X Y WIDTH";
            ResetToAuthored();
            return false;
        }
        const Authored* control = Find(words[0]);
        std::string problem;
        if (!control)
            problem = "there is no control '" + std::string(words[0]) + "'";
        else if (!seen.insert(std::string(words[0])).second)
            problem = "'" + std::string(words[0]) + "' is given twice";
        else if (width < m_MinSize || width > m_MaxSize || std::fabs(x) > 1e5f || std::fabs(y) > 1e5f)
            problem = "'" + std::string(words[0]) + "' is outside the sizes and places a control can have";
        if (!problem.empty())
        {
            error = problem;
            ResetToAuthored();
            return false;
        }
        const float aspect = control->size.x > 0.f ? control->size.y / control->size.x : 1.f;
        // Set without Fits on purpose: a control may cross another whose own entry is still to
        // come. Only the finished layout is judged, by Valid below.
        control->rect->SetAnchoredPosition({x, y});
        control->rect->SetSizeDelta({width, width * aspect});
    }
    // A layout made on a larger or smaller screen of the same shape may lie a hair past the margin here.
    BringInside();
    if (!Valid(&error))
    {
        ResetToAuthored();
        return false;
    }
    ++m_Version;
    return true;
}

bool TouchLayout::Valid(std::string* why) const
{
    const UiRect safe = SafeRect();
    for (const Authored& c : m_Controls)
    {
        if (!c.rect)
            continue;
        const UiRect rect = RectOf(c);
        // An empty rectangle can't be placed on the screen, so it is not held against the layout,
        // whereas Fits refuses it.
        if (!rect.Empty() && !Inside(rect, safe, kSlack))
        {
            if (why)
                *why = "'" + c.name + "' is not inside the safe area";
            return false;
        }
        for (const Authored& other : m_Controls)
            if (&other > &c && other.rect && ShownTogether(c, other) && Overlap(rect, RectOf(other)))
            {
                if (why)
                    *why = "'" + c.name + "' overlaps '" + other.name + "'";
                return false;
            }
    }
    return true;
}

// Changes places only, never sizes, and a control too large for the area along an axis stays put
// on it. The shift can push one control onto another, so Read follows it with Valid and Fit
// follows it with Fits.
void TouchLayout::BringInside()
{
    const float scale = Scale();
    const UiRect safe = SafeRect();
    for (const Authored& c : m_Controls)
    {
        RectTransform* rect = c.rect.Get();
        if (!rect)
            continue;
        const UiRect r = RectOf(c);
        const Vector2 shift(Into(r.x, r.width, safe.x, safe.width), Into(r.y, r.height, safe.y, safe.height));
        rect->SetAnchoredPosition(rect->m_AnchoredPosition + shift / scale);
    }
}

void TouchLayout::Fit()
{
    Collect();
    BringInside();
    // Goes in list order against the places of the moment. If two controls overlap, the earlier
    // goes back first, and the later is then tested against that new place and may stay.
    for (const Authored& c : m_Controls)
    {
        if (!c.rect || Fits(c))
            continue;
        c.rect->SetAnchoredPosition(c.position);
        c.rect->SetSizeDelta(c.size);
    }
    ++m_Version;
}

void TouchLayout::SetFloatingStick(bool floating)
{
    m_Floating = floating;
    for (const Authored& c : m_Controls)
        if (c.rect)
            if (auto* stick = c.rect->GetGameObject().GetComponent<TouchStick>())
                stick->m_Floating = floating;
    // The zone shows only while the stick floats and no edit is open. A call during an edit just
    // stores the choice for the zone, and EndEdit applies it.
    if (GameObject* zone = m_StickZone.Get())
        zone->SetActive(floating && !m_Editing);
}

void TouchLayout::BeginEdit(const Captions& captions)
{
    Collect();
    // A second call would build a second set of frames and lose the list of what was switched off.
    if (m_Editing)
        return;
    m_Editing = true;
    m_Switched.clear();
    for (Transform* child : GetTransform().Children())
        for (Component* c : child->GetGameObject().GetComponentsInChildren<Component>(true))
            if ((dynamic_cast<TouchStick*>(c) || dynamic_cast<TouchButton*>(c) || dynamic_cast<TouchLookArea*>(c) ||
                 dynamic_cast<TouchStickZone*>(c)) &&
                c->Enabled())
            {
                // Only components that were enabled are switched off and noted, so EndEdit doesn't
                // turn on one that was already off.
                c->SetEnabled(false);
                m_Switched.emplace_back(c);
            }
    if (GameObject* zone = m_StickZone.Get())
        zone->SetActive(false);
    BuildEditor(captions);
}

void TouchLayout::BuildEditor(const Captions& captions)
{
    Scene& scene = GetScene();
    // The handles and the bar's button callbacks hold this Ref, not a bare pointer, and the
    // callbacks do nothing once the layout is gone.
    const Ref<TouchLayout> self(this);
    for (const Authored& c : m_Controls)
    {
        if (!c.rect)
            continue;
        // As a child of the control, stretched over it by its anchors with no extra size, the
        // frame follows each move and resize and hides with the control's group.
        GameObject* frame = scene.CreateObject("EditFrame", &c.rect->GetTransform());
        auto* frameRect = frame->AddComponent<RectTransform>();
        frameRect->SetAnchors({0.f, 0.f}, {1.f, 1.f});
        frameRect->SetSizeDelta({0.f, 0.f});
        frame->AddComponent<Image>()->SetColor(kFrame);
        auto* move = frame->AddComponent<TouchLayoutHandle>();
        move->m_Layout = self;
        move->m_Control = c.name;
        GameObject* grip = scene.CreateObject("Grip", &frame->GetTransform());
        auto* gripRect = grip->AddComponent<RectTransform>();
        // Anchor and pivot share the corner, so the 34-unit grip lies inside the frame and stays
        // at that corner as the control is resized.
        gripRect->SetAnchors({1.f, 1.f}, {1.f, 1.f});
        gripRect->SetPivot({1.f, 1.f});
        gripRect->SetSizeDelta({34.f, 34.f});
        grip->AddComponent<Image>()->SetColor(kGrip);
        auto* resize = grip->AddComponent<TouchLayoutHandle>();
        resize->m_Layout = self;
        resize->m_Control = c.name;
        resize->m_Resize = true;
        // Only the frame is listed for removal, as the grip hangs under it.
        m_EditorObjects.emplace_back(frame);
    }
    // Over the whole game screen, whatever canvases lie above the controls.
    GameObject* overlay = UiBuilder::Overlay(scene, "TouchLayoutBar", BarSortOrder);
    GameObject* bar = scene.CreateObject("EditBar", &overlay->GetTransform());
    auto* barRect = bar->AddComponent<RectTransform>();
    barRect->SetAnchors({0.5f, 0.f}, {0.5f, 0.f});
    barRect->SetPivot({0.5f, 0.f});
    barRect->SetSizeDelta({760.f, 124.f});
    barRect->SetAnchoredPosition({0.f, 8.f});
    bar->AddComponent<Image>()->SetColor(kBar);
    Text* hint = UiBuilder::Label(*bar, "Hint", captions.hint, 22, {720.f, 40.f}, {0.f, -34.f});
    hint->m_BestFit = true;
    hint->m_MinFontSize = 12;
    hint->m_Bold = false;
    UiBuilder::PushButton(*bar, "Reset", captions.reset, {300.f, 52.f}, {-170.f, 24.f}, kBarButton, [self] {
        if (TouchLayout* layout = self.Get())
            layout->ResetToAuthored();
    });
    UiBuilder::PushButton(*bar, "Done", captions.done, {300.f, 52.f}, {170.f, 24.f}, kBarButton, [self] {
        if (TouchLayout* layout = self.Get())
            layout->EndEdit();
    });
    m_EditorObjects.emplace_back(overlay);
}

void TouchLayout::EndEdit()
{
    if (!m_Editing)
        return;
    // Cleared before SetFloatingStick runs below, which would otherwise keep the stick zone
    // hidden.
    m_Editing = false;
    for (const Ref<GameObject>& object : m_EditorObjects)
        if (GameObject* go = object.Get())
            GetScene().GetEngine().Destroy(go);
    m_EditorObjects.clear();
    for (const Ref<Component>& c : m_Switched)
        if (Component* component = c.Get())
            component->SetEnabled(true);
    m_Switched.clear();
    SetFloatingStick(m_Floating);
    ++m_Version;
    // Called last, when the controls work again and the new version is set, so a listener can
    // store the layout or open another edit.
    m_EditEnded.Invoke();
}

} // namespace vh::engine
