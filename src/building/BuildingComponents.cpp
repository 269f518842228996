/*
 * Fills the two engine registries that let content refer to building code by name. Component names
 * go to the ComponentRegistry, the kit's own first, and pairs of component name and operation name
 * go to the OperationRegistry, each bound to a method. The strings are separate from the C++
 * names, so renaming a method or class does not change what content has to write.
 */
#include "building/BuildingComponents.h"

#include "building/AndroidBuilderBehaviour.h"
#include "building/BuildingStorage.h"
#include "building/CustomBuildingMenu.h"
#include "building/CustomGenericPart.h"
#include "building/DesktopBuilderBehaviour.h"
#include "building/StabilityText.h"
#include "building/UICircularButton.h"
#include "building/UICircularMenu.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/OperationRegistry.h"
#include "platform/buildkit/BuildKitComponents.h"
#include "platform/buildkit/Builder.h"

namespace vh
{
void RegisterBuildingComponents()
{
    platform::RegisterBuildKitComponents();
    auto& r = engine::ComponentRegistry::Instance();
    r.Register<CustomGenericPart>("CustomGenericPart");
    r.Register<CustomBuildingMenu>("CustomBuildingMenu");
    r.Register<UICircularMenu>("UICircularMenu");
    r.Register<UICircularButton>("UICircularButton");
    r.Register<AndroidBuilderBehaviour>("AndroidBuilderBehaviour");
    r.Register<DesktopBuilderBehaviour>("DesktopBuilderBehaviour");
    r.Register<StabilityText>("StabilityText");
    r.Register<BuildingStorage>("BuildingStorage");

    auto& ops = engine::OperationRegistry::Instance();
    // The table's type admits only methods without parameters that return nothing. An operation
    // with another signature needs its own line, as the ones after the loop have.
    for (const auto& [name, method] : std::initializer_list<std::pair<const char*, void (CustomBuildingMenu::*)()>>{
             {"BuildOn", &CustomBuildingMenu::BuildOn},
             {"WindowKapat", &CustomBuildingMenu::WindowKapat},
             {"BuildOff", &CustomBuildingMenu::BuildOff},
             {"BuildObjectAc", &CustomBuildingMenu::BuildObjectAc},
             {"TickNo", &CustomBuildingMenu::TickNo},
             {"TickNo2", &CustomBuildingMenu::TickNo2},
             {"KapatLan", &CustomBuildingMenu::KapatLan},
             {"KapatHouse", &CustomBuildingMenu::KapatHouse},
             {"WaterKapat", &CustomBuildingMenu::WaterKapat},
             {"DestroyItem", &CustomBuildingMenu::DestroyItem},
             {"BuildS_f_rla", &CustomBuildingMenu::BuildS_f_rla},
             {"PS_f_rla", &CustomBuildingMenu::PS_f_rla},
             {"PAttack", &CustomBuildingMenu::PAttack},
             {"PAim", &CustomBuildingMenu::PAim},
             {"PHammer", &CustomBuildingMenu::PHammer},
         })
        ops.Add<CustomBuildingMenu>("CustomBuildingMenu", name, method);
    // PlacePrefab returns the placed part, which the lambda drops. The cast is unchecked and
    // relies on the registry passing a Builder for operations filed under "Builder".
    ops.AddCall("Builder", "PlacePrefab",
                [](engine::Component& c) { static_cast<platform::Builder&>(c).PlacePrefab(); });
    // The operation carries no amount, so the turn is fixed at one step forward.
    ops.AddCall("Builder", "RotatePreview",
                [](engine::Component& c) { static_cast<platform::Builder&>(c).RotatePreview(1.f); });
    // These are added one by one because their signatures differ: RepairPart takes nothing, while
    // UpgradePart takes an appearance index.
    ops.Add<UICircularMenu>("UICircularMenu", "IndexDegisHammer", &UICircularMenu::IndexDegisHammer);
    ops.Add<UICircularMenu>("UICircularMenu", "IndexDegisPlan", &UICircularMenu::IndexDegisPlan);
    ops.Add<UICircularMenu>("UICircularMenu", "DestroyPart", &UICircularMenu::DestroyPart);
    ops.Add<UICircularMenu>("UICircularMenu", "RepairPart", &UICircularMenu::RepairPart);
    ops.Add<UICircularMenu>("UICircularMenu", "UpgradePart", &UICircularMenu::UpgradePart);
    ops.Add<UICircularMenu>("UICircularMenu", "WindowKapatFunction", &UICircularMenu::WindowKapatFunction);
}
} // namespace vh
