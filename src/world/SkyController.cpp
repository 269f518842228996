/*
 * Ties the sky's clock to the save store and to the day texts on screen. Start restores the stored
 * time before anything reads the sky, and from then on Update derives DayNumber from the sky's
 * date. The sky is the source of that number: SaveGame stores the hour, day and month but not the
 * count, which is worked out again after a restore.
 */
#include "world/SkyController.h"

#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/ui/Text.h"
#include "persistence/SaveStore.h"
#include "persistence/SettingsStore.h"
#include "platform/sky/Sky.h"

#include <cmath>

namespace vh
{
namespace
{
// The first counted month is also the month Sıfırla starts in, so a fresh calendar begins at day
// 1.
constexpr int kFirstCountedMonth = 6;
constexpr int kLastCountedMonth = 11;

std::string DayWord() { return SettingsStore::IsTurkish() ? "Gün " : "Day "; }

void Write(const engine::Ref<engine::Text>& text, std::string value)
{
    if (engine::Text* t = text.Get())
        t->SetText(std::move(value));
}
} // namespace

void SkyController::Configure(const engine::Config& c)
{
    c.Read("AnaMenu", AnaMenu);
    c.ReadRef("DayText", DayText);
    c.ReadRef("DayText2", DayText2);
    c.ReadRef("DayTextInfo", DayTextInfo);
    c.ReadRef("DeathTitle", DeathTitle);
    c.Read("DayNumber", DayNumber);
    c.ReadRef("m_Sky", m_Sky);
}

void SkyController::Awake()
{
    if (!m_Sky)
        m_Sky = GetGameObject().GetComponent<platform::Sky>();
    // Without a sky, DayNumber keeps its configured value, and ShowDay still writes that to the
    // screen.
    if (!m_Sky)
        engine::Log::Warning("SkyController on '" + GetGameObject().Path() + "' has no sky; it counts no days");
}

void SkyController::Start()
{
    RestoreGame();
    // Every frame while the restored hour settles in, then every few seconds.
    SetIntervals(0.f);
    // Comes after RestoreGame so that the sky is applied with the restored time, not the scene's.
    if (platform::Sky* sky = m_Sky.Get())
        sky->ApplyAll();
    StartRoutine(C_RestoreIntervals());
    RefreshDayNumber();
    ShowDay();
}

// SetIntervals looks the sky up again after the wait, so no pointer to it is held across the
// pause.
engine::Routine SkyController::C_RestoreIntervals()
{
    co_await engine::Wait(kRestoreInterval);
    SetIntervals(kRestoreInterval);
}

void SkyController::SetIntervals(float seconds)
{
    if (platform::Sky* sky = m_Sky.Get())
        sky->m_LightUpdateInterval = sky->m_AmbientUpdateInterval = sky->m_ReflectionUpdateInterval = seconds;
}

void SkyController::Update()
{
    RefreshDayNumber();
    ShowDay();
}

void SkyController::RefreshDayNumber()
{
    const platform::Sky* sky = m_Sky.Get();
    if (!sky || sky->m_Month < kFirstCountedMonth || sky->m_Month > kLastCountedMonth)
        return;
    // With 30-day months, day 1 of month 6 is 1, day 1 of month 7 is 1 + 1 * 30 = 31, and day 30
    // of month 11 is 180.
    DayNumber = sky->m_Day + (sky->m_Month - kFirstCountedMonth) * platform::Sky::kDaysPerMonth;
}

void SkyController::ShowDay()
{
    const bool turkish = SettingsStore::IsTurkish();
    // Skips building and setting the text on frames where nothing changed. The language counts
    // too, because the word before the number depends on it. m_ShownDay starts at -1, a number
    // RefreshDayNumber never produces, so the first call writes.
    if (DayNumber == m_ShownDay && turkish == m_ShownTurkish)
        return;
    m_ShownDay = DayNumber;
    m_ShownTurkish = turkish;
    Write(DayText, DayWord() + engine::NumberText::Whole(DayNumber));
}

void SkyController::SaveGame()
{
    const platform::Sky* sky = m_Sky.Get();
    if (!sky)
        return;
    SaveStore& store = SaveStore::Get();
    // As a float, an hour just under 24 can round up to 24; the range test in RestoreGame lets 24
    // through, so such a save is not refused.
    store.SetFloat("Hour", static_cast<float>(sky->m_Hour));
    store.SetInt("Day", sky->m_Day);
    store.SetInt("Month", sky->m_Month);
}

bool SkyController::RestoreGame()
{
    platform::Sky* sky = m_Sky.Get();
    SaveStore& store = SaveStore::Get();
    if (!sky || AnaMenu || !store.HasKey("Hour"))
        return false;
    // The three values are taken together or not at all: one of the wrong type rejects the others
    // too. They are still read before the verdict, so that the warning can show them.
    const bool typed = store.TypeOf("Hour") == platform::ValueType::Float &&
                       store.TypeOf("Day") == platform::ValueType::Int &&
                       store.TypeOf("Month") == platform::ValueType::Int;
    const float hour = store.GetFloat("Hour");
    const int day = store.GetInt("Day");
    const int month = store.GetInt("Month");
    if (!typed || !(hour >= 0.f && hour <= 24.f) || day < 1 || day > platform::Sky::kDaysPerMonth || month < 1 ||
        month > platform::Sky::kMonthsPerYear)
    {
        engine::Log::Warning("SkyController: the stored hour, day and month (" + engine::NumberText::Shortest(hour) +
                             ", " + engine::NumberText::Whole(day) + ", " + engine::NumberText::Whole(month) +
                             ") are not a time of the calendar; the sky starts as the scene sets it");
        return false;
    }
    sky->SetHour(hour);
    sky->SetDate(day, month);
    return true;
}

// Without a sky it returns before touching the store, so the two can't disagree. The count and its
// text are refreshed at once rather than at the next Update.
void SkyController::Sıfırla()
{
    platform::Sky* sky = m_Sky.Get();
    if (!sky)
        return;
    sky->SetHour(7.0);
    sky->SetDate(1, kFirstCountedMonth);
    SaveStore& store = SaveStore::Get();
    store.SetFloat("Hour", 7.f);
    store.SetInt("Day", 1);
    store.SetInt("Month", kFirstCountedMonth);
    RefreshDayNumber();
    ShowDay();
}

// Uses DayNumber as last computed. Unlike DayText, these texts are not renewed by Update, so a
// change of language shows only when this is called again.
void SkyController::SetDeathTexts()
{
    const bool turkish = SettingsStore::IsTurkish();
    Write(DayText2, DayWord() + engine::NumberText::Whole(DayNumber));
    Write(DeathTitle, turkish ? "SEN\n<color=#FF0000>ÖLDÜN</color>" : "YOU\n<color=#FF0000>DIED</color>");
    Write(DayTextInfo, turkish ? "IPUCU: EŞYALARINI GERİ ALABİLİRSİN" : "TIP: YOU CAN GET YOUR ITEMS BACK");
}

} // namespace vh
