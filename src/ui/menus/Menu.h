#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "ui/feedback/RatingPanel.h"
#include "ui/localisation/LabelSet.h"
#include "ui/menus/MenuController.h"
#include "ui/settings/ComfortPages.h"
#include "ui/settings/IComfortHost.h"
#include "ui/settings/SettingsRows.h"

#include <string>

namespace vh::engine
{
class GameObject;
class Text;
} // namespace vh::engine

namespace vh
{

// The main menu's controller, on the scene "Main Menu": the first-run set-up, the settings and the language,
// the coin balance, the rewarded video, the advertising consent, and the menu's panels.
class Menu : public engine::Component, public MenuController, public IComfortHost, public RatingPanelOwner
{
public:
    static constexpr const char* TypeName = "Menu";

    int Coins = 0;
    int Rated = 0;
    int LimitedTime = 0;
    int Basladi = 0;
    int RatePuan = 0;

    engine::Ref<engine::GameObject> AnaEkran;
    engine::Ref<engine::GameObject> Arkaplan;
    engine::Ref<engine::GameObject> Settings;
    engine::Ref<engine::GameObject> Market;
    engine::Ref<engine::GameObject> Shop;
    engine::Ref<engine::GameObject> Skills;
    engine::Ref<engine::GameObject> Rate;
    engine::Ref<engine::GameObject> DailyReward;
    engine::Ref<engine::GameObject> RateObject;
    engine::Ref<engine::GameObject> FeedbackRated;
    engine::Ref<engine::GameObject> FeedbackStorePage;
    engine::Ref<engine::GameObject> AlreadyRated;
    engine::Ref<engine::Text> CoinText;
    engine::Ref<engine::Text> CoinText2;

    Menu();

    void Configure(const engine::Config& config) override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    void SettingsMenu();
    void MarketMenu();
    void DailyMenu();
    void SkillsMenu();
    void SkillsKapat();
    void RateMenu();
    void Kapat();
    void RewardC();
    void ReklamGoster();
    void OnAdCompleted();
    void EditGPDR();
    void Exit();
    void TurkceYap() { m_Rows.TurkceYap(); }
    void IngilizceYap() { m_Rows.IngilizceYap(); }
    // The rating panel's handlers. Unlike ExtraMenu's: OtherGames is here only, FeedbackUs is not here, and
    // RateUs also writes "Coins".
    void RatePick(int selectedStars) { m_Rating.RatePick(selectedStars); }
    void RateUs() { m_Rating.RateUs(); }
    void SendMail() { m_Rating.SendMail(); }
    void StoreAc() { m_Rating.StoreAc(); }
    void OtherGames() { m_Rating.OtherGames(); }

    // RatingPanelOwner
    RatingPanel& Rating() override { return m_Rating; }
    const char* RatingOwnerType() const override { return TypeName; }

    // MenuController
    const char* ControllerType() const override { return TypeName; }
    SettingsRows& Rows() override { return m_Rows; }
    const LabelSet& Labels() const override { return m_Labels; }
    std::vector<std::pair<std::string, const engine::GameObject*>> Panels() const override;
    int CoinBalance() const override { return Coins; }

    // IComfortHost: the settings panel's "MORE SETTINGS" pages.
    ComfortPages& Comfort() override { return m_Comfort; }

    // Registers the operations buttons and the console call by name.
    static void Publish();

private:
    void FirstRun();
    void LaterRun();
    void Open(const engine::Ref<engine::GameObject>& panel, std::initializer_list<engine::GameObject*> hide,
              std::initializer_list<engine::GameObject*> show);
    void StartKapatRate();
    void ShowCoins();

    LabelSet m_Labels;
    SettingsRows m_Rows;
    ComfortPages m_Comfort;
    RatingPanel m_Rating;
    int m_ShownCoins = -1;
    bool m_ShownOnce = false;
    int m_AdListener = 0;
};

} // namespace vh
