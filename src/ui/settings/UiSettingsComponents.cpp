/*
 * Registers three component types and two operations under fixed names. Content refers to them by
 * these strings, so changing one here breaks the content that uses it.
 */
#include "ui/settings/UiSettingsComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/OperationRegistry.h"
#include "ui/settings/FocusPause.h"
#include "ui/settings/HudScale.h"
#include "ui/settings/TouchControlsSettings.h"

namespace vh
{

void RegisterUiSettingsComponents()
{
    auto& r = engine::ComponentRegistry::Instance();
    r.Register<TouchControlsSettings>("TouchControlsSettings");
    auto& ops = engine::OperationRegistry::Instance();
    // Edit takes a callback, so the version without arguments is the one published.
    ops.Add<TouchControlsSettings>("TouchControlsSettings", "EditTouchLayout", &TouchControlsSettings::EditTouchLayout);
    ops.Add<TouchControlsSettings>("TouchControlsSettings", "ResetTouchLayout",
                                   &TouchControlsSettings::ResetTouchLayout);
    r.Register<HudScale>("HudScale");
    r.Register<FocusPause>("FocusPause");
}

} // namespace vh
