#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace vh::engine
{

class Component;
struct RoutineRecord;

struct RoutineHandle
{
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// A timed behaviour written as a C++20 coroutine: a member function returning Routine that co_awaits the
// waits below. Parameters are taken by value (references would dangle across suspensions).
class Routine
{
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type
    {
        RoutineRecord* record = nullptr;
        std::coroutine_handle<> continuation;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter
        {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : m_Handle(std::exchange(other.m_Handle, {})) {}
    Routine& operator=(Routine&& other) noexcept
    {
        if (this != &other)
        {
            Reset();
            m_Handle = std::exchange(other.m_Handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(m_Handle); }
    Handle Release() { return std::exchange(m_Handle, {}); }

    // Awaiting a routine runs it inside the caller; the caller continues when it ends.
    bool await_ready() const noexcept { return !m_Handle || m_Handle.done(); }
    std::coroutine_handle<> await_suspend(Handle caller) noexcept;
    void await_resume() const noexcept {}

private:
    explicit Routine(Handle h) : m_Handle(h) {}
    void Reset()
    {
        if (m_Handle)
            m_Handle.destroy();
        m_Handle = {};
    }
    Handle m_Handle;
};

enum class WaitKind
{
    None,
    Seconds,
    RealSeconds,
    NextFrame,
    EndOfFrame,
    Until,
};

struct WaitSpec
{
    WaitKind kind = WaitKind::None;
    double deadline = 0.0;
    std::uint64_t notBeforeFrame = 0;
    std::function<bool()> predicate;
};

struct WaitAwaiter
{
    WaitSpec request;
    bool await_ready();
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// Game time, scaled: slows down with the time scale and stands still at 0. Always resumes on a later frame.
WaitAwaiter Wait(float seconds);
// Real time, whatever the time scale.
WaitAwaiter WaitRealtime(float seconds);
WaitAwaiter NextFrame();
// After this frame's LateUpdate and rendering.
WaitAwaiter EndOfFrame();
// Checked once per frame after Update; continues at once if already true.
WaitAwaiter Until(std::function<bool()> predicate);
// Until the routine started with this handle has ended.
WaitAwaiter WaitFor(RoutineHandle handle);

} // namespace vh::engine
