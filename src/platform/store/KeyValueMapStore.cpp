/*
 * Answers the read, write and key calls of a store from one in-memory map, so a write here does
 * not reach the backing storage by itself. Changes gather in that map until a derived class's
 * Flush takes them through Map() and marks them flushed.
 */
#include "platform/store/KeyValueMapStore.h"

namespace vh::platform
{

KeyValueMapStore::KeyValueMapStore(std::string label) : m_Map(std::move(label)) {}

int KeyValueMapStore::GetInt(std::string_view key, int defaultValue) const { return m_Map.GetInt(key, defaultValue); }

float KeyValueMapStore::GetFloat(std::string_view key, float defaultValue) const
{
    return m_Map.GetFloat(key, defaultValue);
}

std::string KeyValueMapStore::GetString(std::string_view key, std::string_view defaultValue) const
{
    return m_Map.GetString(key, defaultValue);
}

void KeyValueMapStore::SetInt(std::string_view key, int value) { m_Map.SetInt(key, value); }
void KeyValueMapStore::SetFloat(std::string_view key, float value) { m_Map.SetFloat(key, value); }
void KeyValueMapStore::SetString(std::string_view key, std::string_view value) { m_Map.SetString(key, value); }
bool KeyValueMapStore::HasKey(std::string_view key) const { return m_Map.HasKey(key); }
void KeyValueMapStore::DeleteKey(std::string_view key) { m_Map.DeleteKey(key); }
// The map remembers this as DeletedAll(), so a flush can clear the storage first and then write
// just the keys set afterwards.
void KeyValueMapStore::DeleteAll() { m_Map.DeleteAll(); }
std::vector<std::string> KeyValueMapStore::Keys() const { return m_Map.Keys(); }
ValueType KeyValueMapStore::TypeOf(std::string_view key) const { return m_Map.TypeOf(key); }

} // namespace vh::platform
