#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <memory>
#include <vector>

namespace vh::engine
{

class TimeState;
class RoutineScheduler;

struct RoutineRecord
{
    std::uint64_t id = 0;
    RoutineScheduler* scheduler = nullptr;
    Routine::Handle top;
    std::coroutine_handle<> leaf;
    Component* owner = nullptr;
    std::shared_ptr<LifeToken> ownerLife;
    WaitSpec wait;
    bool running = false;
    bool stopped = false;
};

// Owns every running routine and resumes those whose wait is over, in start order.
class RoutineScheduler
{
public:
    explicit RoutineScheduler(const TimeState& time) : m_Time(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(Component& owner);
    bool IsRunning(RoutineHandle handle) const;

    // The frame loop's routine phases.
    void ResumeDue();
    void ResumeEndOfFrame();

    std::size_t Count() const { return m_Records.size(); }
    const TimeState& Time() const { return m_Time; }

private:
    bool IsDue(const RoutineRecord& r) const;
    void Resume(RoutineRecord& r);
    void Finish(RoutineRecord& r);
    void Compact();

    const TimeState& m_Time;
    std::vector<std::unique_ptr<RoutineRecord>> m_Records;
    std::uint64_t m_NextId = 1;
    bool m_NeedsCompact = false;
};

} // namespace vh::engine
