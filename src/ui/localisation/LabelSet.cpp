/*
 * Keeps a table of two-language texts next to references to the labels that show them. The
 * constructor copies the table, Configure binds each field by name, and Write and the lookups then
 * walk the same entries in table order.
 */
#include "ui/localisation/LabelSet.h"

#include "engine/core/Config.h"
#include "engine/ui/Text.h"

namespace vh
{

LabelSet::LabelSet(std::vector<LabelText> table)
{
    m_Entries.reserve(table.size());
    for (const LabelText& text : table)
        m_Entries.push_back({text, {}});
}

void LabelSet::Configure(const engine::Config& config)
{
    // The references are filled once the tree exists: the entries never move after this.
    for (Entry& entry : m_Entries)
        config.ReadRef(entry.text.field, entry.label);
}

int LabelSet::Write(Language language) const
{
    int written = 0;
    // A label that is unbound or gone is skipped and left out of the count.
    for (const Entry& entry : m_Entries)
        if (engine::Text* label = entry.label.Get())
        {
            label->SetText(std::string(entry.text.In(language)));
            ++written;
        }
    return written;
}

// Gives null both for an unknown field and for a known one without a label.
engine::Text* LabelSet::Label(std::string_view field) const
{
    for (const Entry& entry : m_Entries)
        if (entry.text.field == field)
            return entry.label.Get();
    return nullptr;
}

std::vector<std::string> LabelSet::UnboundFields() const
{
    std::vector<std::string> fields;
    for (const Entry& entry : m_Entries)
        if (!entry.label)
            fields.emplace_back(entry.text.field);
    return fields;
}

} // namespace vh
