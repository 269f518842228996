#pragma once

#include <atomic>
#include <cstdint>

namespace vh
{

// Identifies one listener, approver or filter added to an event primitive, for removing it later.
// Handles are unique across all primitives of a run, so a handle from another primitive removes nothing.
struct ListenerHandle
{
    std::uint64_t m_Id = 0;

    bool IsValid() const { return m_Id != 0; }
    explicit operator bool() const { return IsValid(); }
    bool operator==(const ListenerHandle&) const = default;

    static ListenerHandle Next()
    {
        static std::atomic<std::uint64_t> counter{0};
        return ListenerHandle{counter.fetch_add(1, std::memory_order_relaxed) + 1};
    }
};

} // namespace vh
