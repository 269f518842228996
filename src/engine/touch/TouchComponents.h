#pragma once

namespace vh::engine
{

// The on-screen touch controls, by the names content uses: "TouchStick", "TouchLookArea", "TouchButton",
// "TouchStickZone", "TouchLayout".
void RegisterTouchComponents();

} // namespace vh::engine
