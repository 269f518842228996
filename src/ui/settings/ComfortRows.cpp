/*
 * Turns the settings table into rows: a label field name, a value label and two step handlers for
 * each setting. A handler ends in Step, which reads the value in force, stores the neighbouring
 * one, rewrites that row's label and then tells the owner. No value is cached here; labels and
 * console lines are read from ComfortSettings each time.
 */
#include "ui/settings/ComfortRows.h"

#include "engine/core/Config.h"
#include "engine/ui/Text.h"
#include "ui/settings/ComfortSettings.h"
#include "ui/settings/ComfortTexts.h"

#include <cmath>
#include <deque>

namespace vh
{
namespace
{
// The label tables hold views: the field names must outlive every LabelSet made from them.
const std::deque<std::string>& FieldNames()
{
    // Built once and kept until the program ends, so views into these strings stay valid for each
    // ComfortRows made later.
    static const std::deque<std::string> names = [] {
        std::deque<std::string> out;
        for (const ComfortSetting& s : ComfortSettings::All())
            out.push_back(ComfortRows::LabelField(s));
        return out;
    }();
    return names;
}

std::vector<LabelText> ValueLabelTable()
{
    std::vector<LabelText> table;
    // The set serves here to find labels by field; their text is written by WriteValueLabel.
    for (const std::string& field : FieldNames())
        table.push_back({field, "", ""});
    return table;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

} // namespace

ComfortRows::ComfortRows() : m_ValueLabels(ValueLabelTable()) {}

std::string ComfortRows::LabelField(const ComfortSetting& s) { return std::string(s.key) + "Text"; }

void ComfortRows::Configure(const engine::Config& config) { m_ValueLabels.Configure(config); }

// Each handler points into the static settings table, so the pointers stay good. The key
// FieldOfView yields GeriAyarlarFieldOfView with -1 and IleriAyarlarFieldOfView with +1.
const std::vector<ComfortRows::Handler>& ComfortRows::Handlers()
{
    static const std::vector<Handler> handlers = [] {
        std::vector<Handler> out;
        for (const ComfortSetting& s : ComfortSettings::All())
        {
            out.push_back({std::string("GeriAyarlar") + s.key, &s, -1});
            out.push_back({std::string("IleriAyarlar") + s.key, &s, +1});
        }
        return out;
    }();
    return handlers;
}

bool ComfortRows::Step(const ComfortSetting& s, int direction)
{
    if (s.kind == ComfortSetting::Kind::Choice)
    {
        // Direction picks a fixed word instead of flipping, so repeating the same button changes
        // nothing.
        const char* word = s.choices[direction < 0 ? 0 : 1];
        if (ComfortSettings::Choice(s) == word)
            return false;
        ComfortSettings::SetChoice(s, word);
    }
    else
    {
        const float now = ComfortSettings::Number(s);
        // Snap clamps at the ends: a HUD scale of 1.0 goes up to 1.05, while at 1.5 the sum 1.55
        // comes back as 1.5, equals the current value and returns false. The exact comparison
        // works because both sides come out of Snap.
        const float next = ComfortSettings::Snap(s, now + s.step * static_cast<float>(direction < 0 ? -1 : 1));
        if (next == now)
            return false;
        ComfortSettings::SetNumber(s, next);
    }
    // The store is already written at this point, so both the label and the callback see the new
    // value.
    WriteValueLabel(s, CurrentLanguage());
    if (m_Changed)
        m_Changed();
    return true;
}

void ComfortRows::WriteValueLabel(const ComfortSetting& s, Language language) const
{
    engine::Text* label = m_ValueLabels.Label(LabelField(s));
    if (!label)
        return;
    const std::string shown = ComfortSettings::Show(s);
    // Choices are stored as fixed words and translated only for display; numbers are shown as
    // formatted.
    label->SetText(s.kind == ComfortSetting::Kind::Choice ? std::string(ComfortTexts::Word(shown, language)) : shown);
}

void ComfortRows::WriteValueLabels(Language language) const
{
    for (const ComfortSetting& s : ComfortSettings::All())
        WriteValueLabel(s, language);
}

// Reads the label's actual text next to the stored value, so a label that was not refreshed shows
// up as a mismatch.
std::vector<std::string> ComfortRows::Describe() const
{
    std::vector<std::string> lines;
    for (const ComfortSetting& s : ComfortSettings::All())
    {
        const engine::Text* label = m_ValueLabels.Label(LabelField(s));
        lines.push_back(ComfortSettings::Describe(s) + " label " +
                        (label ? Quoted(label->GetText()) : std::string("unbound")));
    }
    return lines;
}

} // namespace vh
