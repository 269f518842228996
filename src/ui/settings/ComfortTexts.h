#pragma once

#include "ui/localisation/LabelTexts.h"
#include "ui/localisation/Language.h"

#include <span>
#include <string>
#include <string_view>

namespace vh
{

// The texts of the comfort and controls pages in both languages: the fixed labels (bound by field name like
// the menus' own), the words a comfort row shows for its stored values, the actions of the controls page and
// the lines the rebinding asks with.
class ComfortTexts
{
public:
    // The comfort and controls pages of a menu.
    static std::span<const LabelText> Labels();
    // The touch layout editor's bar, and the screen a focus loss pauses the game behind.
    static std::span<const LabelText> TouchEditor();
    static std::span<const LabelText> FocusPause();
    // "HOLD" → "BASILI TUT" in Turkish; a word the table does not know comes back as it is.
    static std::string_view Word(std::string_view stored, Language language);
    // An action of the controls page ("Jump", "Horizontal Negative") as the player reads it.
    static std::string_view Action(std::string_view action, Language language);
    // An input's name as the page shows it: keys as their keyboard names ("Left Shift"), mouse buttons and
    // gamepad controls in words ("Fare Sol", "LB", "Left Stick X").
    static std::string_view Input(std::string_view name, Language language);

    // The controls page's prompt while it waits for a key or button of `device` ("KEYBOARD" or "GAMEPAD").
    static std::string WaitingFor(std::string_view action, bool gamepad, Language language);
    // "'K' is already bound to Crouch": the clash question, with the two answers.
    static std::string Clash(std::string_view input, std::string_view otherAction, Language language);
    static std::string_view KeepOld(Language language);
    static std::string_view TakeNew(Language language);
    // What an unbound cell shows.
    static std::string_view Unbound(Language language);
};

} // namespace vh
