/*
 * Ties the touch controls' names to their classes in the shared ComponentRegistry.
 * TouchLayoutHandle is not registered, since TouchLayout adds it in code. Content finds a class by
 * its string, so changing one breaks content using it.
 */
#include "engine/touch/TouchComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/touch/TouchButton.h"
#include "engine/touch/TouchLayout.h"
#include "engine/touch/TouchLayoutHandle.h"
#include "engine/touch/TouchLookArea.h"
#include "engine/touch/TouchStick.h"
#include "engine/touch/TouchStickZone.h"

namespace vh::engine
{

void RegisterTouchComponents()
{
    auto& r = ComponentRegistry::Instance();
    r.Register<TouchStick>("TouchStick");
    r.Register<TouchLookArea>("TouchLookArea");
    r.Register<TouchButton>("TouchButton");
    r.Register<TouchStickZone>("TouchStickZone");
    r.Register<TouchLayout>("TouchLayout");
}

} // namespace vh::engine
