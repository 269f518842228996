/*
 * Registers TouchStick, TouchLookArea and TouchButton with the shared ComponentRegistry instance,
 * each under a name spelled like its class.
 */
#include "engine/input/TouchComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/input/TouchButton.h"
#include "engine/input/TouchLookArea.h"
#include "engine/input/TouchStick.h"

namespace vh::engine
{

void RegisterTouchComponents()
{
    auto& r = ComponentRegistry::Instance();
    r.Register<TouchStick>("TouchStick");
    r.Register<TouchLookArea>("TouchLookArea");
    r.Register<TouchButton>("TouchButton");
}

} // namespace vh::engine
