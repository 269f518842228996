/*
 * Reacts to the window losing the focus by pausing a running game. OnApplicationFocus first tries
 * the scene's own pause menu through OpenPauseMenu; where that is missing it saves, slows the
 * clock, frees the pointer and builds a full-screen button whose tap calls Resume. m_Paused covers
 * only this second way: it is set before the overlay is built, and Resume clears it together with
 * m_Overlay.
 */
#include "ui/settings/FocusPause.h"

#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/OperationRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "persistence/Save.h"
#include "ui/localisation/Language.h"
#include "ui/settings/ComfortSettings.h"
#include "ui/settings/ComfortTexts.h"

namespace vh
{
namespace
{
std::string Text(std::string_view field, Language language)
{
    // The first entry with this field wins; an unknown field gives an empty string, so its label
    // would be blank.
    for (const LabelText& text : ComfortTexts::FocusPause())
        if (text.field == field)
            return std::string(text.In(language));
    return {};
}
} // namespace

void FocusPause::Configure(const engine::Config& c) { c.ReadRef("m_Save", m_Save); }

void FocusPause::OnDestroy()
{
    if (engine::GameObject* overlay = m_Overlay.Get())
        GetScene().GetEngine().Destroy(overlay);
}

bool FocusPause::OpenPauseMenu()
{
    const engine::OperationRegistry::Operation* open =
        engine::OperationRegistry::Instance().Find("ExtraMenu", "PauseMenuAc");
    engine::GameObject* canvas = GetScene().Find("Canvas", true);
    engine::Component* menu = canvas ? engine::OperationRegistry::FindComponent(*canvas, "ExtraMenu") : nullptr;
    // Both the operation and the component are needed. When either is missing nothing has been
    // called yet, so the caller can still fall back to its own pause.
    if (!open || !menu)
        return false;
    open->call(*menu, 0);
    return true;
}

void FocusPause::OnApplicationFocus(bool focused)
{
    if (focused || m_Paused || !ComfortSettings::Is(ComfortSettings::PauseOnFocusLoss, "ON"))
        return;
    // Only a clock at exactly 1 is taken over, which is why Resume can put back 1 without
    // remembering an earlier value.
    if (engine::Time::TimeScale() != 1.f)
        return;
    if (OpenPauseMenu())
    {
        engine::Log::Info("The window lost the focus: the pause menu opens");
        return;
    }
    m_Paused = true;
    // A set m_Save is the only place looked at: if its object has no Save component, the scene is
    // not searched and the pause counts as unsaved.
    Save* save = m_Save ? m_Save->GetComponent<Save>() : GetScene().FindObjectOfType<Save>();
    const bool saved = save && save->SaveGame();
    engine::Time::SetTimeScale(PausedTimeScale);
    if (engine::InputSystem* input = engine::Input::System())
    {
        input->SetPointerLocked(false);
        input->SetPointerVisible(true);
    }
    ShowOverlay(saved);
    engine::Log::Info(saved ? "The window lost the focus: the game is paused and saved"
                            : "The window lost the focus: the game is paused, but it was not saved");
}

void FocusPause::ShowOverlay(bool saved)
{
    using engine::UiBuilder;
    const Language language = CurrentLanguage();
    engine::GameObject* overlay = UiBuilder::Overlay(GetScene(), "FocusPause", OverlaySortOrder);
    m_Overlay = overlay;
    engine::GameObject* cover = UiBuilder::Cover(*overlay, "Cover", {0.03f, 0.05f, 0.07f, 0.8f});
    // The tap handler holds a Ref and checks it on each tap, so it does nothing once this
    // component is gone.
    engine::Ref<FocusPause> self(this);
    cover->AddComponent<engine::Button>()->AddClickListener([self] {
        if (FocusPause* pause = self.Get())
            pause->Resume();
    });
    UiBuilder::Label(*cover, "Title", Text("PausedTitleText", language), 56, {900.f, 80.f}, {0.f, -90.f});
    engine::Text* state =
        UiBuilder::Label(*cover, "Saved", Text(saved ? "PausedSavedText" : "PausedNotSavedText", language), 30,
                         {900.f, 50.f}, {0.f, -20.f});
    if (!saved)
        state->SetColor(engine::Color(1.f, 0.f, 0.f, 1.f));
    UiBuilder::Label(*cover, "Hint", Text("ResumeTapText", language), 30, {900.f, 50.f}, {0.f, 70.f});
}

void FocusPause::Resume()
{
    // Without this check a stray call would set the clock to 1 while a menu holds it stopped.
    if (!m_Paused)
        return;
    m_Paused = false;
    if (engine::GameObject* overlay = m_Overlay.Get())
        GetScene().GetEngine().Destroy(overlay);
    m_Overlay = {};
    engine::Time::SetTimeScale(1.f);
    engine::Log::Info("The player tapped: the game goes on");
}

} // namespace vh
