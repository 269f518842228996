/*
 * Connects nested coroutines and their waits to the scheduler's record. A routine that awaits
 * another passes on its record and control, and record->leaf follows the innermost one: when A
 * awaits B, leaf moves to B, then back to A when B ends. A wait that suspends stores its WaitSpec
 * in that record.
 */
#include "engine/core/Routine.h"

#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"

#include <exception>

namespace vh::engine
{

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept
{
    promise_type& p = h.promise();
    if (p.continuation)
    {
        if (p.record)
            p.record->leaf = p.continuation;
        return p.continuation;
    }
    // With no caller waiting, control returns to whoever resumed the routine.
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception()
{
    try
    {
        // Rethrown to learn its type. The exception stops here, so the routine counts as ended and
        // a caller awaiting it carries on.
        throw;
    }
    catch (const std::exception& e)
    {
        Log::Error(std::string("Routine stopped by an error: ") + e.what());
    }
    catch (...)
    {
        Log::Error("Routine stopped by an unknown error");
    }
}

std::coroutine_handle<> Routine::await_suspend(Handle caller) noexcept
{
    promise_type& child = m_Handle.promise();
    child.continuation = caller;
    child.record = caller.promise().record;
    if (child.record)
        child.record->leaf = m_Handle;
    return m_Handle;
}

bool WaitAwaiter::await_ready()
{
    // An empty predicate counts as true; the other kinds suspend even for zero seconds.
    if (request.kind == WaitKind::Until)
        return !request.predicate || request.predicate();
    return false;
}

void WaitAwaiter::await_suspend(Routine::Handle h)
{
    RoutineRecord* record = h.promise().record;
    if (!record)
        return;
    const TimeState& time = record->scheduler->Time();
    switch (request.kind)
    {
    case WaitKind::Seconds:
        // Until here `deadline` held a duration, so time counts from the co_await: Wait(2) awaited
        // at 10 gives 12.
        request.deadline += time.now;
        break;
    case WaitKind::RealSeconds:
        request.deadline += time.unscaledNow;
        break;
    default:
        break;
    }
    request.notBeforeFrame = time.frame + 1;
    record->wait = std::move(request);
}

WaitAwaiter Wait(float seconds) { return {WaitSpec{WaitKind::Seconds, seconds, 0, {}}}; }
WaitAwaiter WaitRealtime(float seconds) { return {WaitSpec{WaitKind::RealSeconds, seconds, 0, {}}}; }
WaitAwaiter NextFrame() { return {WaitSpec{WaitKind::NextFrame, 0.0, 0, {}}}; }
WaitAwaiter EndOfFrame() { return {WaitSpec{WaitKind::EndOfFrame, 0.0, 0, {}}}; }
WaitAwaiter Until(std::function<bool()> predicate) { return {WaitSpec{WaitKind::Until, 0.0, 0, std::move(predicate)}}; }

} // namespace vh::engine
