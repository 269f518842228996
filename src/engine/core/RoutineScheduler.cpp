#include "engine/core/RoutineScheduler.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace vh::engine
{

RoutineScheduler::~RoutineScheduler()
{
    for (auto& r : m_Records)
        if (r->top)
            r->top.destroy();
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine)
{
    if (!routine.Valid())
        return {};
    auto record = std::make_unique<RoutineRecord>();
    record->id = m_NextId++;
    record->scheduler = this;
    record->top = routine.Release();
    record->leaf = record->top;
    record->owner = &owner;
    record->ownerLife = owner.Life();
    record->top.promise().record = record.get();
    RoutineRecord& r = *record;
    m_Records.push_back(std::move(record));
    ++owner.m_RoutineCount;
    const RoutineHandle handle{r.id};
    Resume(r);
    return handle;
}

void RoutineScheduler::Stop(RoutineHandle handle)
{
    for (auto& r : m_Records)
        if (r->id == handle.id && !r->stopped)
        {
            r->stopped = true;
            if (!r->running)
                Finish(*r);
            return;
        }
}

void RoutineScheduler::StopAll(Component& owner)
{
    if (owner.m_RoutineCount == 0)
        return;
    for (auto& r : m_Records)
        if (r->owner == &owner && !r->stopped)
        {
            r->stopped = true;
            if (!r->running)
                Finish(*r);
        }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const
{
    return std::any_of(m_Records.begin(), m_Records.end(),
                       [&](const auto& r) { return r->id == handle.id && !r->stopped; });
}

bool RoutineScheduler::IsDue(const RoutineRecord& r) const
{
    if (r.stopped || r.running)
        return false;
    switch (r.wait.kind)
    {
    case WaitKind::None:
        return false;
    case WaitKind::Seconds:
        return m_Time.frame >= r.wait.notBeforeFrame && m_Time.now >= r.wait.deadline;
    case WaitKind::RealSeconds:
        return m_Time.frame >= r.wait.notBeforeFrame && m_Time.unscaledNow >= r.wait.deadline;
    case WaitKind::NextFrame:
        return m_Time.frame >= r.wait.notBeforeFrame;
    case WaitKind::EndOfFrame:
        return false;
    case WaitKind::Until:
        return r.wait.predicate && r.wait.predicate();
    }
    return false;
}

void RoutineScheduler::ResumeDue()
{
    // Collect first: routines resumed here may start others, which must wait for the next pass.
    std::vector<RoutineRecord*> due;
    for (auto& r : m_Records)
        if (IsDue(*r))
            due.push_back(r.get());
    for (RoutineRecord* r : due)
        if (!r->stopped)
            Resume(*r);
    Compact();
}

void RoutineScheduler::ResumeEndOfFrame()
{
    std::vector<RoutineRecord*> due;
    for (auto& r : m_Records)
        if (!r->stopped && !r->running && r->wait.kind == WaitKind::EndOfFrame)
            due.push_back(r.get());
    for (RoutineRecord* r : due)
        if (!r->stopped)
            Resume(*r);
    Compact();
}

void RoutineScheduler::Resume(RoutineRecord& r)
{
    if (!r.ownerLife->alive)
    {
        r.stopped = true;
        Finish(r);
        return;
    }
    r.wait = WaitSpec{};
    r.running = true;
    r.leaf.resume();
    r.running = false;
    if (r.stopped || r.top.done())
    {
        r.stopped = true;
        Finish(r);
    }
}

void RoutineScheduler::Finish(RoutineRecord& r)
{
    if (!r.top)
        return;
    // Destroying the outermost frame destroys the awaited inner routines it holds.
    r.top.destroy();
    r.top = {};
    r.leaf = {};
    r.wait = WaitSpec{};
    if (r.ownerLife->alive && r.owner->m_RoutineCount > 0)
        --r.owner->m_RoutineCount;
    m_NeedsCompact = true;
}

void RoutineScheduler::Compact()
{
    if (!m_NeedsCompact)
        return;
    std::erase_if(m_Records, [](const auto& r) { return !r->top; });
    m_NeedsCompact = false;
}

WaitAwaiter WaitFor(RoutineHandle handle)
{
    return Until([handle] { return !Engine::Current().Routines().IsRunning(handle); });
}

} // namespace vh::engine
