/*
 * Edits a UTF-8 string at a byte caret and shows the result in a text component. Incoming text
 * passes through Clean and is cut to the character limit in whole code points before it is stored.
 * Since only valid UTF-8 gets in, the caret code can find code point boundaries just by skipping
 * continuation bytes. Focus follows the event system's select and deselect calls, and changes to
 * the text, caret or focus end in Refresh, which updates what is displayed.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

namespace vh::engine
{
namespace
{
// Bytes of the valid UTF-8 sequence at `at`, or 0 when it is not one (overlong forms, surrogates and code
// points beyond U+10FFFF are not).
std::size_t SequenceLength(std::string_view s, std::size_t at, char32_t& codePoint)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    if (lead < 0x80)
    {
        codePoint = lead;
        return 1;
    }
    // Leads 0xC0 and 0xC1 could only begin overlong two-byte forms, so they are refused here and
    // the overlong test below needs only lengths 3 and 4.
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2, codePoint = lead & 0x1F;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, codePoint = lead & 0x0F;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, codePoint = lead & 0x07;
    else
        return 0;
    // Must come before the loop, which would otherwise read past the end of a cut-off sequence.
    if (at + length > s.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i)
    {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: for C5 9F, 0x05 shifted by six plus 0x1F gives
        // 0x15F, "ş".
        codePoint = (codePoint << 6) | (byte(at + i) & 0x3F);
    }
    const bool overlong = (length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000);
    if (overlong || (codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF)
        return 0;
    return length;
}

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::size_t CountCodePoints(std::string_view s)
{
    std::size_t n = 0;
    for (const char c : s)
        n += !IsContinuation(c);
    return n;
}
} // namespace

void InputField::Configure(const Config& c)
{
    c.ReadRef("m_TextComponent", m_TextComponent);
    c.ReadRef("m_Placeholder", m_Placeholder);
    c.Read("m_MultiLine", m_MultiLine);
    c.Read("m_CharacterLimit", m_CharacterLimit);
    c.Read("m_Interactable", m_Interactable);
}

void InputField::Start()
{
    if (Text* text = m_TextComponent.Get())
        text->m_RichText = false;
    Refresh();
}

void InputField::OnDisable()
{
    m_Focused = false;
    Refresh();
}

InputField* InputField::Focused()
{
    EventSystem* events = EventSystem::Current();
    GameObject* selected = events ? events->CurrentSelectedGameObject() : nullptr;
    InputField* field = selected ? selected->GetComponent<InputField>() : nullptr;
    // Being selected is not enough: SetInteractable(false) and OnDisable clear m_Focused without
    // changing the selection.
    return field && field->m_Focused && field->IsInteractable() &&
                   CanvasGroup::AllowsInteraction(field->GetGameObject())
               ? field
               : nullptr;
}

std::string InputField::Clean(std::string_view utf8, bool multiLine)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();)
    {
        char32_t cp = 0;
        const std::size_t length = SequenceLength(utf8, at, cp);
        if (length == 0)
        {
            // Skips a single byte, not a whole sequence, so a good character after a broken lead
            // survives: C5 41 keeps the "A".
            ++at;
            continue;
        }
        if (cp == U'\r')
        {
            if (multiLine)
                out += '\n';
            // CR LF is consumed as a pair, or its LF would add a second line break.
            at += at + 1 < utf8.size() && utf8[at + 1] == '\n' ? 2 : 1;
            continue;
        }
        const bool control = cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0);
        if (!control || cp == U'\t' || (cp == U'\n' && multiLine))
            out.append(utf8.substr(at, length));
        at += length;
    }
    return out;
}

std::size_t InputField::Length() const { return CountCodePoints(m_Text); }

void InputField::SetText(std::string_view text)
{
    m_Text = Clean(text, m_MultiLine);
    if (m_CharacterLimit > 0)
    {
        // Steps over whole code points so the cut never splits one: with a limit of 2, "aşb" (4
        // bytes) is cut at byte 3, leaving "aş".
        std::size_t kept = 0, at = 0;
        while (at < m_Text.size() && kept < static_cast<std::size_t>(m_CharacterLimit))
        {
            ++at;
            while (at < m_Text.size() && IsContinuation(m_Text[at]))
                ++at;
            ++kept;
        }
        m_Text.resize(at);
    }
    m_Caret = m_Text.size();
    Refresh();
}

bool InputField::TypeText(std::string_view utf8)
{
    if (!m_Interactable)
        return false;
    std::string clean = Clean(utf8, m_MultiLine);
    if (m_CharacterLimit > 0)
    {
        const std::size_t have = Length();
        const std::size_t limit = static_cast<std::size_t>(m_CharacterLimit);
        // The test keeps the unsigned subtraction from wrapping when the text is already longer
        // than the limit, as it can be if the limit is lowered later.
        const std::size_t room = have >= limit ? 0 : limit - have;
        std::size_t kept = 0, at = 0;
        while (at < clean.size() && kept < room)
        {
            ++at;
            while (at < clean.size() && IsContinuation(clean[at]))
                ++at;
            ++kept;
        }
        clean.resize(at);
    }
    if (clean.empty())
        return false;
    m_Text.insert(m_Caret, clean);
    m_Caret += clean.size();
    Refresh();
    return true;
}

bool InputField::Backspace()
{
    if (!m_Interactable || m_Caret == 0)
        return false;
    // Walks back to the lead byte: in "aş" with the caret at 3, from goes 2, then 1, and two bytes
    // are erased.
    std::size_t from = m_Caret - 1;
    while (from > 0 && IsContinuation(m_Text[from]))
        --from;
    m_Text.erase(from, m_Caret - from);
    m_Caret = from;
    Refresh();
    return true;
}

bool InputField::NewLine() { return m_MultiLine && TypeText("\n"); }

void InputField::MoveCaret(int codePoints)
{
    // Only one of the two loops runs, depending on the sign, and a move larger than the text stops
    // at its start or end.
    for (; codePoints < 0 && m_Caret > 0; ++codePoints)
        do
            --m_Caret;
        while (m_Caret > 0 && IsContinuation(m_Text[m_Caret]));
    for (; codePoints > 0 && m_Caret < m_Text.size(); --codePoints)
        do
            ++m_Caret;
        while (m_Caret < m_Text.size() && IsContinuation(m_Text[m_Caret]));
    Refresh();
}

void InputField::Focus()
{
    // An object not yet selected gets its focus through OnSelect; one that already is gets it
    // directly, which brings focus back after SetInteractable turned it off and on.
    if (EventSystem* events = EventSystem::Current(); events && events->CurrentSelectedGameObject() != &GetGameObject())
        events->SetSelectedGameObject(&GetGameObject());
    else if (IsInteractable())
    {
        m_Focused = true;
        Refresh();
    }
}

void InputField::SetInteractable(bool interactable)
{
    m_Interactable = interactable;
    if (!interactable)
        m_Focused = false;
    Refresh();
}

void InputField::OnSelect(BaseEventData&)
{
    m_Focused = IsInteractable();
    Refresh();
}

void InputField::OnDeselect(BaseEventData&)
{
    m_Focused = false;
    Refresh();
}

void InputField::Refresh()
{
    if (Text* text = m_TextComponent.Get())
    {
        // The caret bar goes into a copy, so it never becomes part of m_Text or counts towards the
        // limit.
        std::string shown = m_Text;
        if (m_Focused)
            shown.insert(m_Caret, "|");
        text->SetText(std::move(shown));
    }
    if (GameObject* placeholder = m_Placeholder.Get())
        placeholder->SetActive(m_Text.empty() && !m_Focused);
}

} // namespace vh::engine
