#pragma once

#include "ui/localisation/Language.h"

#include <span>
#include <string_view>
#include <vector>

namespace vh
{

// One label a menu controller writes when the language switches: the controller's field naming the label,
// and its two texts, exactly as the player reads them.
struct LabelText
{
    std::string_view field;
    std::string_view turkish;
    std::string_view english;

    std::string_view In(Language language) const { return language == Language::Turkish ? turkish : english; }
};

// The constant tables of the two controllers' labels.
class LabelTexts
{
public:
    // Written by both controllers (FeedbackText1 is not: its Turkish text differs between them).
    static std::span<const LabelText> Shared();
    static std::span<const LabelText> MainMenuOnly();
    static std::span<const LabelText> InGameOnly();

    // Everything the main-menu controller `Menu` writes, and everything the in-game `ExtraMenu` writes.
    static std::vector<LabelText> MainMenu();
    static std::vector<LabelText> InGame();
};

} // namespace vh
