// The in-game menu's panels: the pause menu, its sub-panels, the market and its coins page, the close
// routine, the combat indicator and the way back to the main menu.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/OperationRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "persistence/Save.h"
#include "persistence/SaveStore.h"
#include "ui/feed/MessageDisplayer.h"
#include "ui/menus/ExtraMenu.h"
#include "ui/menus/PanelScaler.h"
#include "ui/menus/PanelVisibility.h"

#include <algorithm>

namespace vh
{
namespace
{
using engine::GameObject;
using engine::Ref;

using PanelVisibility::IsActive;
using PanelVisibility::SetActive;
using PanelVisibility::Show;

// Calls `operation` of the component registered as `type` on `object`; false when either is missing.
bool CallByName(GameObject* object, const char* type, const char* operation)
{
    if (!object)
        return false;
    const engine::OperationRegistry::Operation* op = engine::OperationRegistry::Instance().Find(type, operation);
    engine::Component* component = engine::OperationRegistry::FindComponent(*object, type);
    if (!op || !component)
        return false;
    op->call(*component, 0);
    return true;
}
} // namespace

Save* ExtraMenu::SaveCycle()
{
    // The configured Savex wins; otherwise the scene is searched on each call and the result is
    // not kept. May return null, which PauseMenuAc counts as a failed save.
    if (Save* save = Savex.Get())
        return save;
    return GetScene().FindObjectOfType<Save>();
}

void ExtraMenu::SetLookEnabled(bool enabled)
{
    if (GameObject* look = mouse.Get())
        if (engine::Component* component = engine::OperationRegistry::FindComponent(*look, "MouseLook"))
            component->SetEnabled(enabled);
}

void ExtraMenu::CancelCrafts()
{
    // An unset reference is skipped silently; the warning is for an object that is there but lacks
    // the component or the registered operation.
    if (GameObject* queue = crafts.Get(); queue && !CallByName(queue, "CraftingQueue", "CancelCrafts"))
        engine::Log::Warning("ExtraMenu: '" + queue->Path() + "' has no crafting queue to cancel");
}

void ExtraMenu::SetMinimapScale(float scale) { PanelScaler::SetScale(Minimap.Get(), scale); }

// The notices on screen go; the feed's hidden template stays, or no notice would show again.
void ExtraMenu::ClearMessages()
{
    // Collected before anything is destroyed. A feed without a template adds a null, which matches
    // no line found by tag.
    std::vector<const GameObject*> templates;
    for (MessageDisplayer* feed : GetScene().FindObjectsOfType<MessageDisplayer>(true))
        templates.push_back(feed->m_MessageTemplate.Get());
    for (GameObject* line : GetScene().FindGameObjectsWithTag("MESSAGE"))
        if (std::find(templates.begin(), templates.end(), line) == templates.end())
            GetScene().GetEngine().Destroy(line);
}

// ----- the pause menu -----

void ExtraMenu::PauseMenuAc()
{
    ClearMessages();
    Save* save = SaveCycle();
    // The result is stored before WritePauseTitle runs, and PauseSaved hands it out.
    m_PauseSaved = save && save->SaveGame();
    WritePauseTitle();
    SetMinimapScale(0.f);
    Show({TouchControls.Get(), CanvasMenu.Get(), BackpackButton.Get(), MarketButton.Get()}, false);
    SetLookEnabled(false);
    SetActive(PauseMenuObj.Get(), true);
    // Scaled down before the opening routine starts, so the panel does not flash at full size.
    // Pause is not activated here: it must have been left active, which is why the branches of
    // StartKapatRate show it again.
    PanelScaler::SetScale(Pause.Get(), PanelScaler::OpenedFrom);
    StartRoutine(PanelScaler::Open(Pause, PanelScaler::InGameWait, false));
    // Slowed, not stopped: at 0.01, 100 real seconds move game time by one second. Whatever leaves
    // the menu has to set the scale back to 1.
    engine::Time::SetTimeScale(MenuTimeScale);
}

void ExtraMenu::PauseMenuKapat()
{
    // Time runs again at once, while the HUD and the look control come back only when the closing
    // animation calls ShowPlayScreen.
    engine::Time::SetTimeScale(1.f);
    CancelCrafts();
    // The callback runs later, when the menu may be gone, so it holds a Ref and checks it instead
    // of capturing this.
    Ref<ExtraMenu> self(this);
    StartRoutine(PanelScaler::Close(Pause, PanelScaler::InGameWait, [self] {
        if (ExtraMenu* menu = self.Get())
            menu->ShowPlayScreen();
    }));
}

void ExtraMenu::ClosePauseMenuNow()
{
    // With the pause menu closed this does nothing, so a caller need not check first and no crafts
    // are cancelled by mistake.
    if (!PauseMenuObj.Get() || !PauseMenuObj.Get()->ActiveSelf())
        return;
    engine::Time::SetTimeScale(1.f);
    CancelCrafts();
    PanelScaler::SetScale(Pause.Get(), 1.f);
    ShowPlayScreen();
}

void ExtraMenu::ShowPlayScreen()
{
    // Shared end of PauseMenuKapat and ClosePauseMenuNow, after the animation in the first and at
    // once in the second.
    SetMinimapScale(1.f);
    SetActive(PauseMenuObj.Get(), false);
    BackToPlay();
}

void ExtraMenu::SettingsAc()
{
    PanelScaler::SetScale(Settings.Get(), PanelScaler::OpenedFrom);
    // PauseMenuObj is left as it is, so closing the settings leads back to the pause menu with
    // time still slowed.
    Show({Pause.Get(), Market.Get(), Rate.Get()}, false);
    Show({Arkaplan.Get(), Settings.Get()}, true);
    StartRoutine(PanelScaler::Open(Settings, PanelScaler::InGameWait, false));
}

void ExtraMenu::RateAc()
{
    Show({Pause.Get(), Market.Get(), Settings.Get()}, false);
    Show({Arkaplan.Get(), Rate.Get()}, true);
    // Read from the store, because the Rated field starts at 0 in every game scene.
    const bool rated = SaveStore::Get().GetInt("Rated") != 0;
    // All four parts are hidden first so that just one shows: RateObject while "Rated" is 0,
    // FeedbackRated for any other value.
    Show({RateObject.Get(), AlreadyRated.Get(), FeedbackStorePage.Get(), FeedbackRated.Get()}, false);
    SetActive(rated ? FeedbackRated.Get() : RateObject.Get(), true);
}

// ----- the market -----

void ExtraMenu::MarketMenu()
{
    SetMinimapScale(0.f);
    ClearMessages();
    engine::Time::SetTimeScale(MenuTimeScale);
    PanelScaler::SetScale(Market.Get(), PanelScaler::OpenedFrom);
    // The market opens on its items page, whichever page was showing when it was last closed.
    Show({TouchControls.Get(), CanvasMenu.Get(), BuyCoins.Get()}, false);
    Show({Arkaplan.Get(), Market.Get(), BuyItems.Get()}, true);
    StartRoutine(PanelScaler::Open(Market, PanelScaler::InGameWait, true));
}

void ExtraMenu::ShopMenu()
{
    engine::Log::Info(ShopMenuLog);
    PanelScaler::SetScale(Shop.Get(), PanelScaler::OpenedFrom);
    // Market is not hidden. While it is active, Kapat takes the Market branch, which hides Shop
    // along with it.
    Show({CanvasMenu.Get(), BuyItems.Get()}, false);
    SetActive(BuyCoins.Get(), true);
    StartRoutine(PanelScaler::Open(Shop, PanelScaler::InGameWait, true));
}

void ExtraMenu::MarketKapat()
{
    // Undoes the zero scale set by MarketMenu at once, without waiting for the closing animation.
    SetMinimapScale(1.f);
    StartKapatRate();
}

// ----- closing -----

void ExtraMenu::Kapat() { StartKapatRate(); }

// What the player's own PauseMenuClose does: the rating panel opened from the HUD went there with time
// stopped.
void ExtraMenu::BackToPlay()
{
    // The same four objects that PauseMenuAc hides; the two lists have to match, or part of the
    // HUD would stay hidden.
    Show({TouchControls.Get(), CanvasMenu.Get(), BackpackButton.Get(), MarketButton.Get()}, true);
    SetLookEnabled(true);
    engine::Time::SetTimeScale(1.f);
}

void ExtraMenu::StartKapatRate()
{
    // The helper below turns a captureless function into a callback that first checks that the
    // menu still exists, so the branches need no check of their own. With none of the four panels
    // open, nothing happens.
    Ref<ExtraMenu> self(this);
    auto with = [self](void (*then)(ExtraMenu&)) {
        return [self, then] {
            if (ExtraMenu* menu = self.Get())
                then(*menu);
        };
    };
    // The first of these that is open is the one that closes.
    if (IsActive(Market))
        StartRoutine(PanelScaler::Close(Market, PanelScaler::InGameWait, with([](ExtraMenu& m) {
                                            Show({m.Market.Get(), m.Shop.Get(), m.Arkaplan.Get()}, false);
                                            Show({m.CanvasMenu.Get(), m.TouchControls.Get(), m.Pause.Get()}, true);
                                            // Reached only after the animation, so game time stays
                                            // slow until the market is off the screen.
                                            engine::Time::SetTimeScale(1.f);
                                            m.CancelCrafts();
                                        })));
    else if (IsActive(Shop))
        StartRoutine(PanelScaler::Close(Shop, PanelScaler::InGameWait, with([](ExtraMenu& m) {
                                            // One step back, to the market, so the time scale is
                                            // left alone.
                                            Show({m.Shop.Get(), m.Arkaplan.Get()}, false);
                                            Show({m.CanvasMenu.Get(), m.Market.Get(), m.Pause.Get()}, true);
                                        })));
    else if (IsActive(Rate))
    {
        Show({Market.Get(), Rate.Get(), FeedbackRated.Get(), FeedbackStorePage.Get(), Settings.Get(), Arkaplan.Get()},
             false);
        SetActive(Pause.Get(), true);
        // With the pause menu open, showing Pause again is enough; without it, play has to resume
        // here.
        if (!IsActive(PauseMenuObj))
            BackToPlay();
    }
    else if (IsActive(Settings))
        StartRoutine(
            PanelScaler::Close(Settings, PanelScaler::InGameWait, with([](ExtraMenu& m) {
                                   Show({m.Market.Get(), m.Rate.Get(), m.Settings.Get(), m.Arkaplan.Get()}, false);
                                   SetActive(m.Pause.Get(), true);
                               })));
}

// ----- the rest of the screen -----

void ExtraMenu::CombatAc()
{
    // A call while the indicator shows does not extend it: calls at 0 and 3 seconds still hide it
    // at 5. Without a Combat object, Day must stay visible.
    if (IsActive(Combat) || !Combat)
        return;
    SetActive(Day.Get(), false);
    SetActive(Combat.Get(), true);
    StartRoutine(CombatKapat());
}

engine::Routine ExtraMenu::CombatKapat()
{
    co_await engine::Wait(CombatSeconds);
    SetActive(Combat.Get(), false);
    SetActive(Day.Get(), true);
}

void ExtraMenu::CloseAc() { SetActive(Close.Get(), true); }

void ExtraMenu::CloseKapat() { Show({Close.Get(), Close2.Get()}, false); }

void ExtraMenu::EsyaAlKapat() { SetActive(EsyaAlCanvas2.Get(), false); }

void ExtraMenu::LoadMap()
{
    // The time scale is global and would carry over into the next scene.
    engine::Time::SetTimeScale(1.f);
    SaveStore& save = SaveStore::Get();
    save.SetInt("Saved", Saved);
    save.Flush();
    GetScene().GetEngine().Scenes().LoadScene("Main Menu");
}

// ----- operations -----

void ExtraMenu::Publish()
{
    // Callers look these up by string, so a renamed method must keep its registered name.
    // ClosePauseMenuNow is not in the list and has to be called directly.
    engine::OperationRegistry& ops = engine::OperationRegistry::Instance();
    const std::string type = TypeName;
    ops.Add<ExtraMenu>(type, "PauseMenuAc", &ExtraMenu::PauseMenuAc);
    ops.Add<ExtraMenu>(type, "PauseMenuKapat", &ExtraMenu::PauseMenuKapat);
    ops.Add<ExtraMenu>(type, "SettingsAc", &ExtraMenu::SettingsAc);
    ops.Add<ExtraMenu>(type, "RateAc", &ExtraMenu::RateAc);
    ops.Add<ExtraMenu>(type, "Kapat", &ExtraMenu::Kapat);
    ops.Add<ExtraMenu>(type, "MarketMenu", &ExtraMenu::MarketMenu);
    ops.Add<ExtraMenu>(type, "MarketKapat", &ExtraMenu::MarketKapat);
    ops.Add<ExtraMenu>(type, "ShopMenu", &ExtraMenu::ShopMenu);
    ops.Add<ExtraMenu>(type, "LoadMap", &ExtraMenu::LoadMap);
    ops.Add<ExtraMenu>(type, "CombatAc", &ExtraMenu::CombatAc);
    ops.Add<ExtraMenu>(type, "ShowRewardedAd", &ExtraMenu::ShowRewardedAd);
    ops.Add<ExtraMenu>(type, "showRewardedVideo", &ExtraMenu::showRewardedVideo);
    ops.Add<ExtraMenu>(type, "OnAdCompleted", &ExtraMenu::OnAdCompleted);
    ops.Add<ExtraMenu>(type, "EditGPDR", &ExtraMenu::EditGPDR);
    ops.Add<ExtraMenu>(type, "CloseAc", &ExtraMenu::CloseAc);
    ops.Add<ExtraMenu>(type, "CloseKapat", &ExtraMenu::CloseKapat);
    ops.Add<ExtraMenu>(type, "EsyaAlKapat", &ExtraMenu::EsyaAlKapat);
    ops.Add<ExtraMenu>(type, "KilledZombiesF", &ExtraMenu::KilledZombiesF);
    ops.Add<ExtraMenu>(type, "RatePick", &ExtraMenu::RatePick);
    ops.Add<ExtraMenu>(type, "RateUs", &ExtraMenu::RateUs);
    ops.Add<ExtraMenu>(type, "FeedbackUs", &ExtraMenu::FeedbackUs);
    ops.Add<ExtraMenu>(type, "SendMail", &ExtraMenu::SendMail);
    ops.Add<ExtraMenu>(type, "StoreAc", &ExtraMenu::StoreAc);
    // Registered under this type too; the accessor leads from the menu to the part that does the
    // work.
    SettingsRows::Publish<ExtraMenu>(type, &ExtraMenu::Rows);
    ComfortPages::Publish<ExtraMenu>(type, &ExtraMenu::Comfort);
}

} // namespace vh
