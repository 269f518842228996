#include "ui/settings/TouchControlsSettings.h"

#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/touch/TouchStick.h"
#include "ui/settings/ComfortSettings.h"

namespace vh
{

void TouchControlsSettings::Configure(const engine::Config& c)
{
    c.ReadRef("m_TouchControls", m_TouchControls);
}

void TouchControlsSettings::Start()
{
    ApplyComfort();
}

void TouchControlsSettings::ApplyComfort()
{
    engine::GameObject* controls = m_TouchControls.Get();
    if (!controls) return;
    const float deadZone = ComfortSettings::Number(ComfortSettings::StickDeadZone);
    for (engine::TouchStick* stick : controls->GetComponentsInChildren<engine::TouchStick>(true))
        stick->m_DeadZone = deadZone;
}

} // namespace vh
