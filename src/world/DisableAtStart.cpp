/*
 * Switches off a configured list of objects once; references that resolve to nothing are skipped,
 * and nothing here switches the objects on again.
 */
#include "world/DisableAtStart.h"

#include "engine/core/Config.h"
#include "engine/core/GameObject.h"

namespace vh
{

void DisableAtStart::Configure(const engine::Config& c) { c.ReadRefs("m_Objects", m_Objects); }

void DisableAtStart::Start()
{
    for (const engine::Ref<engine::GameObject>& object : m_Objects)
        if (engine::GameObject* go = object.Get())
            go->SetActive(false);
}

} // namespace vh
