/*
 * Wraps a memory store and counts the three kinds of set and the flushes before passing them on,
 * so tests can tell a skipped write from a repeated one.
 */
#pragma once

#include "platform/store/ForwardingKeyValueStore.h"
#include "platform/store/MemoryKeyValueStore.h"

namespace vh::test
{

// A memory store that counts the writes and flushes it is asked for.
class CountingStore final : public platform::ForwardingKeyValueStore
{
public:
    platform::MemoryKeyValueStore memory{"counted"};
    int writes = 0;
    int flushes = 0;

    void SetInt(std::string_view key, int value) override { ++writes, memory.SetInt(key, value); }
    void SetFloat(std::string_view key, float value) override { ++writes, memory.SetFloat(key, value); }
    void SetString(std::string_view key, std::string_view value) override { ++writes, memory.SetString(key, value); }
    bool Flush() override { return ++flushes, memory.Flush(); }

protected:
    // The base class asks for a changeable store from a const method, so the const is cast away.
    platform::KeyValueStore& Target() const override { return const_cast<platform::MemoryKeyValueStore&>(memory); }
};

} // namespace vh::test
