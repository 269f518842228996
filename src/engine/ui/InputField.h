#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace vh::engine
{

class GameObject;
class Text;

// A text the player types: selecting it (a press on it, or Focus) makes it the one the window's text input
// and the phone's keyboard write to, until something else is selected. Every way text arrives — the window's
// text input, a paste, the console's `type` — goes through TypeText, which keeps only valid UTF-8 and no
// control character but the line feed (multi-line only) and the tab. The caret counts bytes but always sits
// between code points; Backspace removes one whole code point ("ş" at once).
class InputField : public Component, public ISelectHandler, public IDeselectHandler
{
public:
    // Shows the text (and the caret while focused); its rich text is switched off, so typed tags stay text.
    Ref<Text> m_TextComponent;
    // Shown while the text is empty.
    Ref<GameObject> m_Placeholder;
    bool m_MultiLine = true;
    // Code points at most; 0 for no limit.
    int m_CharacterLimit = 0;
    bool m_Interactable = true;

    void Configure(const Config& config) override;
    void Start() override;
    void OnDisable() override;

    // The field the window's text input goes to now: the selected object's field while it can be typed in.
    static InputField* Focused();

    const std::string& GetText() const { return m_Text; }
    // Replaces the text (cleaned as typed text is); the caret goes to its end.
    void SetText(std::string_view text);
    std::size_t Caret() const { return m_Caret; }
    // Code points in the text.
    std::size_t Length() const;

    // Inserts at the caret; false when nothing could be inserted (not interactable, limit reached, nothing
    // left after cleaning).
    bool TypeText(std::string_view utf8);
    bool Paste(std::string_view utf8) { return TypeText(utf8); }
    // Removes the code point before the caret.
    bool Backspace();
    // A line break where the caret is (multi-line), else nothing.
    bool NewLine();
    // Moves the caret by whole code points.
    void MoveCaret(int codePoints);

    bool IsFocused() const { return m_Focused; }
    // Selects it in the scene's event system (or just focuses it when there is none).
    void Focus();
    void SetInteractable(bool interactable);
    bool IsInteractable() const { return m_Interactable && IsActiveAndEnabled(); }

    void OnSelect(BaseEventData& data) override;
    void OnDeselect(BaseEventData& data) override;
    bool IsSelectable() const override { return IsInteractable(); }

    // What TypeText keeps of `utf8`: valid UTF-8 without control characters but line feed (when
    // `multiLine`; a CR or CR LF becomes one) and tab.
    static std::string Clean(std::string_view utf8, bool multiLine);

private:
    void Refresh();

    std::string m_Text;
    std::size_t m_Caret = 0;
    bool m_Focused = false;
};

} // namespace vh::engine
