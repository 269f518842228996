/*
 * Runs the main menu: it loads the saved state or sets first-run defaults, switches between
 * panels, and pays out coins. Start picks FirstRun or LaterRun by a stored marker, then starts the
 * comfort pages and the rating panel, which Update drives each frame. Panel openings go through
 * Open, and closings run an animation whose callback hides the panel and brings AnaEkran back.
 * Coins is the balance in memory; code that changes it also writes the "Coins" key, while
 * ShowCoins copies it to the labels. Buttons reach the methods through the names registered in
 * Publish.
 */
#include "ui/menus/Menu.h"

#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/OperationRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "persistence/SaveStore.h"
#include "persistence/ServiceSettings.h"
#include "persistence/SettingsStore.h"
#include "platform/ads/AdService.h"
#include "ui/localisation/LabelTexts.h"
#include "ui/menus/PanelScaler.h"
#include "ui/menus/PanelVisibility.h"

namespace vh
{
namespace
{
using engine::GameObject;
using engine::Ref;

using PanelVisibility::IsActive;
using PanelVisibility::SetActive;

// Can be null when the run has no advertising service, so callers test the result.
platform::AdService* Ads(engine::Component& c) { return platform::AdService::Of(c.GetScene().GetEngine()); }

bool FlushBoth()
{
    // Each flush gets its own variable so that the settings are flushed even when the save store
    // fails; joining the calls with && would skip the second.
    const bool save = SaveStore::Get().Flush();
    const bool settings = SettingsStore::Get().Flush();
    return save && settings;
}
} // namespace

// The rows work on m_Labels, and the rating panel gets the addresses of four panel references that
// Configure fills later, so those members must stay in place as long as it lives.
Menu::Menu()
    : m_Labels(LabelTexts::MainMenu()), m_Rows(m_Labels), m_Comfort(*this),
      m_Rating(*this, Rated, RatePuan, {&RateObject, &FeedbackRated, &FeedbackStorePage, &AlreadyRated})
{
    // The comfort pages write their own labels, so a language switch in the rows has to be passed
    // on to them.
    m_Rows.OnLanguageSwitched([this](Language language) { m_Comfort.WriteLabels(language); });
    // The coins go with the rating's flush, unchanged.
    m_Rating.m_OnRatedWrite = [this] { SaveStore::Get().SetInt("Coins", Coins); };
}

void Menu::Configure(const engine::Config& c)
{
    // Scene values for Coins, Rated, LimitedTime and Basladi are only placeholders until Start,
    // which replaces them on both the first and later runs.
    c.Read("Coins", Coins);
    c.Read("Rated", Rated);
    c.Read("LimitedTime", LimitedTime);
    c.Read("Basladi", Basladi);
    c.Read("RatePuan", RatePuan);
    c.ReadRef("AnaEkran", AnaEkran);
    c.ReadRef("Arkaplan", Arkaplan);
    c.ReadRef("Settings", Settings);
    c.ReadRef("Market", Market);
    c.ReadRef("Shop", Shop);
    c.ReadRef("Skills", Skills);
    c.ReadRef("Rate", Rate);
    c.ReadRef("DailyReward", DailyReward);
    c.ReadRef("RateObject", RateObject);
    c.ReadRef("FeedbackRated", FeedbackRated);
    c.ReadRef("FeedbackStorePage", FeedbackStorePage);
    c.ReadRef("AlreadyRated", AlreadyRated);
    c.ReadRef("CoinText", CoinText);
    c.ReadRef("CoinText2", CoinText2);
    m_Labels.Configure(c);
    m_Rows.Configure(c);
    m_Comfort.Configure(c);
    m_Rating.Configure(c);
}

std::vector<std::pair<std::string, const GameObject*>> Menu::Panels() const
{
    // The names equal the configuration keys. A panel the scene does not give is listed with a
    // null pointer.
    return {{"AnaEkran", AnaEkran.Get()},
            {"Arkaplan", Arkaplan.Get()},
            {"Settings", Settings.Get()},
            {"Market", Market.Get()},
            {"Shop", Shop.Get()},
            {"Skills", Skills.Get()},
            {"Rate", Rate.Get()},
            {"DailyReward", DailyReward.Get()},
            {"RateObject", RateObject.Get()},
            {"FeedbackRated", FeedbackRated.Get()},
            {"FeedbackStorePage", FeedbackStorePage.Get()},
            {"AlreadyRated", AlreadyRated.Get()}};
}

// ----- lifecycle -----

void Menu::OnEnable()
{
    if (platform::AdService* ads = Ads(*this))
    {
        Ref<Menu> self(this);
        // The id is kept for OnDisable. The listener holds a Ref because the service can outlive
        // this menu.
        m_AdListener = ads->AddCompletedListener([self] {
            if (Menu* menu = self.Get())
                menu->OnAdCompleted();
        });
    }
}

void Menu::OnDisable()
{
    // An id of 0 stands for no listener. It is cleared afterwards, so a second disable removes
    // nothing.
    if (m_AdListener)
        if (platform::AdService* ads = Ads(*this))
            ads->RemoveCompletedListener(m_AdListener);
    m_AdListener = 0;
}

void Menu::Start()
{
    // The game scene may have left the clock slowed down.
    engine::Time::SetTimeScale(1.f);
    if (GameObject* gui = GetScene().Find("GUI", true))
        GetScene().GetEngine().Destroy(gui);
    if (platform::AdService* ads = Ads(*this))
    {
        // The keys are set before consent is requested and before a video is fetched. Fetching
        // this early gives the video time to load before the player asks for it.
        ads->SetAppKeys(ServiceSettings::String("AndroidAppKey"), ServiceSettings::String("IOSAppKey"));
        ads->RequestConsent();
        if (!ads->IsRewardedVideoReady())
            ads->FetchRewardedVideo();
    }
    // This only fills the field; the choice of run below reads the save store instead.
    Basladi = SettingsStore::Get().GetInt("Basladi");
    // Read through the save store, which takes the marker over from the settings the first run wrote it to.
    if (SaveStore::Get().GetInt("Basladi") != 1)
        FirstRun();
    else
        LaterRun();
    // These come after the run has been chosen, so the pages, the coin labels and the rating panel
    // start from loaded or default values.
    m_Comfort.Start();
    ShowCoins();
    m_Rating.Start();
}

void Menu::FirstRun()
{
    // The zero counts are not written to the store: a missing key reads as 0, so LaterRun gets the
    // same values.
    Coins = 0;
    Rated = 0;
    LimitedTime = 0;
    m_Rows.Quality = "High";
    m_Rows.Sensitivity = SettingsRows::FirstRunSensitivity;
    m_Rows.AIMSensitivity = SettingsRows::FirstRunAIMSensitivity;
    m_Rows.Shadows = "OFF";
    m_Rows.Anisotropic = "ON";
    m_Rows.FPS = "OFF";
    m_Rows.SES = "ON";
    Basladi = 1;
    SettingsStore& settings = SettingsStore::Get();
    if (engine::SystemInfo::Language() == engine::SystemLanguage::Turkish)
        m_Rows.TurkceYap();
    else
    {
        // The labels keep their authored English texts.
        m_Rows.Language = "ENGLISH";
        // Only the English branch stores the language here; the Turkish one leaves the whole
        // switch to TurkceYap.
        settings.SetString("Language", "ENGLISH");
    }
    SaveStore::Get().SetString("_timer", "Standby");
    settings.SetString("Quality", "High");
    settings.SetString("Shadows", "OFF");
    settings.SetString("Anisotropic", "ON");
    settings.SetString("FPS", "OFF");
    settings.SetString("SES", "ON");
    settings.SetFloat("Sensitivity", SettingsRows::FirstRunSensitivity);
    settings.SetFloat("AIMSensitivity", SettingsRows::FirstRunAIMSensitivity);
    // Without this marker the next start would be a first run again and reset the settings to
    // these defaults.
    settings.SetInt("Basladi", 1);
    SaveStore::Get().Flush();
    settings.Flush();
}

void Menu::LaterRun()
{
    engine::Log::Info("Daha Once Basladi");
    SaveStore& save = SaveStore::Get();
    // These fields are loaded before the rating check below, so the panel appears on each start
    // while the stored "Rated" is 0.
    Rated = save.GetInt("Rated");
    LimitedTime = save.GetInt("LimitedTime");
    Coins = save.GetInt("Coins");
    m_Rows.ApplyStored();
    // Shown as authored: no animation, its parts as the scene has them.
    if (Rated == 0)
        SetActive(Rate.Get(), true);
}

void Menu::Update()
{
    ShowCoins();
    m_Comfort.Update();
    m_Rating.Update();
}

void Menu::ShowCoins()
{
    // Called each frame, so the texts are rebuilt only on a change. m_ShownOnce forces the first
    // write even if the balance happens to equal the initial m_ShownCoins.
    if (m_ShownOnce && m_ShownCoins == Coins)
        return;
    const std::string text = std::to_string(Coins);
    if (engine::Text* label = CoinText.Get())
        label->SetText(text);
    if (engine::Text* label = CoinText2.Get())
        label->SetText(text);
    m_ShownCoins = Coins;
    m_ShownOnce = true;
}

// ----- panels -----

void Menu::Open(const Ref<GameObject>& panel, std::initializer_list<GameObject*> hide,
                std::initializer_list<GameObject*> show)
{
    // The panel is shrunk while still hidden, so it does not flash at full size. Hiding precedes
    // showing, so an object in both lists ends up visible.
    PanelScaler::SetScale(panel.Get(), PanelScaler::OpenedFrom);
    for (GameObject* object : hide)
        SetActive(object, false);
    for (GameObject* object : show)
        SetActive(object, true);
    StartRoutine(PanelScaler::Open(panel, PanelScaler::MainMenuWait, true));
}

void Menu::SettingsMenu()
{
    Open(Settings, {Market.Get(), DailyReward.Get(), AnaEkran.Get(), Rate.Get()}, {Arkaplan.Get(), Settings.Get()});
}

void Menu::MarketMenu()
{
    // Shop is shown together with the market, as it is in DailyMenu; SkillsMenu hides it.
    Open(Market, {AnaEkran.Get(), Settings.Get(), Skills.Get(), Rate.Get(), DailyReward.Get()},
         {Arkaplan.Get(), Market.Get(), Shop.Get()});
}

void Menu::DailyMenu()
{
    Open(DailyReward, {AnaEkran.Get(), Settings.Get(), Skills.Get(), Rate.Get(), Market.Get()},
         {Arkaplan.Get(), DailyReward.Get(), Shop.Get()});
}

void Menu::SkillsMenu()
{
    Open(Skills, {AnaEkran.Get(), Settings.Get(), Shop.Get(), Rate.Get(), DailyReward.Get()},
         {Arkaplan.Get(), Skills.Get()});
}

void Menu::RateMenu()
{
    Open(Rate, {Market.Get(), DailyReward.Get(), AnaEkran.Get(), Settings.Get()}, {Arkaplan.Get(), Rate.Get()});
    // The stored value decides, not the Rated field, and exactly one of RateObject and
    // FeedbackRated is shown.
    const bool rated = SaveStore::Get().GetInt("Rated") != 0;
    SetActive(RateObject.Get(), !rated);
    SetActive(AlreadyRated.Get(), false);
    SetActive(FeedbackStorePage.Get(), false);
    SetActive(FeedbackRated.Get(), rated);
}

void Menu::SkillsKapat()
{
    // Skills needs its own closing because StartKapatRate does not look at that panel.
    Ref<Menu> self(this);
    StartRoutine(PanelScaler::Close(Skills, PanelScaler::MainMenuWait, [self] {
        Menu* menu = self.Get();
        if (!menu)
            return;
        for (GameObject* object : {menu->Skills.Get(), menu->Rate.Get(), menu->Settings.Get(), menu->Arkaplan.Get()})
            SetActive(object, false);
        SetActive(menu->AnaEkran.Get(), true);
    }));
}

void Menu::Kapat() { StartKapatRate(); }

void Menu::StartKapatRate()
{
    // The first open panel of these, in this order, is the one that closes.
    Ref<GameObject> panel;
    // Order matters when several are open: with Market and Rate both active, Market is animated
    // and Rate just disappears in the callback.
    std::vector<GameObject*> hide;
    if (IsActive(DailyReward))
        panel = DailyReward, hide = {DailyReward.Get(), Rate.Get()};
    else if (IsActive(Market))
        panel = Market, hide = {Market.Get(), Rate.Get()};
    else if (IsActive(Rate))
        panel = Rate, hide = {Market.Get(), Rate.Get(), FeedbackRated.Get(), FeedbackStorePage.Get()};
    else if (IsActive(Settings))
        panel = Settings, hide = {Market.Get(), Rate.Get()};
    else
        return;
    // The raw pointers become Refs because the callback runs after the animation, when an object
    // may already be destroyed.
    std::vector<Ref<GameObject>> hidden;
    for (GameObject* object : hide)
        hidden.emplace_back(object);
    Ref<Menu> self(this);
    StartRoutine(PanelScaler::Close(panel, PanelScaler::MainMenuWait, [self, hidden] {
        Menu* menu = self.Get();
        if (!menu)
            return;
        for (const Ref<GameObject>& object : hidden)
            SetActive(object.Get(), false);
        // Shop stays as it is: it is authored to sit on the main screen too.
        for (GameObject* object : {menu->DailyReward.Get(), menu->Settings.Get(), menu->Arkaplan.Get()})
            SetActive(object, false);
        SetActive(menu->AnaEkran.Get(), true);
    }));
}

// ----- coins and videos -----

void Menu::RewardC()
{
    // A balance of 250 becomes 350. The coins are stored right away and do not wait for the
    // closing animation.
    Coins += 100;
    StartKapatRate();
    SaveStore::Get().SetInt("Coins", Coins);
    FlushBoth();
}

void Menu::ReklamGoster()
{
    platform::AdService* ads = Ads(*this);
    if (!ads)
    {
        engine::Log::Warning("Menu.ReklamGoster: this run has no advertising service");
        return;
    }
    // Showing is requested even if the fetch has only just begun. No coins are given here; they
    // come from OnAdCompleted when the service reports a finished video.
    if (!ads->IsRewardedVideoReady())
        ads->FetchRewardedVideo();
    ads->ShowRewardedVideo();
}

void Menu::OnAdCompleted()
{
    // Ten coins per finished video, so 40 becomes 50. The next video is fetched after the balance
    // has been flushed.
    Coins += 10;
    SaveStore::Get().SetInt("Coins", Coins);
    FlushBoth();
    if (platform::AdService* ads = Ads(*this); ads && !ads->IsRewardedVideoReady())
        ads->FetchRewardedVideo();
}

void Menu::EditGPDR()
{
    if (platform::AdService* ads = Ads(*this))
        ads->EditConsent();
}

void Menu::Exit() { GetScene().GetEngine().RequestQuit(0); }

// ----- operations -----

void Menu::Publish()
{
    // Buttons use these strings, so renaming a method must not change its registered name.
    engine::OperationRegistry& ops = engine::OperationRegistry::Instance();
    const std::string type = TypeName;
    ops.Add<Menu>(type, "SettingsMenu", &Menu::SettingsMenu);
    ops.Add<Menu>(type, "MarketMenu", &Menu::MarketMenu);
    ops.Add<Menu>(type, "DailyMenu", &Menu::DailyMenu);
    ops.Add<Menu>(type, "SkillsMenu", &Menu::SkillsMenu);
    ops.Add<Menu>(type, "SkillsKapat", &Menu::SkillsKapat);
    ops.Add<Menu>(type, "RateMenu", &Menu::RateMenu);
    ops.Add<Menu>(type, "Kapat", &Menu::Kapat);
    ops.Add<Menu>(type, "RewardC", &Menu::RewardC);
    ops.Add<Menu>(type, "ReklamGoster", &Menu::ReklamGoster);
    ops.Add<Menu>(type, "OnAdCompleted", &Menu::OnAdCompleted);
    ops.Add<Menu>(type, "EditGPDR", &Menu::EditGPDR);
    ops.Add<Menu>(type, "Exit", &Menu::Exit);
    ops.Add<Menu>(type, "RatePick", &Menu::RatePick);
    ops.Add<Menu>(type, "RateUs", &Menu::RateUs);
    ops.Add<Menu>(type, "SendMail", &Menu::SendMail);
    ops.Add<Menu>(type, "StoreAc", &Menu::StoreAc);
    ops.Add<Menu>(type, "OtherGames", &Menu::OtherGames);
    // The settings rows and comfort pages add their operations under the same type, reached
    // through the accessor given here.
    SettingsRows::Publish<Menu>(type, &Menu::Rows);
    ComfortPages::Publish<Menu>(type, &Menu::Comfort);
}

} // namespace vh
