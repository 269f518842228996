#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vh::engine
{
class Scene;
}

namespace vh
{

// One comfort setting: a settings-store key of its own (also its name on the console), a number on a grid of
// steps or one of two words, and the value a new install has.
struct ComfortSetting
{
    enum class Kind
    {
        Number,
        Choice,
    };
    enum class Unit
    {
        Plain,   // "1.5"
        Percent, // 0.75 shows as "75 %"
        Degrees, // "90°"
    };

    const char* key;
    Kind kind;
    // Number: the grid from `min` to `max` in `step`s.
    float min = 0.f;
    float max = 0.f;
    float step = 0.f;
    float defaultNumber = 0.f;
    Unit unit = Unit::Plain;
    // Choice: the two stored words; the first is a new install's unless the row says otherwise.
    const char* choices[2] = {nullptr, nullptr};
};

// The comfort settings beyond the design's settings rows, and the one reader of their stored values. A key
// that is absent, of another type, off the grid or outside the range reads as the nearest value of the row
// (the default when there is none), so a damaged or edited store can never turn the view upside down or scale
// the screen away. Main thread only.
class ComfortSettings
{
public:
    static constexpr const char* FieldOfView = "FieldOfView";
    static constexpr const char* SprintMode = "SprintMode";
    static constexpr const char* InvertLookY = "InvertLookY";
    static constexpr const char* GamepadSensitivity = "GamepadSensitivity";
    static constexpr const char* PadDeadZone = "PadDeadZone";
    static constexpr const char* StickDeadZone = "StickDeadZone";
    static constexpr const char* StickMode = "StickMode";
    static constexpr const char* HudScale = "HudScale";
    static constexpr const char* TextSize = "TextSize";
    static constexpr const char* PauseOnFocusLoss = "PauseOnFocusLoss";

    static std::span<const ComfortSetting> All();
    static const ComfortSetting* Find(std::string_view key);

    // The value in force: the stored one when it is one of the row's, else the nearest on the grid (numbers)
    // or the default (words). Reads the store; cheap enough for every frame.
    static float Number(const ComfortSetting& setting);
    static float Number(std::string_view key);
    static std::string Choice(const ComfortSetting& setting);
    static bool Is(std::string_view key, std::string_view word);

    // What a new install has. "PauseOnFocusLoss" is on where a window can lose the focus and off in headless
    // runs, which have none.
    static float DefaultNumber(const ComfortSetting& setting);
    static std::string DefaultChoice(const ComfortSetting& setting);
    static void SetWindowed(bool windowed);

    // The grid's value nearest to `value`, inside the range.
    static float Snap(const ComfortSetting& setting, float value);
    // How the value reads in a row and on the console: "75 %", "90°", "1.5", or the word.
    static std::string Show(const ComfortSetting& setting);
    static std::string ShowNumber(const ComfortSetting& setting, float value);

    // "HudScale 125 % stored 1.25": the value in force and what the store holds ("none", "unreadable", a
    // quoted text, a number), for the console.
    static std::string Describe(const ComfortSetting& setting);

    // Writes one value (a number on the grid, or one of the two words) and flushes; false, with nothing
    // written, for a value that is not one of the row's. `why` says what was wrong.
    static bool Set(const ComfortSetting& setting, std::string_view text, std::string& why);
    static void SetNumber(const ComfortSetting& setting, float value);
    static void SetChoice(const ComfortSetting& setting, std::string_view word);

    // Keys that hold something the row cannot read are logged once each and written back with the value in
    // force; what a menu does when it starts.
    static void RepairStored();

    // Puts the stored bindings (and the pad dead zone) in force in the scene's engine, and tells every
    // IComfortTarget of `scene` (active or not) to take the stored values again.
    static void ApplyTo(engine::Scene& scene);
};

} // namespace vh
