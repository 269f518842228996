#include "ui/settings/ComfortPages.h"

#include "engine/core/Component.h"
#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "ui/settings/ComfortSettings.h"
#include "ui/settings/ComfortTexts.h"

namespace vh
{
namespace
{
std::vector<LabelText> Table()
{
    const auto labels = ComfortTexts::Labels();
    return {labels.begin(), labels.end()};
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active)
{
    if (engine::GameObject* go = object.Get()) go->SetActive(active);
}
} // namespace

ComfortPages::ComfortPages(engine::Component& host) : m_Host(host), m_Labels(Table()), m_Controls(host)
{
    m_Rows.OnChanged([this] { ApplyToScene(); });
}

void ComfortPages::Configure(const engine::Config& c)
{
    c.ReadRef("ComfortPanel", m_ComfortPanel);
    c.ReadRef("ComfortPage", m_ComfortPage);
    c.ReadRef("ControlsPage", m_ControlsPage);
    c.ReadRef("ComfortSettingsPanel", m_SettingsPanel);
    m_Labels.Configure(c);
    m_Rows.Configure(c);
    m_Controls.Configure(c);
}

const std::vector<ComfortPages::Operation>& ComfortPages::Operations()
{
    static const std::vector<Operation> operations = {
        {"OpenComfort", &ComfortPages::OpenComfort},
        {"CloseComfort", &ComfortPages::CloseComfort},
        {"ShowComfortPage", &ComfortPages::ShowComfortPage},
        {"ShowControlsPage", &ComfortPages::ShowControlsPage},
        {"NextControlsPage", &ComfortPages::NextControlsPage},
        {"PreviousControlsPage", &ComfortPages::PreviousControlsPage},
        {"KeepOldBinding", &ComfortPages::KeepOldBinding},
        {"TakeNewBinding", &ComfortPages::TakeNewBinding},
        {"CancelBinding", &ComfortPages::CancelBinding},
        {"ResetBindings", &ComfortPages::ResetBindings},
    };
    return operations;
}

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
    ComfortSettings::RepairStored();
    m_Controls.Start();
    WriteLabels(CurrentLanguage());
    ApplyToScene();
}

void ComfortPages::Update()
{
    m_Controls.Update();
}

void ComfortPages::WriteLabels(Language language)
{
    m_Labels.Write(language);
    m_Rows.WriteValueLabels(language);
    m_Controls.WriteLabels(language);
}

void ComfortPages::ApplyToScene()
{
    ComfortSettings::ApplyTo(m_Host.GetScene());
}

void ComfortPages::OpenComfort()
{
    SetActive(m_SettingsPanel, false);
    SetActive(m_ComfortPanel, true);
    ShowComfortPage();
}

void ComfortPages::CloseComfort()
{
    m_Controls.CancelBinding();
    SetActive(m_ComfortPanel, false);
    SetActive(m_SettingsPanel, true);
}

void ComfortPages::ShowComfortPage()
{
    m_Controls.CancelBinding();
    SetActive(m_ControlsPage, false);
    SetActive(m_ComfortPage, true);
}

void ComfortPages::ShowControlsPage()
{
    SetActive(m_ComfortPage, false);
    SetActive(m_ControlsPage, true);
}

std::vector<std::pair<std::string, const engine::GameObject*>> ComfortPages::Panels() const
{
    return {{"ComfortPanel", m_ComfortPanel.Get()},
            {"ComfortPage", m_ComfortPage.Get()},
            {"ControlsPage", m_ControlsPage.Get()}};
}

} // namespace vh
