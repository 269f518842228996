#pragma once

namespace vh::engine
{

// The on-screen touch controls, by the names content uses: "TouchStick", "TouchLookArea", "TouchButton".
void RegisterTouchComponents();

} // namespace vh::engine
