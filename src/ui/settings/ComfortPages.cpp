/*
 * Runs the comfort panel of a menu: it swaps the panel's two pages, starts the touch layout's edit
 * mode and passes label, binding and row work on to its members. Configure has to come before
 * Start, because Start writes into labels and applies values through what Configure bound. Button
 * presses arrive by name, through the two operation tables that Publish in the header walks. A
 * step on a row comes back through the change callback, which applies the stored values to the
 * host's scene. Panels and tabs are held as Refs, and one that resolves to nothing is skipped.
 */
#include "ui/settings/ComfortPages.h"

#include "engine/core/Component.h"
#include "engine/core/Config.h"
#include "engine/core/Content.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/touch/TouchLayout.h"
#include "engine/ui/Image.h"
#include "ui/settings/ComfortSettings.h"
#include "ui/settings/ComfortTexts.h"
#include "ui/settings/TouchControlsSettings.h"

#include <nlohmann/json.hpp>

namespace vh
{
namespace
{
std::vector<LabelText> Table()
{
    const auto labels = ComfortTexts::Labels();
    return {labels.begin(), labels.end()};
}

// The operations the on-screen buttons call belong to the player, whom a menu does not have.
void StripPresses(nlohmann::json& node)
{
    if (node.is_object())
    {
        // Erased before the walk over the children, so the loop does not change the object it
        // iterates and the dropped subtree is not visited.
        node.erase("m_OnPress");
        for (auto& [key, value] : node.items())
            StripPresses(value);
    }
    else if (node.is_array())
        for (nlohmann::json& value : node)
            StripPresses(value);
}

// A copy of the game's touch controls to lay out where the scene has none of its own: the same controls,
// pressing nothing.
engine::GameObject* BuildTouchControlsPreview(engine::Scene& scene)
{
    const char* file = "templates/TouchControls.json";
    std::optional<nlohmann::json> json = engine::Content::ReadJson(file);
    if (!json)
    {
        engine::Log::Error(std::string(file) + " cannot be read: the touch layout cannot be edited here");
        return nullptr;
    }
    StripPresses(*json);
    return engine::ContentLoader::BuildFromJson(scene, *json, file);
}

// Does nothing for a Ref that resolves to no object, so callers can switch panels without testing
// which ones the content bound.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active)
{
    if (engine::GameObject* go = object.Get())
        go->SetActive(active);
}
} // namespace

ComfortPages::ComfortPages(engine::Component& host) : m_Host(host), m_Labels(Table()), m_Controls(host)
{
    // The callback keeps this object's address, so a ComfortPages must stay where it was
    // constructed.
    m_Rows.OnChanged([this] { ApplyToScene(); });
}

void ComfortPages::Configure(const engine::Config& c)
{
    c.ReadRef("ComfortPanel", m_ComfortPanel);
    c.ReadRef("ComfortPage", m_ComfortPage);
    c.ReadRef("ControlsPage", m_ControlsPage);
    c.ReadRef("ComfortSettingsPanel", m_SettingsPanel);
    c.ReadRef("ComfortTabButton", m_ComfortTab);
    c.ReadRef("ControlsTabButton", m_ControlsTab);
    c.ReadRefs("ComfortHideWhileEditing", m_HideWhileEditing);
    m_Labels.Configure(c);
    m_Rows.Configure(c);
    m_Controls.Configure(c);
}

// Maps the names content uses to methods. The binding entries are thin forwards to the controls
// page, there because a table entry must be a member of ComfortPages.
const std::vector<ComfortPages::Operation>& ComfortPages::Operations()
{
    static const std::vector<Operation> operations = {
        {"OpenComfort", &ComfortPages::OpenComfort},
        {"CloseComfort", &ComfortPages::CloseComfort},
        {"ShowComfortPage", &ComfortPages::ShowComfortPage},
        {"ShowControlsPage", &ComfortPages::ShowControlsPage},
        {"EditTouchLayout", &ComfortPages::EditTouchLayout},
        {"NextControlsPage", &ComfortPages::NextControlsPage},
        {"PreviousControlsPage", &ComfortPages::PreviousControlsPage},
        {"KeepOldBinding", &ComfortPages::KeepOldBinding},
        {"TakeNewBinding", &ComfortPages::TakeNewBinding},
        {"CancelBinding", &ComfortPages::CancelBinding},
        {"ResetBindings", &ComfortPages::ResetBindings},
    };
    return operations;
}

// These take the row number from the button, so they point straight at ControlsPage methods and
// Publish reaches them through Controls().
const std::vector<ComfortPages::NumberOperation>& ComfortPages::NumberOperations()
{
    static const std::vector<NumberOperation> operations = {
        {"BindKeyboard", &ControlsPage::BindKeyboard},
        {"BindGamepad", &ControlsPage::BindGamepad},
    };
    return operations;
}

void ComfortPages::Start()
{
    // Comes first so that the labels and the scene below are filled from mended values.
    ComfortSettings::RepairStored();
    m_Controls.Start();
    WriteLabels(CurrentLanguage());
    ApplyToScene();
}

void ComfortPages::Update() { m_Controls.Update(); }

void ComfortPages::WriteLabels(Language language)
{
    m_Labels.Write(language);
    m_Rows.WriteValueLabels(language);
    m_Controls.WriteLabels(language);
}

void ComfortPages::ApplyToScene() { ComfortSettings::ApplyTo(m_Host.GetScene()); }

void ComfortPages::OpenComfort()
{
    SetActive(m_SettingsPanel, false);
    SetActive(m_ComfortPanel, true);
    ShowComfortPage();
}

void ComfortPages::CloseComfort()
{
    // Drops a binding that still waits for a press; otherwise Update would go on listening for one
    // after the page is hidden.
    m_Controls.CancelBinding();
    SetActive(m_ComfortPanel, false);
    SetActive(m_SettingsPanel, true);
}

void ComfortPages::ShowComfortPage()
{
    m_Controls.CancelBinding();
    SetActive(m_ControlsPage, false);
    SetActive(m_ComfortPage, true);
    MarkTab(true);
}

void ComfortPages::ShowControlsPage()
{
    SetActive(m_ComfortPage, false);
    SetActive(m_ControlsPage, true);
    MarkTab(false);
}

void ComfortPages::MarkTab(bool comfort)
{
    const engine::Color chosen{0.25f, 0.53f, 0.72f, 1.f};
    const engine::Color other{0.17f, 0.36f, 0.49f, 1.f};
    // Exactly one of the two flags is true, so lighting one tab dims the other. A tab without an
    // Image is passed over.
    for (auto [tab, on] : {std::pair{&m_ComfortTab, comfort}, std::pair{&m_ControlsTab, !comfort}})
        if (engine::GameObject* go = tab->Get())
            if (auto* image = go->GetComponent<engine::Image>())
                image->SetColor(on ? chosen : other);
}

// Lays out the scene's own touch controls if they have a layout, otherwise a temporary copy.
// Everything hidden for the edit is put back by the callback given to Edit.
void ComfortPages::EditTouchLayout()
{
    engine::Scene& scene = m_Host.GetScene();
    TouchControlsSettings* settings = scene.FindObjectOfType<TouchControlsSettings>(true);
    if (!settings || !settings->Layout())
    {
        engine::GameObject* preview = BuildTouchControlsPreview(scene);
        if (!preview)
            return;
        m_Preview = preview;
        settings = preview->AddComponent<TouchControlsSettings>();
        settings->m_TouchControls = preview;
    }
    // A second call during an edit stops here, before it could hide the panel again or replace the
    // callback that restores it.
    if (!settings->Layout() || settings->Layout()->Editing())
        return;
    m_Controls.CancelBinding();
    SetActive(m_ComfortPanel, false);
    // Only objects that were active are recorded, so one that was already hidden stays hidden when
    // the edit ends.
    std::vector<engine::Ref<engine::GameObject>> hidden;
    for (const engine::Ref<engine::GameObject>& object : m_HideWhileEditing)
        if (object && object->ActiveSelf())
        {
            object->SetActive(false);
            hidden.push_back(object);
        }
    // The callback may run after the menu is gone. It tests this Ref before touching any member,
    // since the pages live only as long as their host.
    const engine::Ref<engine::Component> host(&m_Host);
    settings->Edit([this, host, hidden] {
        if (!host)
            return;
        for (const engine::Ref<engine::GameObject>& object : hidden)
            SetActive(object, true);
        // Empty when the scene's own controls were edited, so only the temporary copy is
        // destroyed.
        if (engine::GameObject* preview = m_Preview.Get())
            m_Host.GetScene().GetEngine().Destroy(preview);
        m_Preview = {};
        SetActive(m_ComfortPanel, true);
    });
}

std::vector<std::pair<std::string, const engine::GameObject*>> ComfortPages::Panels() const
{
    return {{"ComfortPanel", m_ComfortPanel.Get()},
            {"ComfortPage", m_ComfortPage.Get()},
            {"ControlsPage", m_ControlsPage.Get()}};
}

} // namespace vh
