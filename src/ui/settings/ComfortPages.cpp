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

ComfortPages::ComfortPages(engine::Component& host) : m_Host(host), m_Labels(Table())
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
}

const std::vector<ComfortPages::Operation>& ComfortPages::Operations()
{
    static const std::vector<Operation> operations = {
        {"OpenComfort", &ComfortPages::OpenComfort},
        {"CloseComfort", &ComfortPages::CloseComfort},
        {"ShowComfortPage", &ComfortPages::ShowComfortPage},
        {"ShowControlsPage", &ComfortPages::ShowControlsPage},
    };
    return operations;
}

void ComfortPages::Start()
{
    ComfortSettings::RepairStored();
    WriteLabels(CurrentLanguage());
    ApplyToScene();
}

void ComfortPages::WriteLabels(Language language)
{
    m_Labels.Write(language);
    m_Rows.WriteValueLabels(language);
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
    SetActive(m_ComfortPanel, false);
    SetActive(m_SettingsPanel, true);
}

void ComfortPages::ShowComfortPage()
{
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
