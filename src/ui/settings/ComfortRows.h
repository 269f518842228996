#pragma once

#include "ui/localisation/LabelSet.h"
#include "ui/localisation/Language.h"

#include <functional>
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

struct ComfortSetting;

// The comfort page's rows: one per comfort setting, with a value label ("FieldOfViewText") and the handlers
// "GeriAyarlar<Key>" (one step down, or the first word) and "IleriAyarlar<Key>" (one step up, or the second
// word), named like the settings rows'. Every change is written and flushed at once, then `changed` runs (the
// owner applies the values to its scene).
class ComfortRows
{
public:
    struct Handler
    {
        std::string name;
        const ComfortSetting* setting;
        int direction; // -1 Geri, +1 Ileri
    };

    ComfortRows();

    // The value labels, as content binds them ("HudScaleText":
    // "/Canvas/Comfort/Rows/HudScaleRow/HudScaleText").
    void Configure(const engine::Config& config);
    void OnChanged(std::function<void()> changed) { m_Changed = std::move(changed); }

    // False when the row is already at that end (nothing written).
    bool Step(const ComfortSetting& setting, int direction);
    // Every value label from the store, its words in `language`.
    void WriteValueLabels(Language language) const;

    const LabelSet& ValueLabels() const { return m_ValueLabels; }
    engine::Text* ValueLabel(std::string_view field) const { return m_ValueLabels.Label(field); }

    // One line per row for the console: key, value in force, stored value, label.
    std::vector<std::string> Describe() const;

    static const std::vector<Handler>& Handlers();
    static std::string LabelField(const ComfortSetting& setting);

private:
    void WriteValueLabel(const ComfortSetting& setting, Language language) const;

    LabelSet m_ValueLabels;
    std::function<void()> m_Changed;
};

} // namespace vh
