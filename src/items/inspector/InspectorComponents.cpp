/*
 * Enters ItemInspector in two engine-wide tables, the component registry under its type name and
 * the operation registry under its operation names, so that its handlers can be reached by text
 * alone.
 */
#include "items/inspector/InspectorComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/OperationRegistry.h"
#include "items/inspector/ItemInspector.h"

namespace vh
{

void RegisterInspectorComponents()
{
    engine::ComponentRegistry& r = engine::ComponentRegistry::Instance();
    r.Register<ItemInspector>("ItemInspector");

    engine::OperationRegistry& o = engine::OperationRegistry::Instance();
    struct Action
    {
        const char* name;
        bool (ItemInspector::*method)();
    };
    static constexpr Action kActions[] = {
        {"On_ConsumeClicked", &ItemInspector::On_ConsumeClicked},
        {"On_ConsumeClickedEat", &ItemInspector::On_ConsumeClickedEat},
        {"On_DismantleClicked", &ItemInspector::On_DismantleClicked},
        {"On_SplitClicked", &ItemInspector::On_SplitClicked},
        {"On_DropClicked", &ItemInspector::On_DropClicked},
        {"On_UnloadClicked", &ItemInspector::On_UnloadClicked},
    };
    // The handlers return bool but an operation passes nothing back, so the lambda drops the
    // result. The cast is unchecked: these operations must be called on an ItemInspector.
    for (const Action& action : kActions)
        o.AddCall("ItemInspector", action.name,
                  [method = action.method](engine::Component& c) { (static_cast<ItemInspector&>(c).*method)(); });
    // HideLan returns nothing, so it needs no wrapping lambda.
    o.Add<ItemInspector>("ItemInspector", "HideLan", &ItemInspector::HideLan);
}

} // namespace vh
