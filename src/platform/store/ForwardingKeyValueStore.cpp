/*
 * Hands each store call to whatever store Target() returns at that moment, with the arguments and
 * the result passed through unchanged. Nothing is cached here, so a derived class may switch
 * stores between two calls, and an override that changes one call leaves the others going straight
 * to the target.
 */
#include "platform/store/ForwardingKeyValueStore.h"

namespace vh::platform
{

int ForwardingKeyValueStore::GetInt(std::string_view key, int defaultValue) const
{
    // The default travels along, so the target decides when it applies.
    return Target().GetInt(key, defaultValue);
}

float ForwardingKeyValueStore::GetFloat(std::string_view key, float defaultValue) const
{
    return Target().GetFloat(key, defaultValue);
}

std::string ForwardingKeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const
{
    return Target().GetString(key, defaultValue);
}

void ForwardingKeyValueStore::SetInt(std::string_view key, int value) { Target().SetInt(key, value); }
void ForwardingKeyValueStore::SetFloat(std::string_view key, float value) { Target().SetFloat(key, value); }
void ForwardingKeyValueStore::SetString(std::string_view key, std::string_view value)
{
    Target().SetString(key, value);
}
bool ForwardingKeyValueStore::HasKey(std::string_view key) const { return Target().HasKey(key); }
void ForwardingKeyValueStore::DeleteKey(std::string_view key) { Target().DeleteKey(key); }
void ForwardingKeyValueStore::DeleteAll() { Target().DeleteAll(); }
// The result is the target's own.
bool ForwardingKeyValueStore::Flush() { return Target().Flush(); }
std::vector<std::string> ForwardingKeyValueStore::Keys() const { return Target().Keys(); }
ValueType ForwardingKeyValueStore::TypeOf(std::string_view key) const { return Target().TypeOf(key); }

} // namespace vh::platform
