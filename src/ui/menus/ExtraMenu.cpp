/*
 * Runs the in-game menu's state: coins, kill and resource counters, achievements, the rewarded
 * video and the pause title. Configure binds the scene objects, Start loads the stored values, and
 * Update then advances the timers, refreshes the coin label and reports achievements each frame.
 * Gameplay changes go through ChangeCoins, CountKill and CountResource, which update a field and
 * the save store together. Service events arrive through listeners that live from OnEnable to
 * OnDisable, and unlock notices wait in a queue until the message feed can take them. Labels,
 * settings rows, rating and comfort are delegated to member objects.
 */
#include "ui/menus/ExtraMenu.h"

#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TextCase.h"
#include "engine/core/Time.h"
#include "engine/render/ColorGrading.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/Terrain.h"
#include "engine/ui/Text.h"
#include "persistence/Save.h"
#include "persistence/SaveStore.h"
#include "persistence/ServiceSettings.h"
#include "persistence/SettingsStore.h"
#include "platform/achievements/AchievementService.h"
#include "platform/ads/AdService.h"
#include "ui/feed/MessageDisplayer.h"
#include "ui/localisation/LabelTexts.h"
#include "ui/localisation/Language.h"

#include <cmath>
#include <cstdint>

namespace vh
{
namespace
{
// Counters wrap like the 32-bit integers they are stored as, instead of overflowing.
int Add(int value, int amount)
{
    // Signed overflow is undefined in C++, so the sum is made unsigned and converted back:
    // 2147483647 + 1 becomes -2147483648.
    return static_cast<int>(static_cast<std::uint32_t>(value) + static_cast<std::uint32_t>(amount));
}

// Ties a save key to the field that mirrors it, so one loop can load them all.
struct Counter
{
    const char* m_Key;
    int ExtraMenu::*m_Field;
};

// ReadCounters loads exactly these rows. The same keys are spelled again where the counters are
// written and in the achievement table, so a key has to be changed in all of these places.
constexpr std::array<Counter, 9> kCounters = {{
    {"Coins", &ExtraMenu::MenuCoins},
    {"KillCount", &ExtraMenu::KillCount},
    {"BoarCount", &ExtraMenu::BoarCount},
    {"DeerCount", &ExtraMenu::DeerCount},
    {"WolfCount", &ExtraMenu::WolfCount},
    {"BearCount", &ExtraMenu::BearCount},
    {"CannibalCount", &ExtraMenu::CannibalCount},
    {"WoodCount", &ExtraMenu::WoodCount},
    {"MinerCount", &ExtraMenu::MinerCount},
}};

// Ties a creature's name to the key and field of its own counter; the total in KillCount is kept
// apart.
struct Species
{
    std::string_view m_Name;
    const char* m_Key;
    int ExtraMenu::*m_Field;
};

// Names are compared whole and with case, so "Wolf_AI" counts and "wolf_ai" does not.
constexpr std::array<Species, 5> kSpecies = {{
    {"Stag_AI", "DeerCount", &ExtraMenu::DeerCount},
    {"Boar_AI", "BoarCount", &ExtraMenu::BoarCount},
    {"Cannibal_AI", "CannibalCount", &ExtraMenu::CannibalCount},
    {"Wolf_AI", "WolfCount", &ExtraMenu::WolfCount},
    {"Bear_AI", "BearCount", &ExtraMenu::BearCount},
}};

// Null when the run has no such service, so every caller tests the result.
platform::AchievementService* AchievementServiceOf(engine::Component& c)
{
    return platform::AchievementService::Of(c.GetScene().GetEngine());
}

platform::AdService* Ads(engine::Component& c) { return platform::AdService::Of(c.GetScene().GetEngine()); }

const engine::Color kNotSavedRed{1.f, 0.f, 0.f, 1.f};
} // namespace

// The rating part receives the addresses of four reference members, not the objects behind them,
// because those references stay empty until Configure runs.
ExtraMenu::ExtraMenu()
    : m_Labels(LabelTexts::InGame()), m_Rows(m_Labels, this),
      m_Rating(*this, Rated, RatePuan, {&RateObject, &FeedbackRated, &FeedbackStorePage, &AlreadyRated}),
      m_Comfort(*this)
{
    // The comfort labels are not part of m_Labels, so they are rewritten through this hook when
    // the rows switch language.
    m_Rows.OnLanguageSwitched([this](Language language) { m_Comfort.WriteLabels(language); });
}

void ExtraMenu::Configure(const engine::Config& c)
{
    c.Read("Saved", Saved);
    c.Read("Minutes", Minutes);
    c.Read("Seconds", Seconds);
    c.ReadRef("PauseMenuObj", PauseMenuObj);
    c.ReadRef("Pause", Pause);
    c.ReadRef("Settings", Settings);
    c.ReadRef("Rate", Rate);
    c.ReadRef("Market", Market);
    c.ReadRef("BuyItems", BuyItems);
    c.ReadRef("BuyCoins", BuyCoins);
    c.ReadRef("Shop", Shop);
    c.ReadRef("Arkaplan", Arkaplan);
    c.ReadRef("RateObject", RateObject);
    c.ReadRef("FeedbackRated", FeedbackRated);
    c.ReadRef("FeedbackStorePage", FeedbackStorePage);
    c.ReadRef("AlreadyRated", AlreadyRated);
    c.ReadRef("Close", Close);
    c.ReadRef("Close2", Close2);
    c.ReadRef("EsyaAlCanvas2", EsyaAlCanvas2);
    c.ReadRef("CanvasMenu", CanvasMenu);
    c.ReadRef("TouchControls", TouchControls);
    c.ReadRef("BackpackButton", BackpackButton);
    c.ReadRef("MarketButton", MarketButton);
    c.ReadRef("PauseButton", PauseButton);
    c.ReadRef("Minimap", Minimap);
    c.ReadRef("Day", Day);
    c.ReadRef("Combat", Combat);
    c.ReadRef("FPSIndicator", FPSIndicator);
    c.ReadRef("CoinText", CoinText);
    c.ReadRef("FPCamera", FPCamera);
    c.ReadRef("mouse", mouse);
    c.ReadRef("crafts", crafts);
    c.ReadRef("Savex", Savex);
    // The member objects read their own fields from the same config as the menu.
    m_Labels.Configure(c);
    m_Rows.Configure(c);
    m_Comfort.Configure(c);
    m_Rating.Configure(c);
}

// Null when the scene has no such object or the object has no ExtraMenu; AchievementsButton relies
// on this to tell which source to use.
ExtraMenu* ExtraMenu::Find(engine::Scene& scene)
{
    engine::GameObject* canvas = scene.Find(ObjectName, true);
    return canvas ? canvas->GetComponent<ExtraMenu>() : nullptr;
}

// Pairs each field name with its object for inspection. An unbound field stays in the list with a
// null object, and the comfort panels follow at the end.
std::vector<std::pair<std::string, const engine::GameObject*>> ExtraMenu::Panels() const
{
    std::vector<std::pair<std::string, const engine::GameObject*>> panels = {
        {"PauseMenuObj", PauseMenuObj.Get()},
        {"Pause", Pause.Get()},
        {"Settings", Settings.Get()},
        {"Rate", Rate.Get()},
        {"Market", Market.Get()},
        {"BuyItems", BuyItems.Get()},
        {"BuyCoins", BuyCoins.Get()},
        {"Shop", Shop.Get()},
        {"Arkaplan", Arkaplan.Get()},
        {"RateObject", RateObject.Get()},
        {"FeedbackRated", FeedbackRated.Get()},
        {"FeedbackStorePage", FeedbackStorePage.Get()},
        {"AlreadyRated", AlreadyRated.Get()},
        {"Close", Close.Get()},
        {"Close2", Close2.Get()},
        {"EsyaAlCanvas2", EsyaAlCanvas2.Get()},
        {"CanvasMenu", CanvasMenu.Get()},
        {"Combat", Combat.Get()},
        {"Day", Day.Get()},
        {"FPSIndicator", FPSIndicator.Get()}};
    for (const auto& panel : m_Comfort.Panels())
        panels.push_back(panel);
    return panels;
}

// ----- lifecycle -----

void ExtraMenu::OnEnable()
{
    engine::Engine& engine = GetScene().GetEngine();
    // The handlers hold a reference instead of a bare pointer, so an event that comes after the
    // menu is gone finds null and does nothing.
    engine::Ref<ExtraMenu> self(this);
    if (platform::AdService* ads = platform::AdService::Of(engine))
        m_AdListener = ads->AddCompletedListener([self] {
            if (ExtraMenu* menu = self.Get())
                menu->OnAdCompleted();
        });
    if (platform::AchievementService* achievements = platform::AchievementService::Of(engine))
        m_UnlockListener = achievements->AddUnlockedListener([self](const std::string& id) {
            if (ExtraMenu* menu = self.Get())
                menu->OnUnlocked(id);
        });
}

// Each listener is removed by the id that OnEnable stored. Zero means none was added, and
// resetting both ids keeps a second call from removing a listener twice.
void ExtraMenu::OnDisable()
{
    engine::Engine& engine = GetScene().GetEngine();
    if (m_AdListener)
        if (platform::AdService* ads = platform::AdService::Of(engine))
            ads->RemoveCompletedListener(m_AdListener);
    if (m_UnlockListener)
        if (platform::AchievementService* achievements = platform::AchievementService::Of(engine))
            achievements->RemoveUnlockedListener(m_UnlockListener);
    m_AdListener = 0;
    m_UnlockListener = 0;
}

void ExtraMenu::Start()
{
    if (engine::Terrain* terrain = GetScene().FindObjectOfType<engine::Terrain>(true))
    {
        terra = engine::Ref<engine::Terrain>(terrain);
        const std::vector<engine::Transform*>& children = terrain->GetTransform().Children();
        // At most the first two children of the terrain are switched on; a terrain with fewer is
        // fine.
        for (std::size_t i = 0; i < children.size() && i < 2; ++i)
            children[i]->GetGameObject().SetActive(true);
    }
    m_leftTime = 0.f;
    ReadCounters();
    // Taken before a failed save can paint the title red, so WritePauseTitle can restore the
    // original colour.
    if (engine::Text* title = m_Labels.Label("PauseText"))
        m_PauseTitleColor = title->GetColor();
    m_Rows.ApplyStored();
    m_Comfort.Start();
    LimitedTime = SaveStore::Get().GetInt("LimitedTime");
    // Looked up once here because ReportAchievements needs the ids every frame.
    ReadAchievementIds();
    ShowCoins();
    m_Rating.Start();
}

// The coin label is refreshed before the periodic payment, so coins paid in this frame appear in
// the next one. Notices the feed could not take earlier are tried again last.
void ExtraMenu::Update()
{
    const float delta = engine::Time::Delta();
    TimePassed += delta;
    CoinMiner += delta;
    m_leftTime += delta;
    ShowCoins();
    m_Comfort.Update();
    ReportAchievements();
    m_Rating.Update();
    if (CoinMiner >= CoinMinerPeriod)
    {
        // The excess is dropped: 60.016 s of frames pay once and the next 60 s start from nothing.
        CoinMiner = 0.f;
        ChangeCoins(CoinMinerCoins);
    }
    if (!m_PendingNotices.empty())
        PushPendingNotices();
}

// Rewrites the label only when the amount differs from the last one shown. The separate flag
// forces the first write, even if the player's amount equals the initial value of m_ShownCoins.
void ExtraMenu::ShowCoins()
{
    if (m_CoinsShown && m_ShownCoins == MenuCoins)
        return;
    if (engine::Text* label = CoinText.Get())
        label->SetText(std::to_string(MenuCoins));
    m_ShownCoins = MenuCoins;
    m_CoinsShown = true;
}

// These two split one running time: 125.7 seconds give 2 minutes and 5 seconds.
int ExtraMenu::GetLeftMinutes() const { return static_cast<int>(std::floor(m_leftTime / 60.f)); }
int ExtraMenu::GetLeftSeconds() const { return static_cast<int>(std::floor(std::fmod(m_leftTime, 60.f))); }

// ----- coins and counters -----

void ExtraMenu::ReadCounters()
{
    SaveStore& store = SaveStore::Get();
    for (const Counter& counter : kCounters)
        this->*counter.m_Field = store.GetInt(counter.m_Key);
}

// Takes a negative amount for spending and sets no floor, so 30 coins and -50 give -20. Returns
// true only if both stores were flushed.
bool ExtraMenu::ChangeCoins(int amount)
{
    MenuCoins = Add(MenuCoins, amount);
    SaveStore::Get().SetInt("Coins", MenuCoins);
    // Both results are stored before they are combined: with the calls inside the &&, a failed
    // settings flush would skip the save flush.
    const bool settings = SettingsStore::Get().Flush();
    const bool save = SaveStore::Get().Flush();
    return settings && save;
}

// Adds one to the total and one to the species, or returns false and changes nothing for a name
// not in kSpecies. The values are set in the store without a flush, unlike in ChangeCoins.
bool ExtraMenu::CountKill(std::string_view creatureName)
{
    for (const Species& species : kSpecies)
    {
        if (species.m_Name != creatureName)
            continue;
        KillCount = Add(KillCount, 1);
        this->*species.m_Field = Add(this->*species.m_Field, 1);
        SaveStore::Get().SetInt("KillCount", KillCount);
        SaveStore::Get().SetInt(species.m_Key, this->*species.m_Field);
        if (platform::AchievementService* achievements = AchievementServiceOf(*this);
            achievements && achievements->IsSignedIn())
        {
            // A kill may be counted before Start has read the id, so it is fetched here if still
            // empty.
            if (m_KillsLeaderboard.empty())
                m_KillsLeaderboard = ServiceSettings::String(KillsLeaderboardSetting);
            // The leaderboard gets the running total, not the single kill.
            achievements->ReportScore(m_KillsLeaderboard, KillCount);
        }
        return true;
    }
    return false;
}

// "Rock" feeds MinerCount and "Tree" feeds WoodCount; other names return false and count nothing.
// As with kills, there is no flush here.
bool ExtraMenu::CountResource(std::string_view resourceName)
{
    if (resourceName == "Rock")
    {
        MinerCount = Add(MinerCount, 1);
        SaveStore::Get().SetInt("MinerCount", MinerCount);
        return true;
    }
    if (resourceName == "Tree")
    {
        WoodCount = Add(WoodCount, 1);
        SaveStore::Get().SetInt("WoodCount", WoodCount);
        return true;
    }
    return false;
}

// ----- the rewarded video -----

void ExtraMenu::ShowRewardedAd()
{
    platform::AdService* ads = Ads(*this);
    if (!ads)
    {
        engine::Log::Warning("ExtraMenu.ShowRewardedAd: this run has no advertising service");
        return;
    }
    // A missing video is requested first, and the show call follows in either case. No coins are
    // paid here: that waits for OnAdCompleted.
    if (!ads->IsRewardedVideoReady())
        ads->FetchRewardedVideo();
    ads->ShowRewardedVideo();
}

// Pays the reward and updates the label at once instead of in the next Update, then requests
// another video if none is ready.
void ExtraMenu::OnAdCompleted()
{
    ChangeCoins(VideoCoins);
    ShowCoins();
    if (platform::AdService* ads = Ads(*this); ads && !ads->IsRewardedVideoReady())
        ads->FetchRewardedVideo();
}

void ExtraMenu::EditGPDR()
{
    if (platform::AdService* ads = Ads(*this))
        ads->EditConsent();
}

// ----- achievements -----

const std::array<ExtraMenu::Achievement, 8>& ExtraMenu::Achievements()
{
    // The row order is a contract: m_AchievementIds and AchievementProgress use the same indexes.
    // Null counter and key mark the survival row, which is measured by TimePassed.
    static const std::array<Achievement, 8> achievements = {{
        {"AchievementSurvival", nullptr, nullptr},
        {"AchievementBoars", &ExtraMenu::BoarCount, "BoarCount"},
        {"AchievementDeer", &ExtraMenu::DeerCount, "DeerCount"},
        {"AchievementWolves", &ExtraMenu::WolfCount, "WolfCount"},
        {"AchievementBears", &ExtraMenu::BearCount, "BearCount"},
        {"AchievementCannibals", &ExtraMenu::CannibalCount, "CannibalCount"},
        {"AchievementRocks", &ExtraMenu::MinerCount, "MinerCount"},
        {"AchievementTrees", &ExtraMenu::WoodCount, "WoodCount"},
    }};
    return achievements;
}

void ExtraMenu::ReadAchievementIds()
{
    for (std::size_t i = 0; i < Achievements().size(); ++i)
        m_AchievementIds[i] = ServiceSettings::String(Achievements()[i].idSetting);
    m_KillsLeaderboard = ServiceSettings::String(KillsLeaderboardSetting);
}

// Returns value and goal per achievement in table order. Survival is given in whole minutes, so
// 150 seconds count as 2; the other rows give the raw counter, which may exceed the goal.
std::vector<std::pair<int, int>> ExtraMenu::AchievementProgress() const
{
    std::vector<std::pair<int, int>> progress;
    for (const Achievement& a : Achievements())
        if (a.counter)
            progress.emplace_back(this->*a.counter, AchievementGoal);
        else
            progress.emplace_back(static_cast<int>(TimePassed / 60.f), static_cast<int>(SurvivalSeconds / 60.f));
    return progress;
}

// A met achievement is reported every frame: the service keeps it unlocked and writes nothing twice.
void ExtraMenu::ReportAchievements()
{
    platform::AchievementService* achievements = AchievementServiceOf(*this);
    if (!achievements || !achievements->IsSignedIn())
        return;
    const std::array<Achievement, 8>& table = Achievements();
    for (std::size_t i = 0; i < table.size(); ++i)
    {
        // Survival is compared in seconds here, without the rounding to minutes used for display.
        const bool met = table[i].counter ? this->*table[i].counter >= AchievementGoal : TimePassed >= SurvivalSeconds;
        // An achievement whose setting gave an empty id is skipped.
        if (met && !m_AchievementIds[i].empty())
            achievements->ReportProgress(m_AchievementIds[i], 100.f);
    }
}

void ExtraMenu::OnUnlocked(const std::string& id)
{
    // Queued first and then tried at once, so nothing is lost if the feed is not ready.
    m_PendingNotices.push_back(id);
    PushPendingNotices();
}

// The feed drops what comes in its first two seconds, so a notice waits until it has started.
void ExtraMenu::PushPendingNotices()
{
    MessageDisplayer* feed = MessageDisplayer::Instance();
    platform::AchievementService* achievements = AchievementServiceOf(*this);
    // Leaving early keeps the whole queue for the next Update.
    if (!feed || !feed->Started || !achievements)
        return;
    const bool turkish = CurrentLanguage() == Language::Turkish;
    // Upper case depends on the language: Turkish turns "i" into "İ", English into "I".
    const engine::CaseLanguage caseLanguage = turkish ? engine::CaseLanguage::Turkish : engine::CaseLanguage::English;
    for (const std::string& id : m_PendingNotices)
    {
        const std::string name = engine::TextCase::Upper(achievements->Name(id, turkish ? "tr" : "en"), caseLanguage);
        feed->PushMessage(std::string("<color=#72FF00>") + (turkish ? "Başarım: " : "Achievement: ") + name +
                              "</color>",
                          engine::Color{0.f, 0.f, 0.f, 0.f}, 16.f);
    }
    // Reached only after every waiting notice has been pushed, so none is shown twice.
    m_PendingNotices.clear();
}

// ----- settings in the game scene -----

void ExtraMenu::ApplyQuality(int level)
{
    if (engine::GameObject* camera = FPCamera.Get())
    {
        if (auto* grading = camera->GetComponent<engine::ColorGrading>())
            grading->SetEnabled(level == 0);
        if (auto* post = camera->GetComponent<engine::PostProcessing>())
            post->SetEnabled(level <= 1);
    }
    if (engine::Terrain* terrain = terra.Get())
        terrain->m_DrawTreesAndFoliage = level == 0;
}

void ExtraMenu::ShowFrameRate(bool shown)
{
    if (engine::GameObject* indicator = FPSIndicator.Get())
        indicator->SetActive(shown);
}

// A label pass writes PauseText from its table, which always says the game was saved, so the title
// has to be written again to match m_PauseSaved.
void ExtraMenu::LanguageSwitched() { WritePauseTitle(); }

void ExtraMenu::WritePauseTitle()
{
    engine::Text* title = m_Labels.Label("PauseText");
    if (!title)
        return;
    // Compares the rows' own language field with the stored name, in the spelling
    // StoredLanguageName gives.
    const bool turkish = m_Rows.Language == "TURKISH";
    if (m_PauseSaved)
    {
        title->SetText(turkish ? "OYUN KAYDEDİLDİ" : "GAME SAVED");
        // Puts back the colour read in Start, in case an earlier failed save left the title red.
        title->SetColor(m_PauseTitleColor);
    }
    else
    {
        title->SetText(turkish ? "KAYDEDİLEMEDİ" : "NOT SAVED");
        title->SetColor(kNotSavedRed);
    }
}

} // namespace vh
