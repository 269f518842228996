#include "ui/settings/UiSettingsComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "ui/settings/FocusPause.h"
#include "ui/settings/HudScale.h"
#include "ui/settings/TouchControlsSettings.h"

namespace vh
{

void RegisterUiSettingsComponents()
{
    auto& r = engine::ComponentRegistry::Instance();
    r.Register<TouchControlsSettings>("TouchControlsSettings");
    r.Register<HudScale>("HudScale");
    r.Register<FocusPause>("FocusPause");
}

} // namespace vh
