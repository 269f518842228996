#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <initializer_list>

namespace vh::PanelVisibility
{

// Shows or hides a menu's panel; an unbound one (nullptr) is left alone.
inline void SetActive(engine::GameObject* object, bool active)
{
    if (object)
        object->SetActive(active);
}

inline void Show(std::initializer_list<engine::GameObject*> objects, bool shown)
{
    for (engine::GameObject* object : objects)
        SetActive(object, shown);
}

inline bool IsActive(const engine::Ref<engine::GameObject>& object) { return object && object->ActiveInHierarchy(); }

} // namespace vh::PanelVisibility
