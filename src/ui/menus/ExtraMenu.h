#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "ui/feedback/RatingPanel.h"
#include "ui/localisation/LabelSet.h"
#include "ui/menus/MenuController.h"
#include "ui/settings/ComfortPages.h"
#include "ui/settings/IComfortHost.h"
#include "ui/settings/SettingsEffects.h"
#include "ui/settings/SettingsRows.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace vh::engine
{
class Scene;
class Terrain;
class Text;
} // namespace vh::engine

namespace vh
{

class Save;

// The game scene's user interface, on the scene object "Canvas": the coin balance, the eight statistics
// counters (each mirrored in its SaveStore key) and the survival time; the coin miner and the achievement
// reports; the pause menu with its settings and rating panels, the market with its items and coins pages,
// the combat indicator, the rewarded video and the way back to the main menu. Calls up into the player and
// crafting go by operation name on the objects it is given (the look control, the crafting queue). A
// reference the scene does not give makes its step do nothing.
class ExtraMenu : public engine::Component,
                  public MenuController,
                  public SettingsEffects,
                  public RatingPanelOwner,
                  public IComfortHost
{
public:
    static constexpr const char* ObjectName = "Canvas";
    static constexpr const char* TypeName = "ExtraMenu";

    // Read from "Coins", "KillCount", ... when the menu starts. Plain 32-bit counts: nothing clamps them.
    int MenuCoins = 0;
    int KillCount = 0;
    int BoarCount = 0;
    int DeerCount = 0;
    int WolfCount = 0;
    int BearCount = 0;
    int CannibalCount = 0;
    int WoodCount = 0;
    int MinerCount = 0;
    // Seconds of game time since the scene started or the player last died; not saved.
    float TimePassed = 0.f;
    // Seconds of game time towards the coin miner's next 5 coins.
    float CoinMiner = 0.f;
    // Seconds of game time since the scene started, for the limited-time offer's countdown.
    float m_leftTime = 0.f;
    int Minutes = 0;
    int Seconds = 0;
    int Rated = 0;
    int RatePuan = 0;
    int KilledZombies = 0;
    // Read from "LimitedTime"; nothing uses it.
    int LimitedTime = 0;
    // Written to "Saved" when the player goes back to the main menu (a scene setting).
    int Saved = 0;

    static constexpr float CoinMinerPeriod = 60.f;
    static constexpr int CoinMinerCoins = 5;
    static constexpr int VideoCoins = 10;
    static constexpr float SurvivalSeconds = 1200.f;
    static constexpr int AchievementGoal = 10;
    static constexpr float CombatSeconds = 5.f;
    static constexpr float MenuTimeScale = 0.01f;
    static constexpr const char* ShopMenuLog = "ShopMenu: the coins page of the shop opens";

    // Panels.
    engine::Ref<engine::GameObject> PauseMenuObj;
    engine::Ref<engine::GameObject> Pause;
    engine::Ref<engine::GameObject> Settings;
    engine::Ref<engine::GameObject> Rate;
    engine::Ref<engine::GameObject> Market;
    engine::Ref<engine::GameObject> BuyItems;
    engine::Ref<engine::GameObject> BuyCoins;
    engine::Ref<engine::GameObject> Shop;
    engine::Ref<engine::GameObject> Arkaplan;
    engine::Ref<engine::GameObject> RateObject;
    engine::Ref<engine::GameObject> FeedbackRated;
    engine::Ref<engine::GameObject> FeedbackStorePage;
    engine::Ref<engine::GameObject> AlreadyRated;
    engine::Ref<engine::GameObject> Close;
    engine::Ref<engine::GameObject> Close2;
    engine::Ref<engine::GameObject> EsyaAlCanvas2;
    // The play-mode HUD and what sits beside it.
    engine::Ref<engine::GameObject> CanvasMenu;
    engine::Ref<engine::GameObject> TouchControls;
    engine::Ref<engine::GameObject> BackpackButton;
    engine::Ref<engine::GameObject> MarketButton;
    engine::Ref<engine::GameObject> PauseButton;
    engine::Ref<engine::GameObject> Minimap;
    engine::Ref<engine::GameObject> Day;
    engine::Ref<engine::GameObject> Combat;
    engine::Ref<engine::GameObject> FPSIndicator;
    engine::Ref<engine::Text> CoinText;
    // The first-person camera, whose colour grading and post-processing follow the quality.
    engine::Ref<engine::GameObject> FPCamera;
    // The object of the look control ("MouseLook") and of the crafting queue ("CraftingQueue").
    engine::Ref<engine::GameObject> mouse;
    engine::Ref<engine::GameObject> crafts;
    // The autosave; the scene's one when not given.
    engine::Ref<Save> Savex;
    // The scene's terrain, found at start.
    engine::Ref<engine::Terrain> terra;

    ExtraMenu();

    void Configure(const engine::Config& config) override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    // The menu on "Canvas" in `scene`, or nullptr.
    static ExtraMenu* Find(engine::Scene& scene);

    // The one way coins are earned (amount > 0) or spent (amount < 0): changes MenuCoins, writes "Coins" and
    // flushes both stores. Refuses nothing; a price check is the caller's. False when the flush failed.
    bool ChangeCoins(int amount);

    // A creature died. By its configured name ("Stag_AI", "Boar_AI", "Cannibal_AI", "Wolf_AI", "Bear_AI") its
    // species counter and KillCount rise by one and both keys are written (the next save flushes them), and
    // KillCount goes to the kills leaderboard while signed in. Any other name counts nothing: false.
    bool CountKill(std::string_view creatureName);
    // A resource was destroyed: "Rock" raises MinerCount, "Tree" WoodCount; the key is written, not flushed.
    bool CountResource(std::string_view resourceName);

    // Re-reads the balance and the counters from SaveStore (absent keys read as 0).
    void ReadCounters();

    // ----- operations (buttons, the player's input, the console) -----
    void PauseMenuAc();
    void PauseMenuKapat();
    // The pause menu's closing without its animation, for what must follow it in the same frame (a restart).
    void ClosePauseMenuNow();
    void SettingsAc();
    void RateAc();
    void Kapat();
    void MarketMenu();
    void MarketKapat();
    void ShopMenu();
    void LoadMap();
    void CombatAc();
    void ShowRewardedAd();
    void showRewardedVideo() { ShowRewardedAd(); }
    void OnAdCompleted();
    void EditGPDR();
    void CloseAc();
    void CloseKapat();
    void EsyaAlKapat();
    void KilledZombiesF() { ++KilledZombies; }
    void TurkceYap() { m_Rows.TurkceYap(); }
    void IngilizceYap() { m_Rows.IngilizceYap(); }
    // The rating panel's handlers. Unlike Menu's: FeedbackUs is here only, OtherGames is not here, RateUs
    // writes no "Coins", and "Rated" starts at 0 in every game scene.
    void RatePick(int selectedStars) { m_Rating.RatePick(selectedStars); }
    void RateUs() { m_Rating.RateUs(); }
    void FeedbackUs() { m_Rating.RateUs(); }
    void SendMail() { m_Rating.SendMail(); }
    void StoreAc() { m_Rating.StoreAc(); }

    // RatingPanelOwner
    RatingPanel& Rating() override { return m_Rating; }
    const char* RatingOwnerType() const override { return TypeName; }

    float GetInitialTime() const { return static_cast<float>(Minutes * 60 + Seconds); }
    int GetLeftMinutes() const;
    int GetLeftSeconds() const;

    // Whether the last save the pause menu asked for was committed (true before the first).
    bool PauseSaved() const { return m_PauseSaved; }

    // The eight achievements in report order: the service-settings key of the id, and where the progress is.
    struct Achievement
    {
        const char* idSetting;
        int ExtraMenu::*counter; // null for the survival time
        const char* counterKey;  // the counter's SaveStore key; null for the survival time
    };
    static const std::array<Achievement, 8>& Achievements();
    static constexpr const char* KillsLeaderboardSetting = "LeaderboardKills";
    // The achievement ids read from the service settings at start, in the order of Achievements().
    const std::array<std::string, 8>& AchievementIds() const { return m_AchievementIds; }
    // Each achievement's progress in the game's units (kills; whole minutes alive) and its goal.
    std::vector<std::pair<int, int>> AchievementProgress() const;
    // Unlock notices waiting for the feed to start.
    const std::vector<std::string>& PendingNotices() const { return m_PendingNotices; }

    // MenuController
    const char* ControllerType() const override { return TypeName; }
    SettingsRows& Rows() override { return m_Rows; }
    const LabelSet& Labels() const override { return m_Labels; }
    std::vector<std::pair<std::string, const engine::GameObject*>> Panels() const override;
    int CoinBalance() const override { return MenuCoins; }

    // IComfortHost: the settings panel's "MORE SETTINGS" pages.
    ComfortPages& Comfort() override { return m_Comfort; }

    // SettingsEffects
    void ApplyQuality(int level) override;
    void ShowFrameRate(bool shown) override;
    void LanguageSwitched() override;

    // Registers the operations buttons and the console call by name.
    static void Publish();

private:
    void ReadAchievementIds();
    void ReportAchievements();
    void OnUnlocked(const std::string& id);
    void PushPendingNotices();
    void ShowCoins();
    void WritePauseTitle();
    void ClearMessages();
    void SetLookEnabled(bool enabled);
    void CancelCrafts();
    void SetMinimapScale(float scale);
    void BackToPlay();
    void ShowPlayScreen();
    void StartKapatRate();
    engine::Routine CombatKapat();
    Save* SaveCycle();

    LabelSet m_Labels;
    SettingsRows m_Rows;
    RatingPanel m_Rating;
    ComfortPages m_Comfort;
    std::array<std::string, 8> m_AchievementIds;
    std::string m_KillsLeaderboard;
    std::vector<std::string> m_PendingNotices;
    engine::Color m_PauseTitleColor = engine::Color::White();
    bool m_PauseSaved = true;
    int m_ShownCoins = 0;
    bool m_CoinsShown = false;
    int m_AdListener = 0;
    int m_UnlockListener = 0;
};

} // namespace vh
