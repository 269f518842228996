#include "equipment/EquipmentComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "equipment/DamageArea.h"
#include "equipment/HitBox.h"

namespace vh
{
void RegisterEquipmentComponents()
{
    auto& r = engine::ComponentRegistry::Instance();
    r.Register<HitBox>("HitBox");
    r.Register<DamageArea>("DamageArea");
}
} // namespace vh
