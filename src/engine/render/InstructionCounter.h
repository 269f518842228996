#pragma once

#include <cstdint>
#include <vector>

namespace vh::engine
{

// Counts the instructions every thread of this process retires in user space (Linux performance counters),
// for figures that other programs on the machine don't disturb. The threads are those running when it
// starts; where the kernel refuses counters (or off Linux) it counts nothing and says so.
class InstructionCounter
{
public:
    InstructionCounter() = default;
    ~InstructionCounter();
    InstructionCounter(const InstructionCounter&) = delete;
    InstructionCounter& operator=(const InstructionCounter&) = delete;

    bool Start();
    void Stop();
    bool Counting() const { return !m_Counters.empty(); }
    // Instructions retired so far by all the counted threads.
    std::uint64_t Read() const;

private:
    std::vector<int> m_Counters;
};

} // namespace vh::engine
