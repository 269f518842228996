/*
 * Opens one hardware instruction counter for each thread found in /proc/self/task and adds them up
 * on Read. Start is all or nothing: one refusal closes the counters already opened. Counting
 * begins as each counter opens, so the cost of a stretch of work is the difference between two
 * reads.
 */
#include "engine/render/InstructionCounter.h"

#if defined(__linux__)
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <linux/perf_event.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace vh::engine
{

InstructionCounter::~InstructionCounter() { Stop(); }

#if defined(__linux__)

bool InstructionCounter::Start()
{
    Stop();
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks)
        return false;
    while (const dirent* entry = readdir(tasks))
    {
        if (entry->d_name[0] == '.')
            continue;
        perf_event_attr attr;
        // The zeroed fields matter: the counter starts enabled, isn't inherited by new threads,
        // and yields the single 64-bit value Read expects.
        std::memset(&attr, 0, sizeof(attr));
        attr.size = sizeof(attr);
        attr.type = PERF_TYPE_HARDWARE;
        attr.config = PERF_COUNT_HW_INSTRUCTIONS;
        // Leaving out the kernel also lets unprivileged processes count under stricter perf
        // settings.
        attr.exclude_kernel = 1;
        attr.exclude_hv = 1;
        const auto thread = static_cast<pid_t>(std::strtol(entry->d_name, nullptr, 10));
        const long fd = syscall(SYS_perf_event_open, &attr, thread, -1, -1, 0);
        if (fd < 0)
        {
            closedir(tasks);
            Stop();
            return false;
        }
        m_Counters.push_back(static_cast<int>(fd));
    }
    closedir(tasks);
    return !m_Counters.empty();
}

void InstructionCounter::Stop()
{
    for (int fd : m_Counters)
        close(fd);
    m_Counters.clear();
}

std::uint64_t InstructionCounter::Read() const
{
    std::uint64_t total = 0;
    for (int fd : m_Counters)
    {
        std::uint64_t value = 0;
        // A failed or short read adds nothing to the total.
        if (read(fd, &value, sizeof(value)) == static_cast<ssize_t>(sizeof(value)))
            total += value;
    }
    return total;
}

#else

bool InstructionCounter::Start() { return false; }
void InstructionCounter::Stop() {}
std::uint64_t InstructionCounter::Read() const { return 0; }

#endif

} // namespace vh::engine
