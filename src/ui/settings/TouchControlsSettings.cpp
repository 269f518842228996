/*
 * Applies the stick settings and the player's saved arrangement to the on-screen controls, and
 * runs the edit that produces such an arrangement. Start subscribes to the end of editing and
 * applies everything once; after that LateUpdate reapplies the layout when the screen's key no
 * longer matches m_AppliedKey. Edit shows the controls and opens the editor, and Keep, called when
 * editing ends, stores the result, restores visibility and runs the caller's callback. An empty
 * m_AppliedKey means that no layout has been applied yet.
 */
#include "ui/settings/TouchControlsSettings.h"

#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/touch/TouchLayout.h"
#include "engine/touch/TouchStick.h"
#include "engine/ui/Canvas.h"
#include "persistence/SettingsStore.h"
#include "ui/localisation/Language.h"
#include "ui/settings/ComfortSettings.h"
#include "ui/settings/ComfortTexts.h"

#include <set>

namespace vh
{
namespace
{
std::string Caption(std::string_view field, Language language)
{
    for (const LabelText& text : ComfortTexts::TouchEditor())
        if (text.field == field)
            return std::string(text.In(language));
    return {};
}
} // namespace

void TouchControlsSettings::Configure(const engine::Config& c) { c.ReadRef("m_TouchControls", m_TouchControls); }

engine::TouchLayout* TouchControlsSettings::Layout() const
{
    engine::GameObject* controls = m_TouchControls.Get();
    return controls ? controls->GetComponent<engine::TouchLayout>() : nullptr;
}

std::string TouchControlsSettings::LayoutKey()
{
    const engine::Vector2 screen = engine::Canvas::ScreenSize();
    // A 2400 by 1080 screen gives "TouchLayout_2.22". Screens whose ratios agree to two decimals
    // share one layout.
    return "TouchLayout_" + engine::NumberText::Fixed(screen.x / screen.y, 2);
}

void TouchControlsSettings::Listen()
{
    engine::TouchLayout* layout = Layout();
    // Start and Edit both call this; without the test each edit would add another listener and
    // Keep would run several times.
    if (!layout || m_Listened.Get() == layout)
        return;
    m_Listened = layout;
    m_Listener = layout->EditEnded().AddListener([this] { Keep(); });
}

void TouchControlsSettings::Start()
{
    Listen();
    ApplyComfort();
}

void TouchControlsSettings::OnDestroy()
{
    // The listener captures `this`, so it must not outlive the component.
    if (engine::TouchLayout* layout = m_Listened.Get())
        layout->EditEnded().RemoveListener(m_Listener);
}

void TouchControlsSettings::ApplyComfort()
{
    engine::GameObject* controls = m_TouchControls.Get();
    if (!controls)
        return;
    const float deadZone = ComfortSettings::Number(ComfortSettings::StickDeadZone);
    for (engine::TouchStick* stick : controls->GetComponentsInChildren<engine::TouchStick>(true))
        stick->m_DeadZone = deadZone;
    if (engine::TouchLayout* layout = Layout())
        layout->SetFloatingStick(ComfortSettings::Is(ComfortSettings::StickMode, "FLOATING"));
    ApplyLayout();
}

void TouchControlsSettings::ApplyLayout()
{
    engine::TouchLayout* layout = Layout();
    // During an edit the controls hold unsaved positions, which applying the stored layout would
    // overwrite.
    if (!layout || layout->Editing())
        return;
    // Hidden controls have no place on the screen to check: the layout waits until they are shown.
    if (!layout->GetGameObject().ActiveInHierarchy())
    {
        m_AppliedKey.clear();
        return;
    }
    // Recorded before the layout is read, so one that is rejected is not tried again on each frame
    // by LateUpdate.
    m_AppliedKey = LayoutKey();
    SettingsStore& settings = SettingsStore::Get();
    if (settings.TypeOf(m_AppliedKey) == platform::ValueType::None)
    {
        layout->ResetToAuthored();
        layout->Fit();
        return;
    }
    std::string error;
    if (settings.TypeOf(m_AppliedKey) != platform::ValueType::String)
        error = "it is not a text";
    else if (layout->Read(settings.GetString(m_AppliedKey), error))
        return;
    static std::set<std::string> warned;
    const std::string line = "\"" + m_AppliedKey + "\" holds a layout the touch controls cannot take (" + error +
                             "); they keep the authored one";
    // The set is shared by all instances, so the same message is logged once per run.
    if (warned.insert(line).second)
        engine::Log::Warning(line);
    layout->Fit();
}

void TouchControlsSettings::LateUpdate()
{
    if (m_TouchControls && m_TouchControls->ActiveInHierarchy() && LayoutKey() != m_AppliedKey)
        ApplyLayout();
}

void TouchControlsSettings::Keep()
{
    if (engine::TouchLayout* layout = Layout())
    {
        SettingsStore& settings = SettingsStore::Get();
        settings.SetString(LayoutKey(), layout->Write());
        settings.Flush();
        m_AppliedKey = LayoutKey();
    }
    if (engine::GameObject* controls = m_TouchControls.Get())
        controls->SetActive(m_WasActive);
    // Moved into a local first, so a callback that starts another edit can assign m_Done without
    // destroying the function being run.
    if (std::function<void()> done = std::move(m_Done))
        done();
}

void TouchControlsSettings::EditTouchLayout() { Edit({}); }

void TouchControlsSettings::Edit(std::function<void()> done)
{
    engine::TouchLayout* layout = Layout();
    if (!layout || layout->Editing())
        return;
    Listen();
    m_Done = std::move(done);
    m_WasActive = m_TouchControls->ActiveSelf();
    m_TouchControls->SetActive(true);
    // Must sit between showing the controls and BeginEdit, since ApplyLayout does nothing useful
    // for hidden controls and returns early during an edit.
    ApplyLayout();
    const Language language = CurrentLanguage();
    engine::TouchLayout::Captions captions;
    captions.reset = Caption("TouchResetText", language);
    captions.done = Caption("TouchDoneText", language);
    captions.hint = Caption("TouchHintText", language);
    layout->BeginEdit(captions);
}

void TouchControlsSettings::ResetTouchLayout()
{
    SettingsStore& settings = SettingsStore::Get();
    settings.DeleteKey(LayoutKey());
    settings.Flush();
    // With the key gone, ApplyLayout finds no stored value and goes back to the authored layout;
    // hidden controls get it once they are shown.
    ApplyLayout();
}

} // namespace vh
