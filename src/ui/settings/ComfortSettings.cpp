/*
 * Defines the comfort settings and is the gate between them and the SettingsStore. Reads go
 * through Snap or a word match, so a caller gets a value the row can show even when the store
 * holds something else. Writes put numbers on the grid, use the table's own spelling for words and
 * flush at once. RepairStored makes the store agree with what the reads already return, and
 * ApplyTo hands the result to input and to the scene's comfort targets. The windowed flag is the
 * one piece of state kept outside the store.
 */
#include "ui/settings/ComfortSettings.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "persistence/SettingsStore.h"
#include "ui/settings/ControlBindings.h"
#include "ui/settings/IComfortTarget.h"
#include "ui/settings/SensitivityLabel.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace vh
{
namespace
{
using Kind = ComfortSetting::Kind;
using Unit = ComfortSetting::Unit;

// The arguments run min, max, step, default. The default should lie on the grid, because
// DefaultNumber returns it without snapping.
ComfortSetting Number(const char* key, float min, float max, float step, float defaultValue, Unit unit)
{
    ComfortSetting s{key, Kind::Number};
    s.min = min;
    s.max = max;
    s.step = step;
    s.defaultNumber = defaultValue;
    s.unit = unit;
    return s;
}

ComfortSetting Choice(const char* key, const char* first, const char* second)
{
    ComfortSetting s{key, Kind::Choice};
    s.choices[0] = first;
    s.choices[1] = second;
    return s;
}

// One static array: Find, All and the row handlers give out pointers and views into it, so it must
// keep its address. For a choice, the first word is the default and the word a step down selects.
const std::array<ComfortSetting, 10>& Table()
{
    static const std::array<ComfortSetting, 10> table = {
        Number(ComfortSettings::FieldOfView, 60.f, 100.f, 5.f, 60.f, Unit::Degrees),
        Choice(ComfortSettings::SprintMode, "HOLD", "TOGGLE"),
        Choice(ComfortSettings::InvertLookY, "OFF", "ON"),
        Number(ComfortSettings::GamepadSensitivity, 0.1f, 10.f, 0.1f, 1.f, Unit::Plain),
        Number(ComfortSettings::PadDeadZone, 0.f, 0.5f, 0.05f, 0.2f, Unit::Percent),
        Number(ComfortSettings::StickDeadZone, 0.f, 0.5f, 0.05f, 0.1f, Unit::Percent),
        Choice(ComfortSettings::StickMode, "FIXED", "FLOATING"),
        Number(ComfortSettings::HudScale, 0.75f, 1.5f, 0.05f, 1.f, Unit::Percent),
        Number(ComfortSettings::TextSize, 0.75f, 2.f, 0.25f, 1.f, Unit::Percent),
        Choice(ComfortSettings::PauseOnFocusLoss, "OFF", "ON"),
    };
    return table;
}

// Only the default of PauseOnFocusLoss depends on this; a valid stored choice wins over it.
bool g_Windowed = false;

// Steps from the bottom of the grid; worked in double so that 0.75 + 15 × 0.05 is 1.5, not 1.4999999.
int Steps(const ComfortSetting& s) { return static_cast<int>(std::lround((double(s.max) - s.min) / s.step)); }
// The same k gives the same float each time, which is what lets other code compare snapped values
// with ==.
float AtStep(const ComfortSetting& s, int k) { return static_cast<float>(double(s.min) + double(s.step) * k); }

// Folds only A to Z, so the result does not depend on the locale.
bool EqualsAscii(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

// Returns the table's spelling, not the caller's: "toggle" gives "TOGGLE". Null means the word is
// neither choice.
const char* MatchChoice(const ComfortSetting& s, std::string_view word)
{
    for (const char* choice : s.choices)
        if (EqualsAscii(word, choice))
            return choice;
    return nullptr;
}

bool ParseNumber(std::string_view text, double& out)
{
    // The whole text must be consumed, so "1.2x" and an empty text fail. from_chars also accepts
    // "inf" and "nan", hence the isfinite test.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

// Whether the stored value is one the row reads as it is.
bool StoredIsValid(const ComfortSetting& s)
{
    SettingsStore& settings = SettingsStore::Get();
    // Choice returns the stored word only on an exact match and the default otherwise, so a stored
    // "hold" compares unequal to "HOLD" and counts as invalid.
    if (s.kind == Kind::Choice)
        return settings.TypeOf(s.key) == platform::ValueType::String &&
               std::string_view(settings.GetString(s.key)) == std::string_view(ComfortSettings::Choice(s));
    // An Int is readable by Number but still fails here, so RepairStored rewrites it as a Float.
    if (settings.TypeOf(s.key) != platform::ValueType::Float)
        return false;
    const float stored = settings.GetFloat(s.key);
    // Exact on purpose: a value off the grid differs from its snapped form, and so does NaN, for
    // which Snap returns the default.
    return stored == ComfortSettings::Snap(s, stored);
}
} // namespace

std::span<const ComfortSetting> ComfortSettings::All() { return Table(); }

const ComfortSetting* ComfortSettings::Find(std::string_view key)
{
    for (const ComfortSetting& s : Table())
        if (EqualsAscii(key, s.key))
            return &s;
    return nullptr;
}

void ComfortSettings::SetWindowed(bool windowed) { g_Windowed = windowed; }

float ComfortSettings::DefaultNumber(const ComfortSetting& s) { return s.defaultNumber; }

std::string ComfortSettings::DefaultChoice(const ComfortSetting& s)
{
    if (std::string_view(s.key) == PauseOnFocusLoss)
        return g_Windowed ? "ON" : "OFF";
    return s.choices[0];
}

float ComfortSettings::Snap(const ComfortSetting& s, float value)
{
    // Must precede the clamp and the rounding, neither of which gives a usable step for NaN.
    if (!std::isfinite(value))
        return s.defaultNumber;
    const double inRange = std::clamp(double(value), double(s.min), double(s.max));
    // Rounds to the nearest step. A HUD scale of 1.07 is (1.07 - 0.75) / 0.05 = 6.4 steps, so k is
    // 6 and the result 1.05.
    const int k = static_cast<int>(std::lround((inRange - s.min) / s.step));
    return AtStep(s, std::clamp(k, 0, Steps(s)));
}

float ComfortSettings::Number(const ComfortSetting& s)
{
    const SettingsStore& settings = SettingsStore::Get();
    // A missing, unreadable or text value falls to the default; a whole number is accepted and
    // snapped like a float.
    switch (settings.TypeOf(s.key))
    {
    case platform::ValueType::Float:
        return Snap(s, settings.GetFloat(s.key, s.defaultNumber));
    case platform::ValueType::Int:
        return Snap(s, static_cast<float>(settings.GetInt(s.key)));
    default:
        return DefaultNumber(s);
    }
}

float ComfortSettings::Number(std::string_view key)
{
    const ComfortSetting* s = Find(key);
    // An unknown key gives 0, which can also be a real value, as for the dead zones whose range
    // starts at 0.
    return s ? Number(*s) : 0.f;
}

std::string ComfortSettings::Choice(const ComfortSetting& s)
{
    const SettingsStore& settings = SettingsStore::Get();
    if (settings.TypeOf(s.key) == platform::ValueType::String)
    {
        const std::string stored = settings.GetString(s.key);
        // Compared with case, unlike Set: what is stored must be the table's spelling or the
        // default applies.
        for (const char* choice : s.choices)
            if (stored == choice)
                return stored;
    }
    return DefaultChoice(s);
}

bool ComfortSettings::Is(std::string_view key, std::string_view word)
{
    const ComfortSetting* s = Find(key);
    // False for an unknown key or a number setting too, so false does not prove that the other
    // word is chosen.
    return s && s->kind == Kind::Choice && Choice(*s) == word;
}

// The unit decides the form: 0.75 as Percent gives "75 %", 60 as Degrees gives "60°", and Plain
// goes to SensitivityLabel.
std::string ComfortSettings::ShowNumber(const ComfortSetting& s, float value)
{
    switch (s.unit)
    {
    case Unit::Percent:
        return engine::NumberText::Whole(std::lround(double(value) * 100.0)) + " %";
    case Unit::Degrees:
        return engine::NumberText::Whole(std::lround(double(value))) + "°";
    case Unit::Plain:
        break;
    }
    return SensitivityLabel(value);
}

std::string ComfortSettings::Show(const ComfortSetting& s)
{
    return s.kind == Kind::Choice ? Choice(s) : ShowNumber(s, Number(s));
}

// Prints the value in force beside the raw stored one, so a fallback or a snap can be seen: a
// stored 1.07 HUD scale is listed with "105 %".
std::string ComfortSettings::Describe(const ComfortSetting& s)
{
    SettingsStore& settings = SettingsStore::Get();
    std::string stored = "none";
    switch (settings.TypeOf(s.key))
    {
    case platform::ValueType::String:
        stored = "\"" + settings.GetString(s.key) + "\"";
        break;
    case platform::ValueType::Float:
        stored = ShortestFloat(settings.GetFloat(s.key));
        break;
    case platform::ValueType::Int:
        stored = engine::NumberText::Whole(settings.GetInt(s.key));
        break;
    case platform::ValueType::Unreadable:
        stored = "unreadable";
        break;
    case platform::ValueType::None:
        break;
    }
    return std::string(s.key) + " " + Show(s) + " stored " + stored;
}

void ComfortSettings::SetNumber(const ComfortSetting& s, float value)
{
    SettingsStore& settings = SettingsStore::Get();
    settings.SetFloat(s.key, Snap(s, value));
    settings.Flush();
}

void ComfortSettings::SetChoice(const ComfortSetting& s, std::string_view word)
{
    const char* choice = MatchChoice(s, word);
    // An unknown word is dropped without a message; Set checks the word first so that it can
    // explain the refusal.
    if (!choice)
        return;
    SettingsStore& settings = SettingsStore::Get();
    settings.SetString(s.key, choice);
    settings.Flush();
}

// Parses typed text and refuses what it would have to alter, whereas SetNumber snaps silently. On
// false nothing is written and `why` holds the reason; on true `why` is left as it was.
bool ComfortSettings::Set(const ComfortSetting& s, std::string_view text, std::string& why)
{
    if (s.kind == Kind::Choice)
    {
        if (!MatchChoice(s, text))
        {
            why = std::string(s.key) + " is " + s.choices[0] + " or " + s.choices[1];
            return false;
        }
        SetChoice(s, text);
        return true;
    }
    // Percent settings are stored as fractions, so "120%" and "1.2" mean the same HUD scale.
    const bool percent = !text.empty() && text.back() == '%';
    if (percent && s.unit != Unit::Percent)
    {
        why = std::string(s.key) + " takes no percentage";
        return false;
    }
    double value = 0.0;
    if (!ParseNumber(percent ? text.substr(0, text.size() - 1) : text, value))
    {
        why = "'" + std::string(text) + "' is not a number";
        return false;
    }
    if (percent)
        value /= 100.0;
    const float snapped = Snap(s, static_cast<float>(value));
    // Allows a thousandth of a step for float rounding, so 1.05 passes. A field of view of 62
    // snaps to 60 and 110 clamps to 100; both miss by far more than 0.005 and are refused.
    if (std::fabs(double(snapped) - value) > double(s.step) * 1e-3)
    {
        why = std::string(s.key) + " runs from " + ShowNumber(s, s.min) + " to " + ShowNumber(s, s.max) +
              " in steps of " + ShowNumber(s, s.step);
        return false;
    }
    SetNumber(s, snapped);
    return true;
}

void ComfortSettings::RepairStored()
{
    SettingsStore& settings = SettingsStore::Get();
    bool repaired = false;
    for (const ComfortSetting& s : Table())
    {
        // A key that was not stored stays that way, so its default can still follow the windowed
        // flag.
        if (!settings.HasKey(s.key) || StoredIsValid(s))
            continue;
        // The value written back is the one reads already gave, so a repair does not change what
        // the player gets.
        const std::string inForce = Show(s);
        engine::Log::Warning(std::string("\"") + s.key + "\" holds a value its row cannot read (" +
                             std::string(platform::ValueTypeName(settings.TypeOf(s.key))) + "); using " + inForce +
                             " and writing it back");
        if (s.kind == Kind::Choice)
            settings.SetString(s.key, Choice(s));
        else
            settings.SetFloat(s.key, Number(s));
        repaired = true;
    }
    // One flush covers all repairs, and a store with nothing to mend is not flushed.
    if (repaired)
        settings.Flush();
}

void ComfortSettings::ApplyTo(engine::Scene& scene)
{
    // Without an input system the bindings are skipped, but the scene's targets are still told.
    if (engine::InputSystem* input = scene.GetEngine().GetSystem<engine::InputSystem>())
        ControlBindings::ApplyStored(*input);
    for (IComfortTarget* target : scene.FindObjectsOfType<IComfortTarget>(true))
        target->ApplyComfort();
}

} // namespace vh
