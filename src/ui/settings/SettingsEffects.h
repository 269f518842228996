#pragma once

namespace vh
{

// What the settings change in the game scene beyond the engine: the first-person camera's two effects and
// the terrain's trees and foliage for a quality level, and the frame-rate display. The in-game menu fills it
// in; the main menu has none of these.
class SettingsEffects
{
public:
    virtual ~SettingsEffects() = default;
    // Level 0 ("High"): both effects and the terrain detail on; 1: post-processing only; 2: all off.
    virtual void ApplyQuality(int level) = 0;
    virtual void ShowFrameRate(bool shown) = 0;
    // After TurkceYap or IngilizceYap has written the labels: for labels whose text is not the table's alone.
    virtual void LanguageSwitched() {}
};

} // namespace vh
