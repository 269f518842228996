#pragma once

#include "ui/localisation/Language.h"

#include <functional>
#include <string>

namespace vh
{

class LabelSet;

// TurkceYap and IngilizceYap, the one switch of both menu controllers, in the order the game does it: every
// label of the controller in the language; the controller's `Language` field and "Language" written and
// flushed; the settings value labels rewritten (by the caller's `rewriteValueLabels`); the settings flushed.
class LanguageSwitch
{
public:
    static void Switch(Language language, const LabelSet& labels, std::string& languageField,
                       const std::function<void(Language)>& rewriteValueLabels);
};

} // namespace vh
