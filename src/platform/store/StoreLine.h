#pragma once

#include "platform/store/KeyValueStore.h"

#include <functional>
#include <string>
#include <string_view>

namespace vh::platform
{

// Backslash, tab, CR and LF written as escapes, so a key or value never breaks its line or its fields.
std::string EscapeStoreText(std::string_view text);

// Keys whose values are never shown (the mail password): listed and got as "<hidden>".
bool IsSecretStoreKey(std::string_view key);
constexpr const char* kHiddenValue = "<hidden>";

// One key as the store tool and the console list it: "key<TAB>type<TAB>value", with floats in the caller's
// form; an unreadable value (logged when the store was opened) shows as the type "unreadable" with no value.
std::string StoreLine(const KeyValueStore& store, const std::string& key,
                      const std::function<std::string(float)>& floatText);

} // namespace vh::platform
