#pragma once

#include "engine/core/Object.h"
#include "ui/localisation/LabelTexts.h"

#include <string>
#include <string_view>
#include <vector>

namespace vh::engine
{
class Config;
class Text;
} // namespace vh::engine

namespace vh
{

// A controller's labels: each label field of its table bound to the scene text of the same field name in
// content ("PlayText": "/Canvas/AnaEkran/Play/PlayText"). Writes them all in one language at once.
class LabelSet
{
public:
    struct Entry
    {
        LabelText text;
        engine::Ref<engine::Text> label;
    };

    explicit LabelSet(std::vector<LabelText> table);
    LabelSet(const LabelSet&) = delete;
    LabelSet& operator=(const LabelSet&) = delete;

    // Reads every field of the table that the content gives: the name or path of an object with a Text (an
    // object without one is a content error).
    void Configure(const engine::Config& config);

    // Writes every bound label with its text in `language`; returns how many were written.
    int Write(Language language) const;

    engine::Text* Label(std::string_view field) const;
    const std::vector<Entry>& Entries() const { return m_Entries; }
    // Fields the content left unbound, in table order.
    std::vector<std::string> UnboundFields() const;

private:
    std::vector<Entry> m_Entries;
};

} // namespace vh
