/*
 * Translates between key codes and their console names, with one table serving both directions.
 * Parse searches it by name or by number, and Name searches it by code. A name returned for a
 * listed key parses back to that key, while an unlisted code is written as a number that Parse
 * refuses.
 */
#include "console/KeyCodeNames.h"

#include "console/ConsoleFormat.h"
#include "engine/core/NumberText.h"

namespace vh
{
namespace
{
using engine::KeyCode;

// The view points at a string literal in the table, so no entry owns or copies its text.
struct KeyName
{
    std::string_view name;
    KeyCode key;
};

// A key missing here cannot be given to Parse by name or by number. The digit keys are entered as
// "Alpha0" to "Alpha9", since a bare "5" is read as key code 5. Searches run from the top, so the
// first match wins.
constexpr KeyName kKeys[] = {
    {"Backspace", KeyCode::Backspace},
    {"Tab", KeyCode::Tab},
    {"Return", KeyCode::Return},
    {"Escape", KeyCode::Escape},
    {"Space", KeyCode::Space},
    {"Quote", KeyCode::Quote},
    {"Comma", KeyCode::Comma},
    {"Minus", KeyCode::Minus},
    {"Period", KeyCode::Period},
    {"Slash", KeyCode::Slash},
    {"Alpha0", KeyCode::Alpha0},
    {"Alpha1", KeyCode::Alpha1},
    {"Alpha2", KeyCode::Alpha2},
    {"Alpha3", KeyCode::Alpha3},
    {"Alpha4", KeyCode::Alpha4},
    {"Alpha5", KeyCode::Alpha5},
    {"Alpha6", KeyCode::Alpha6},
    {"Alpha7", KeyCode::Alpha7},
    {"Alpha8", KeyCode::Alpha8},
    {"Alpha9", KeyCode::Alpha9},
    {"Semicolon", KeyCode::Semicolon},
    {"Equals", KeyCode::Equals},
    {"LeftBracket", KeyCode::LeftBracket},
    {"Backslash", KeyCode::Backslash},
    {"RightBracket", KeyCode::RightBracket},
    {"BackQuote", KeyCode::BackQuote},
    {"A", KeyCode::A},
    {"B", KeyCode::B},
    {"C", KeyCode::C},
    {"D", KeyCode::D},
    {"E", KeyCode::E},
    {"F", KeyCode::F},
    {"G", KeyCode::G},
    {"H", KeyCode::H},
    {"I", KeyCode::I},
    {"J", KeyCode::J},
    {"K", KeyCode::K},
    {"L", KeyCode::L},
    {"M", KeyCode::M},
    {"N", KeyCode::N},
    {"O", KeyCode::O},
    {"P", KeyCode::P},
    {"Q", KeyCode::Q},
    {"R", KeyCode::R},
    {"S", KeyCode::S},
    {"T", KeyCode::T},
    {"U", KeyCode::U},
    {"V", KeyCode::V},
    {"W", KeyCode::W},
    {"X", KeyCode::X},
    {"Y", KeyCode::Y},
    {"Z", KeyCode::Z},
    {"Delete", KeyCode::Delete},
    {"UpArrow", KeyCode::UpArrow},
    {"DownArrow", KeyCode::DownArrow},
    {"RightArrow", KeyCode::RightArrow},
    {"LeftArrow", KeyCode::LeftArrow},
    {"Insert", KeyCode::Insert},
    {"Home", KeyCode::Home},
    {"End", KeyCode::End},
    {"PageUp", KeyCode::PageUp},
    {"PageDown", KeyCode::PageDown},
    {"F1", KeyCode::F1},
    {"F2", KeyCode::F2},
    {"F3", KeyCode::F3},
    {"F4", KeyCode::F4},
    {"F5", KeyCode::F5},
    {"F6", KeyCode::F6},
    {"F7", KeyCode::F7},
    {"F8", KeyCode::F8},
    {"F9", KeyCode::F9},
    {"F10", KeyCode::F10},
    {"F11", KeyCode::F11},
    {"F12", KeyCode::F12},
    {"RightShift", KeyCode::RightShift},
    {"LeftShift", KeyCode::LeftShift},
    {"RightControl", KeyCode::RightControl},
    {"LeftControl", KeyCode::LeftControl},
    {"RightAlt", KeyCode::RightAlt},
    {"LeftAlt", KeyCode::LeftAlt},
    {"Mouse0", KeyCode::Mouse0},
    {"Mouse1", KeyCode::Mouse1},
    {"Mouse2", KeyCode::Mouse2},
};

// Lengths must match first, which also keeps the index valid for both views. "leftshift" equals
// "LeftShift", but "Left" does not.
bool SameIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        // Shifts only 'A' to 'Z', whatever the locale: 'Q' is 81 - 65 + 97 = 113, which is 'q'.
        // Other bytes are compared unchanged.
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}
} // namespace

// Text that reads as an integer is compared with the codes only, other text with the names only.
// `key` is written only on a match, so the caller's value survives a false return.
bool KeyCodeNames::Parse(std::string_view text, KeyCode& key)
{
    int code = 0;
    const bool number = ConsoleFormat::ParseInt(text, code);
    for (const KeyName& k : kKeys)
        if (number ? static_cast<int>(k.key) == code : SameIgnoringAsciiCase(k.name, text))
        {
            key = k.key;
            return true;
        }
    return false;
}

std::string KeyCodeNames::Name(KeyCode key)
{
    for (const KeyName& k : kKeys)
        if (k.key == key)
            return std::string(k.name);
    // Keeps an unlisted key printable instead of returning an empty name.
    return engine::NumberText::Whole(static_cast<int>(key));
}

} // namespace vh
