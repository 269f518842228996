/*
 * Flush copies the live values into a second map that stands in for the disk, and Reopened loads
 * from that copy.
 */
#include "platform/store/MemoryKeyValueStore.h"

namespace vh::platform
{

MemoryKeyValueStore::MemoryKeyValueStore(std::string label) : KeyValueMapStore(std::move(label)) {}

bool MemoryKeyValueStore::Flush()
{
    ++m_FlushCount;
    m_Committed = Map().All();
    Map().MarkFlushed();
    return true;
}

MemoryKeyValueStore MemoryKeyValueStore::Reopened() const
{
    MemoryKeyValueStore store(Map().Label());
    // Lets the new store be reopened in turn before its first flush.
    store.m_Committed = m_Committed;
    store.Map().Load(m_Committed);
    return store;
}

} // namespace vh::platform
