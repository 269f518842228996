/*
 * On start, turns itself off where the pointer can be locked, and elsewhere selects the first
 * template on the builder that shares its object.
 */
#include "building/AndroidBuilderBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "platform/buildkit/BuildManager.h"
#include "platform/buildkit/Builder.h"

namespace vh
{

void AndroidBuilderBehaviour::Start()
{
    if (const engine::InputSystem* input = engine::Input::System(); input && input->PointerLockAvailable())
    {
        SetEnabled(false);
        return;
    }
    // An empty parts list leaves nothing selected, since index 0 would name no template.
    platform::BuildManager* manager = platform::BuildManager::Instance(GetScene());
    platform::Builder* builder = GetGameObject().GetComponent<platform::Builder>();
    if (manager && builder && !manager->m_Parts.empty())
        builder->SelectPrefab(0);
}

} // namespace vh
