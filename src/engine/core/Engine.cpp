/*
 * Drives one game's frame and the life of its components. Step advances the clock, runs queued
 * Starts, then as many fixed steps as the accumulated time allows, followed by the update list,
 * routines, the late list, rendering and the destruction of what is due. Components enter and
 * leave the per-frame lists through EnableComponent and DisableComponent. Callbacks may change
 * those lists and queues while they are being processed, so removal blanks a slot instead of
 * shifting entries, and queues are detached before their entries run.
 */
#include "engine/core/Engine.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <cassert>

namespace vh::engine
{
namespace
{
thread_local Engine* g_Current = nullptr;
// Every engine of this thread, oldest first: engines may go in any order, and the current one must never be
// one that went.
thread_local std::vector<Engine*> g_Live;

enum ListId
{
    kUpdateList = 0,
    kLateList = 1,
    kFixedList = 2,
};
// Indexed by ListId, as are m_Lists, m_ListDirty and a component's m_ListIndex, so the order here
// must match the enum.
constexpr std::uint32_t kListBits[3] = {kCallsUpdate, kCallsLateUpdate, kCallsFixedUpdate};

// Visits parents before children. The child list is copied after f has run on the parent, so
// children that f adds are visited and later changes to the list cannot upset the loop.
template <class F>
void ForEachInTree(GameObject& root, F&& f)
{
    f(root);
    const std::vector<Transform*> children = root.GetTransform().Children();
    for (Transform* child : children)
        ForEachInTree(child->GetGameObject(), f);
}
} // namespace

// The scene manager is constructed before the body runs, so during its constructor Current() does
// not yet return this engine.
Engine::Engine() : m_Routines(m_Time), m_Scenes(*this)
{
    g_Live.push_back(this);
    g_Current = this;
}

Engine::~Engine()
{
    // Teardown callbacks may ask for the current engine, so this one takes over until it is gone.
    // With A, B and C created in that order and C current, destroying B hands back to C;
    // destroying C then falls to A, the newest left.
    Engine* const wasCurrent = g_Current;
    MakeCurrent();
    // Systems shut down while the scenes and the other systems still exist; the system objects
    // themselves are freed only after the scenes.
    for (auto& s : m_Systems)
        s->Shutdown(*this);
    // Scenes first: their components may still talk to systems while they are destroyed.
    m_Scenes.Shutdown();
    m_PendingStarts.clear();
    m_Systems.clear();
    m_SystemsByType.clear();
    std::erase(g_Live, this);
    if (wasCurrent != this && std::find(g_Live.begin(), g_Live.end(), wasCurrent) != g_Live.end())
        g_Current = wasCurrent;
    else
        g_Current = g_Live.empty() ? nullptr : g_Live.back();
}

Engine& Engine::Current()
{
    assert(g_Current && "no engine is running");
    return *g_Current;
}

Engine* Engine::CurrentOrNull() { return g_Current; }
void Engine::MakeCurrent() { g_Current = this; }

void Engine::Step(float unscaledDelta)
{
    MakeCurrent();
    TimeState& t = m_Time;
    t.unscaledDelta = unscaledDelta;
    // The real frame time is capped before scaling and the product is capped again below. With
    // maximumDelta 0.1, timeScale 2 and maximumScaledDelta 0.15, a 0.5 s frame gives 0.2 and then
    // a delta of 0.15, while unscaledNow still advances by the full 0.5.
    const double scaled = static_cast<double>(std::min(unscaledDelta, t.maximumDelta)) * t.timeScale;
    if (scaled > t.maximumScaledDelta && !m_GameTimeCutReported)
    {
        m_GameTimeCutReported = true;
        Log::Warning("A frame of " + NumberText::Fixed(scaled, 3) + " s of game time was cut to " +
                     NumberText::Fixed(t.maximumScaledDelta, 3) +
                     " s: game time runs slower than the time scale asks (said once)");
    }
    t.delta = static_cast<float>(std::min(scaled, static_cast<double>(t.maximumScaledDelta)));
    t.unscaledNow += unscaledDelta;
    t.now += t.delta;
    ++t.frame;

    for (auto& s : m_Systems)
        s->BeginFrame(*this);

    // Runs before the fixed steps so that a component's Start precedes its first FixedUpdate.
    RunPendingStarts();

    // Time left over carries into the next frame: with a fixedDelta of 0.02, a delta of 0.05 runs
    // two steps and leaves 0.01. The loop also needs a positive fixedDelta, since a zero step
    // would never use the time up.
    t.fixedAccumulator += t.delta;
    // A small tolerance keeps 0.02 steps from slipping a frame through float rounding.
    while (t.fixedAccumulator + 1e-9 >= t.fixedDelta && t.fixedDelta > 0.f)
    {
        t.fixedAccumulator -= t.fixedDelta;
        t.fixedNow += t.fixedDelta;
        t.inFixedStep = true;
        for (auto& s : m_Systems)
            s->FixedStep(*this, t.fixedDelta);
        RunList(kFixedList);
        for (auto& s : m_Systems)
            s->AfterFixedStep(*this);
        t.inFixedStep = false;
    }

    RunList(kUpdateList);
    m_Routines.ResumeDue();
    RunList(kLateList);
    for (auto& s : m_Systems)
        s->LateFrame(*this);
    for (auto& s : m_Systems)
        s->Render(*this);
    m_Routines.ResumeEndOfFrame();
    // Destruction waits until rendering and end-of-frame routines are done, so objects destroyed
    // during the frame stay whole through both, and no per-frame list is being walked when
    // components are freed.
    ProcessDestroys();
    m_Scenes.ApplyPendingLoad();
    for (auto& s : m_Systems)
        s->EndFrame(*this);
}

void Engine::RunPendingStarts()
{
    if (m_PendingStarts.empty())
        return;
    // Swapped out first: a component that a Start enables lands in the emptied member queue and
    // starts next frame, and RunList skips it until then.
    std::vector<Ref<Component>> pending;
    pending.swap(m_PendingStarts);
    for (auto& ref : pending)
    {
        Component* c = ref.Get();
        if (!c || c->m_Started || !c->m_StartPending)
            continue;
        if (!c->IsActiveAndEnabled())
        {
            // Clearing the flag lets the next EnableComponent queue the component again; left set,
            // it would never start.
            c->m_StartPending = false;
            continue;
        }
        // Both flags change before the call, so a Start that disables and re-enables its own
        // component does not queue a second Start.
        c->m_StartPending = false;
        c->m_Started = true;
        c->Start();
    }
}

void Engine::RunList(int list)
{
    auto& entries = m_Lists[list];
    // Walked by index with the size read each time, because a callback may append and reallocate
    // the vector. Entries appended during the pass are reached too, but run only if already
    // started.
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        Component* c = entries[i];
        if (!c || !c->m_Started)
            continue;
        switch (list)
        {
        case kUpdateList:
            c->Update();
            break;
        case kLateList:
            c->LateUpdate();
            break;
        default:
            c->FixedUpdate();
            break;
        }
    }
    // Blank slots are closed only after the pass, so no entry moves past the loop index and gets
    // skipped.
    CompactList(list);
}

// Slides the remaining entries down in their order and rewrites their stored indices, which
// RemoveFromLists depends on: {A, null, B} becomes {A, B}, and B's index goes from 2 to 1.
void Engine::CompactList(int list)
{
    if (!m_ListDirty[list])
        return;
    auto& entries = m_Lists[list];
    std::size_t out = 0;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (Component* c = entries[i])
        {
            c->m_ListIndex[list] = static_cast<int>(out);
            entries[out++] = c;
        }
    entries.resize(out);
    m_ListDirty[list] = false;
}

void Engine::AddToLists(Component& c)
{
    // A negative index means not listed, so a component cannot enter the same list twice.
    for (int list = 0; list < 3; ++list)
        if ((c.m_CallbackMask & kListBits[list]) && c.m_ListIndex[list] < 0)
        {
            c.m_ListIndex[list] = static_cast<int>(m_Lists[list].size());
            m_Lists[list].push_back(&c);
        }
}

void Engine::RemoveFromLists(Component& c)
{
    for (int list = 0; list < 3; ++list)
        if (int index = c.m_ListIndex[list]; index >= 0)
        {
            // Only blanks the slot, as this may run inside RunList; the dirty flag has CompactList
            // close the gap later.
            m_Lists[list][static_cast<std::size_t>(index)] = nullptr;
            c.m_ListIndex[list] = -1;
            m_ListDirty[list] = true;
        }
}

void Engine::AwakeComponent(Component& c)
{
    if (c.m_Awoken)
        return;
    // Set before the call, so code reached from Awake cannot awaken the component again.
    c.m_Awoken = true;
    c.Awake();
}

// OnEnable runs last, when the component is already listed and queued, so it may disable itself
// and be fully undone. Start is queued only for a component that has not started, so enabling it
// again later brings OnEnable but no second Start.
void Engine::EnableComponent(Component& c)
{
    if (c.m_OnEnableCalled || c.m_Destroying || !c.IsActiveAndEnabled())
        return;
    c.m_OnEnableCalled = true;
    AddToLists(c);
    if (!c.m_Started && !c.m_StartPending)
    {
        c.m_StartPending = true;
        m_PendingStarts.emplace_back(&c);
    }
    c.OnEnable();
}

// Routines stop even if OnEnable never ran, while OnDisable is called only to match an earlier
// OnEnable. A pending Start stays queued, and RunPendingStarts decides by the state it finds then.
void Engine::DisableComponent(Component& c, bool stopRoutines)
{
    if (stopRoutines)
        m_Routines.StopAll(c);
    if (!c.m_OnEnableCalled)
        return;
    c.m_OnEnableCalled = false;
    RemoveFromLists(c);
    c.OnDisable();
}

// Awakes every component before enabling any, so OnEnable can rely on its siblings. Both loops
// check the active state each time because a callback may deactivate the object, and use indices
// because one may add components.
void Engine::OnObjectActivated(GameObject& go)
{
    // Components added by an earlier component's Awake are awoken by AttachComponent itself.
    for (std::size_t i = 0; i < go.m_Components.size(); ++i)
    {
        Component& c = *go.m_Components[i];
        if (!c.m_Destroying && go.ActiveInHierarchy())
            AwakeComponent(c);
    }
    for (std::size_t i = 0; i < go.m_Components.size(); ++i)
    {
        Component& c = *go.m_Components[i];
        if (c.m_Enabled && go.ActiveInHierarchy())
            EnableComponent(c);
    }
}

void Engine::OnObjectDeactivated(GameObject& go)
{
    for (std::size_t i = 0; i < go.m_Components.size(); ++i)
        DisableComponent(*go.m_Components[i], true);
}

// Suspensions nest: only the call that brings the count to zero wakes anything, and only under its
// own root. A null root just lifts the suspension.
void Engine::ResumeLifecycle(GameObject* root)
{
    assert(m_LifecycleSuspended > 0);
    if (--m_LifecycleSuspended > 0 || !root)
        return;
    // Awake the whole tree before any OnEnable, so OnEnable can rely on every sibling being set up.
    ForEachInTree(*root, [&](GameObject& go) {
        if (!go.ActiveInHierarchy() || go.m_Destroying)
            return;
        for (std::size_t i = 0; i < go.m_Components.size(); ++i)
            AwakeComponent(*go.m_Components[i]);
    });
    ForEachInTree(*root, [&](GameObject& go) {
        if (!go.ActiveInHierarchy() || go.m_Destroying)
            return;
        for (std::size_t i = 0; i < go.m_Components.size(); ++i)
            if (go.m_Components[i]->m_Enabled)
                EnableComponent(*go.m_Components[i]);
    });
}

void Engine::Destroy(GameObject* object, float delay)
{
    if (!object)
        return;
    // The due time is in game time and a negative delay counts as zero. At now 12, a delay of 3
    // gives 15, and the object goes at the end of the first frame whose clock has reached that.
    m_PendingDestroys.push_back({Ref<GameObject>(object), {}, m_Time.now + std::max(0.f, delay)});
}

void Engine::Destroy(Component* component, float delay)
{
    if (!component)
        return;
    m_PendingDestroys.push_back({{}, Ref<Component>(component), m_Time.now + std::max(0.f, delay)});
}

void Engine::DestroyImmediate(GameObject* object)
{
    if (!object || object->m_Destroying)
        return;
    Scene& scene = object->GetScene();
    DestroyObjectNow(*object);
    scene.RemoveDestroyed();
}

void Engine::DestroyImmediate(Scene& scene, const std::vector<GameObject*>& roots)
{
    // A root that lies inside an earlier root's tree is already marked as destroying and is
    // skipped.
    for (GameObject* root : roots)
        if (root && !root->m_Destroying)
            DestroyObjectNow(*root);
    scene.RemoveDestroyed();
}

void Engine::ProcessDestroys()
{
    if (m_PendingDestroys.empty())
        return;
    std::vector<PendingDestroy> due;
    std::vector<PendingDestroy> later;
    for (auto& p : m_PendingDestroys)
        (p.due <= m_Time.now ? due : later).push_back(std::move(p));
    // Put back before anything is destroyed, so a Destroy called from OnDisable or OnDestroy joins
    // the queue for a later frame.
    m_PendingDestroys = std::move(later);
    std::vector<Scene*> touched;
    for (auto& p : due)
    {
        if (GameObject* go = p.object.Get(); go && !go->m_Destroying)
        {
            touched.push_back(&go->GetScene());
            DestroyObjectNow(*go);
        }
        else if (Component* c = p.component.Get(); c && !c->m_Destroying)
            DestroyComponentNow(*c);
    }
    // Sorting brings equal pointers together for unique, so each scene is swept once however many
    // of its objects went.
    std::sort(touched.begin(), touched.end());
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
    for (Scene* scene : touched)
        scene->RemoveDestroyed();
}

// Works in phases over the whole tree: mark every object, disable all components, call OnDestroy
// on those that were awoken, then mark everything destroyed. Thus no OnDestroy runs while another
// part of the tree is still enabled. The caller must sweep the scene afterwards.
void Engine::DestroyObjectNow(GameObject& root)
{
    std::vector<GameObject*> tree;
    ForEachInTree(root, [&](GameObject& go) { tree.push_back(&go); });
    for (GameObject* go : tree)
        go->m_Destroying = true;
    for (GameObject* go : tree)
        for (auto& c : go->m_Components)
        {
            DisableComponent(*c, true);
            c->m_Destroying = true;
        }
    for (GameObject* go : tree)
        for (std::size_t i = 0; i < go->m_Components.size(); ++i)
            if (go->m_Components[i]->m_Awoken)
                go->m_Components[i]->OnDestroy();
    for (GameObject* go : tree)
    {
        for (auto& c : go->m_Components)
        {
            // Stopped a second time because OnDisable or OnDestroy may have started new routines.
            m_Routines.StopAll(*c);
            c->MarkDestroyed();
        }
        go->MarkDestroyed();
    }
}

void Engine::DestroyComponentNow(Component& c)
{
    DisableComponent(c, true);
    c.m_Destroying = true;
    if (c.m_Awoken)
        c.OnDestroy();
    m_Routines.StopAll(c);
    c.MarkDestroyed();
    GameObject& go = c.GetGameObject();
    // Frees the component, so c must not be used after this; the owner was fetched beforehand.
    std::erase_if(go.m_Components, [&](const auto& p) { return p.get() == &c; });
}

template <class F>
void Engine::ForEachLiveComponent(F&& f)
{
    // Gathers references before calling anything, since a callback may destroy other components;
    // those are skipped. One that is merely disabled by an earlier callback is still called.
    std::vector<Ref<Component>> all;
    auto collect = [&](const Scene* scene) {
        if (!scene)
            return;
        for (const auto& go : scene->Objects())
            for (const auto& c : go->Components())
                if (c->IsActiveAndEnabled() && c->m_Awoken)
                    all.emplace_back(c.get());
    };
    collect(&m_Scenes.ActiveScene());
    collect(m_Scenes.PersistentScene());
    for (auto& ref : all)
        if (Component* c = ref.Get())
            f(*c);
}

void Engine::NotifyApplicationPause(bool paused)
{
    MakeCurrent();
    ForEachLiveComponent([&](Component& c) { c.OnApplicationPause(paused); });
}

void Engine::NotifyApplicationFocus(bool focused)
{
    MakeCurrent();
    // Set before the callbacks so that HasFocus already gives the new state inside them.
    m_Focused = focused;
    ForEachLiveComponent([&](Component& c) { c.OnApplicationFocus(focused); });
}

void Engine::NotifyApplicationQuit()
{
    MakeCurrent();
    ForEachLiveComponent([&](Component& c) { c.OnApplicationQuit(); });
}

// Only records the request; Step does not act on it, and a later call replaces the status.
void Engine::RequestQuit(int status)
{
    m_QuitRequested = true;
    m_QuitStatus = status;
}

} // namespace vh::engine
