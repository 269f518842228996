/*
 * Turns one store entry into a line of three tab-separated fields without changing the store. The
 * stored type is looked up first and decides which getter supplies the value, while the key and
 * any string value are escaped.
 */
#include "platform/store/StoreLine.h"

#include "engine/core/NumberText.h"
#include "platform/store/ValueType.h"

namespace vh::platform
{

std::string EscapeStoreText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        switch (c)
        {
        // Escaping the backslash itself keeps the result unambiguous: a real tab becomes \t, a
        // backslash followed by the letter t becomes \\t.
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    return out;
}

bool IsSecretStoreKey(std::string_view key) { return key == "mailFromPassword"; }

std::string StoreLine(const KeyValueStore& store, const std::string& key,
                      const std::function<std::string(float)>& floatText)
{
    std::string value;
    const ValueType type = store.TypeOf(key);
    // An absent secret key skips this and lists as "none", which tells an unset password from a
    // hidden one.
    if (IsSecretStoreKey(key) && type != ValueType::None)
        return EscapeStoreText(key) + "\t" + std::string(ValueTypeName(type)) + "\t" + kHiddenValue;
    switch (type)
    {
    case ValueType::Int:
        value = engine::NumberText::Whole(store.GetInt(key));
        break;
    case ValueType::Float:
        value = floatText(store.GetFloat(key));
        break;
    case ValueType::String:
        value = EscapeStoreText(store.GetString(key));
        break;
    case ValueType::None:
    case ValueType::Unreadable:
        break;
    }
    return EscapeStoreText(key) + "\t" + std::string(ValueTypeName(type)) + "\t" + value;
}

} // namespace vh::platform
