/*
 * Registers the equipment components under text names and binds some of their methods to names, so
 * that both can be looked up by string. The strings are independent of the C++ identifiers, so
 * renaming a class or method leaves its registered name as it was.
 */
#include "equipment/EquipmentComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/OperationRegistry.h"
#include "equipment/DamageArea.h"
#include "equipment/EffectPool.h"
#include "equipment/FPHitscan.h"
#include "equipment/FPManager.h"
#include "equipment/FPMelee.h"
#include "equipment/FPObject.h"
#include "equipment/FPTool.h"
#include "equipment/HitBox.h"

namespace vh
{
void RegisterEquipmentComponents()
{
    auto& r = engine::ComponentRegistry::Instance();
    r.Register<HitBox>("HitBox");
    r.Register<DamageArea>("DamageArea");
    r.Register<FPManager>("FPManager");
    r.Register<FPObject>("FPObject");
    r.Register<FPMelee>("FPMelee");
    r.Register<FPTool>("FPTool");
    r.Register<FPHitscan>("FPHitscan");
    r.Register<EffectPool>("EffectPool");

    auto& operations = engine::OperationRegistry::Instance();
    // FPTool gets its own entries beside FPMelee's: an operation is filed under the component name
    // as well as the method name.
    operations.Add<FPMelee>("FPMelee", "On_Hit", &FPMelee::On_Hit);
    operations.Add<FPMelee>("FPMelee", "On_Woosh", &FPMelee::On_Woosh);
    operations.Add<FPTool>("FPTool", "On_Hit", &FPTool::On_Hit);
    operations.Add<FPTool>("FPTool", "On_Woosh", &FPTool::On_Woosh);
    operations.Add<FPHitscan>("FPHitscan", "On_ShellEvent", &FPHitscan::On_ShellEvent);
}
} // namespace vh
