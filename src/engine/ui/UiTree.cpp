/*
 * Works out where UI objects lie on the screen and what they inherit, for whole trees (Walk) or
 * one object (Locate). Both start from RootFrame and RootState and descend through ChildFrame,
 * ForChildren and MakeNode, which keeps their results in agreement. A Frame carries the geometry
 * in canvas units with its mapping to pixels; a UiNode carries clip, alpha and raycast flags.
 * Layout is computed anew on each call; the only lasting state is the registry of canvases.
 */
#include "engine/ui/UiTree.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

namespace vh::engine
{
namespace
{

// One list for the whole process, shared by all engines, which is why Canvases filters by engine.
// Being a local static, it exists from the first call on.
std::vector<Ref<Canvas>>& Registry()
{
    static std::vector<Ref<Canvas>> canvases;
    return canvases;
}

// A node's own space maps to the screen as screen = offset + scale * point.
struct Frame
{
    UiRect local;
    Vector2 scale{1.f};
    Vector2 offset{0.f};
};

// A negative scale swaps the corners, hence min and abs: x from 0 to 100 at scale -1 becomes x =
// -100, width 100.
UiRect ToScreen(const Frame& f)
{
    const Vector2 a = f.offset + f.scale * f.local.Min();
    const Vector2 b = f.offset + f.scale * f.local.Max();
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// The object's scale applies around its pivot.
Frame ChildFrame(const Frame& parent, const GameObject& child, const UiRect& rect)
{
    const auto* rt = child.GetComponent<RectTransform>();
    const Vector2 pivot = rt ? rt->m_Pivot : Vector2(0.5f);
    const Vector3 s = child.GetTransform().LocalScale();
    const Vector2 k{s.x, s.y};
    const Vector2 pivotAt = rect.Min() + pivot * rect.Size();
    // The offset keeps the pivot where the parent's frame puts it. With parent scale 2, parent
    // offset 0, pivot at 50 and own scale 0.5, the offset is 50 and the scale 1, so the pivot
    // lands on 100, just as 2 * 50 does.
    return {rect, parent.scale * k, parent.offset + parent.scale * pivotAt * (Vector2(1.f) - k)};
}

// Swaps the height for the one the layout group prefers at this width, holding the pivot line
// still. A rect at y 100, height 50, pivot 0.5 and preferred height 80 has its pivot at 125 and
// moves to y 85.
UiRect FitHeight(const GameObject& child, const UiRect& rect)
{
    const auto* group = child.GetComponent<LayoutGroup>();
    if (!group || !group->Enabled() || !group->m_FitHeight)
        return rect;
    const auto* rt = child.GetComponent<RectTransform>();
    const float pivotY = rt ? rt->m_Pivot.y : 0.5f;
    const float height = group->PreferredHeight(rect.width);
    const float pivotAt = rect.y + rect.height * pivotY;
    return {rect.x, pivotAt - height * pivotY, rect.width, height};
}

const LayoutGroup* ActiveLayout(const GameObject& parent)
{
    const auto* group = parent.GetComponent<LayoutGroup>();
    return group && group->Enabled() ? group : nullptr;
}

// A child without a RectTransform fills its parent.
UiRect FreeRect(const GameObject& child, const UiRect& parentRect)
{
    const auto* rt = child.GetComponent<RectTransform>();
    return FitHeight(child, rt ? rt->ComputeLocalRect(parentRect) : parentRect);
}

// The result runs parallel to `children`, one rect per child at the same index. Under an active
// layout group the children's own anchoring is not consulted. FitHeight then changes one child's
// rect at a time; siblings keep the places Arrange gave them.
std::vector<UiRect> ChildRects(const GameObject& parent, const UiRect& parentRect,
                               const std::vector<GameObject*>& children)
{
    std::vector<UiRect> rects;
    if (const LayoutGroup* group = ActiveLayout(parent))
    {
        rects = group->Arrange(parentRect, children);
        for (std::size_t i = 0; i < children.size(); ++i)
            rects[i] = FitHeight(*children[i], rects[i]);
        return rects;
    }
    rects.reserve(children.size());
    for (GameObject* child : children)
        rects.push_back(FreeRect(*child, parentRect));
    return rects;
}

// Groups apply in component order on top of the inherited values: alpha 0.5 under 0.5 gives 0.25.
// One that ignores its parents overwrites everything gathered so far, including from earlier
// groups on the same object. The clip is not affected.
void ApplyGroups(const GameObject& go, UiNode& node)
{
    for (const CanvasGroup* group : go.GetComponents<CanvasGroup>())
    {
        if (!group->Enabled())
            continue;
        if (group->m_IgnoreParentGroups)
        {
            node.alpha = group->m_Alpha;
            node.blocksRaycasts = group->m_BlocksRaycasts;
            node.interactable = group->m_Interactable;
        }
        else
        {
            node.alpha *= group->m_Alpha;
            node.blocksRaycasts = node.blocksRaycasts && group->m_BlocksRaycasts;
            node.interactable = node.interactable && group->m_Interactable;
        }
    }
}

bool ClipsChildren(const GameObject& go)
{
    const auto* scroll = go.GetComponent<ScrollRect>();
    return scroll && scroll->Enabled();
}

UiNode MakeNode(GameObject& go, const Frame& frame, const UiNode& inherited)
{
    UiNode node = inherited;
    node.object = &go;
    node.rect = ToScreen(frame);
    node.localRect = frame.local;
    node.scale = frame.scale;
    ApplyGroups(go, node);
    return node;
}

// A scroll view cuts its children, not itself, so its rect enters the clip only here. Nested
// scroll views narrow the clip step by step.
UiNode ForChildren(const GameObject& go, const UiNode& node)
{
    UiNode inherited = node;
    if (ClipsChildren(go))
        inherited.clip = node.clip.Intersect(node.rect);
    return inherited;
}

void VisitTree(GameObject& go, const Frame& frame, const UiNode& inherited, const UiTree::Visitor& visit)
{
    const UiNode node = MakeNode(go, frame, inherited);
    // The visitor runs before the children are collected and laid out, so a skipped subtree costs
    // no layout work.
    if (!visit(node))
        return;
    const UiNode childState = ForChildren(go, node);
    const std::vector<GameObject*> children = LayoutGroup::ActiveChildren(go);
    const std::vector<UiRect> rects = ChildRects(go, frame.local, children);
    for (std::size_t i = 0; i < children.size(); ++i)
        VisitTree(*children[i], ChildFrame(frame, *children[i], rects[i]), childState, visit);
}

// The same factor serves both axes: at 1.5, a 1280×720 canvas covers 1920×1080 pixels. The root
// object's own local scale plays no part.
Frame RootFrame(const Canvas& canvas)
{
    const float sf = canvas.ScaleFactor();
    return {canvas.Rect(), Vector2(sf), Vector2(0.f)};
}

UiNode RootState(Canvas& canvas)
{
    UiNode node;
    node.canvas = &canvas;
    const Vector2 screen = Canvas::ScreenSize();
    node.clip = {0.f, 0.f, screen.x, screen.y};
    return node;
}

// The search begins at the parent so that a canvas does not find itself. Nested canvases are
// reached as ordinary nodes of the root's tree.
bool IsRoot(const Canvas& canvas)
{
    const Transform* parent = canvas.GetTransform().Parent();
    return !parent || !parent->GetGameObject().GetComponentInParent<Canvas>();
}

} // namespace

void UiTree::Register(Canvas& canvas)
{
    auto& all = Registry();
    // Removing first prevents duplicates and moves a canvas registered again to the end; refs that
    // have gone null are dropped along the way.
    std::erase_if(all, [&](const Ref<Canvas>& c) { return !c || c.Get() == &canvas; });
    all.emplace_back(&canvas);
}

void UiTree::Unregister(Canvas& canvas)
{
    std::erase_if(Registry(), [&](const Ref<Canvas>& c) { return !c || c.Get() == &canvas; });
}

std::vector<Canvas*> UiTree::Canvases(Scene& scene)
{
    std::vector<Canvas*> out;
    const Engine* engine = &scene.GetEngine();
    for (const Ref<Canvas>& ref : Registry())
    {
        Canvas* c = ref.Get();
        if (!c || &c->GetScene().GetEngine() != engine || !c->IsActiveAndEnabled() || !IsRoot(*c))
            continue;
        out.push_back(c);
    }
    // Must be stable: canvases with equal sort order keep their registration order.
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->m_SortOrder < b->m_SortOrder; });
    return out;
}

void UiTree::Walk(Scene& scene, const Visitor& visit)
{
    for (Canvas* canvas : Canvases(scene))
        Walk(*canvas, visit);
}

void UiTree::Walk(Canvas& canvas, const Visitor& visit)
{
    // Tested again although Canvases filtered already, since a visitor may have disabled this
    // canvas while an earlier one was walked.
    if (!canvas.IsActiveAndEnabled())
        return;
    VisitTree(canvas.GetGameObject(), RootFrame(canvas), RootState(canvas), visit);
}

bool UiTree::Locate(const GameObject& object, UiNode& out)
{
    if (!object.ActiveInHierarchy())
        return false;
    std::vector<GameObject*> chain;
    Canvas* root = nullptr;
    std::size_t rootIndex = 0;
    // Climbs to the very top instead of stopping at the first canvas, so the outermost one wins.
    // The chain runs from the object (index 0) upwards.
    for (Transform* t = const_cast<Transform*>(&object.GetTransform()); t; t = t->Parent())
    {
        chain.push_back(&t->GetGameObject());
        if (Canvas* c = t->GetGameObject().GetComponent<Canvas>())
        {
            root = c;
            rootIndex = chain.size() - 1;
        }
    }
    if (!root || !root->IsActiveAndEnabled())
        return false;

    Frame frame = RootFrame(*root);
    UiNode node = MakeNode(*chain[rootIndex], frame, RootState(*root));
    // Goes back down from just below the root to the object. For a chain of label, panel, canvas,
    // rootIndex is 2 and i takes 1, then 0. If the object is the root itself, the loop does not
    // run.
    for (std::size_t i = rootIndex; i-- > 0;)
    {
        GameObject& parent = *chain[i + 1];
        GameObject& child = *chain[i];
        UiRect rect;
        // In a layout group a child's place depends on its siblings, so all of them must be
        // arranged to find one.
        if (ActiveLayout(parent))
        {
            const std::vector<GameObject*> children = LayoutGroup::ActiveChildren(parent);
            const std::vector<UiRect> rects = ChildRects(parent, frame.local, children);
            const auto it = std::find(children.begin(), children.end(), &child);
            if (it == children.end())
                return false;
            rect = rects[static_cast<std::size_t>(it - children.begin())];
        }
        else
        {
            rect = FreeRect(child, frame.local);
        }
        const UiNode inherited = ForChildren(parent, node);
        frame = ChildFrame(frame, child, rect);
        node = MakeNode(child, frame, inherited);
    }
    // Written only on success; after a false result `out` is unchanged.
    out = node;
    return true;
}

} // namespace vh::engine
