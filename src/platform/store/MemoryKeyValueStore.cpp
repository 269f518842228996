#include "platform/store/MemoryKeyValueStore.h"

namespace vh::platform
{

MemoryKeyValueStore::MemoryKeyValueStore(std::string label) : m_Map(std::move(label)) {}

int MemoryKeyValueStore::GetInt(std::string_view key, int defaultValue) const
{
    return m_Map.GetInt(key, defaultValue);
}

float MemoryKeyValueStore::GetFloat(std::string_view key, float defaultValue) const
{
    return m_Map.GetFloat(key, defaultValue);
}

std::string MemoryKeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const
{
    return m_Map.GetString(key, defaultValue);
}

void MemoryKeyValueStore::SetInt(std::string_view key, int value) { m_Map.SetInt(key, value); }
void MemoryKeyValueStore::SetFloat(std::string_view key, float value) { m_Map.SetFloat(key, value); }
void MemoryKeyValueStore::SetString(std::string_view key, std::string_view value) { m_Map.SetString(key, value); }
bool MemoryKeyValueStore::HasKey(std::string_view key) const { return m_Map.HasKey(key); }
void MemoryKeyValueStore::DeleteKey(std::string_view key) { m_Map.DeleteKey(key); }
void MemoryKeyValueStore::DeleteAll() { m_Map.DeleteAll(); }

bool MemoryKeyValueStore::Flush()
{
    ++m_FlushCount;
    m_Committed = m_Map.All();
    m_Map.MarkFlushed();
    return true;
}

std::vector<std::string> MemoryKeyValueStore::Keys() const { return m_Map.Keys(); }
ValueType MemoryKeyValueStore::TypeOf(std::string_view key) const { return m_Map.TypeOf(key); }

MemoryKeyValueStore MemoryKeyValueStore::Reopened() const
{
    MemoryKeyValueStore store(m_Map.Label());
    store.m_Committed = m_Committed;
    store.m_Map.Load(m_Committed);
    return store;
}

} // namespace vh::platform
