#pragma once

namespace vh
{

// The comfort settings' scene parts, by the names content uses: "TouchControlsSettings", "HudScale",
// "FocusPause".
void RegisterUiSettingsComponents();

} // namespace vh
