#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "persistence/ISaveable.h"

namespace vh::engine
{
class Text;
}

namespace vh::platform
{
class Sky;
}

namespace vh
{

// The game's side of the day-night sky: saves and restores its hour, day and month, counts the days survived
// from month 6 on (DayNumber, shown in DayText), writes the death screen's texts and starts the calendar
// over. The counter keeps its value outside months 6 to 11, so it never shows a day twice in a year.
class SkyController : public engine::Component, public ISaveable
{
public:
    static constexpr float kRestoreInterval = 5.f; // seconds of the sky's lighting updates after the first five

    // True for the main menu's sky: it never takes the saved hour.
    bool AnaMenu = false;
    // The game screen's day text.
    engine::Ref<engine::Text> DayText;
    // The death screen: its day text, its tip and its title.
    engine::Ref<engine::Text> DayText2;
    engine::Ref<engine::Text> DayTextInfo;
    engine::Ref<engine::Text> DeathTitle;
    int DayNumber = 1;
    // Unset: the sky on the same object.
    engine::Ref<platform::Sky> m_Sky;

    void Configure(const engine::Config& config) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    // "Hour", "Day" and "Month".
    void SaveGame() override;
    SaveRole GetSaveRole() const override { return SaveRole::Sky; }
    // Takes the saved hour, day and month when "Hour" is there and this is not the main menu's sky. A value
    // out of range is logged and the scene's sky stays. False when nothing was taken.
    bool RestoreGame();
    // Day 1 of month 6 at 07:00, written to the three keys at once (they are committed with the next save).
    void Sıfırla();
    // The death screen's day text, title and tip in the current language.
    void SetDeathTexts();
    // DayNumber for the sky's month and day (what every frame does).
    void RefreshDayNumber();

    platform::Sky* GetSky() const { return m_Sky.Get(); }

private:
    engine::Routine C_RestoreIntervals();
    void SetIntervals(float seconds);
    void ShowDay();

    int m_ShownDay = -1;
    bool m_ShownTurkish = false;
};

} // namespace vh
