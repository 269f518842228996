/*
 * Writes the player's chosen field of view to the camera on this object and maps authored targets
 * onto that choice.
 */
#include "player/FieldOfViewSetting.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "ui/settings/ComfortSettings.h"

namespace vh
{

void FieldOfViewSetting::Awake()
{
    // Has to happen before ApplyComfort overwrites the camera's value, hence in Awake; without a
    // camera the default of 60 stays.
    if (const engine::Camera* camera = GetGameObject().GetComponent<engine::Camera>())
        m_Authored = camera->m_FieldOfView;
}

void FieldOfViewSetting::Start() { ApplyComfort(); }

void FieldOfViewSetting::ApplyComfort()
{
    if (engine::Camera* camera = GetGameObject().GetComponent<engine::Camera>())
        camera->m_FieldOfView = ComfortSettings::Number(ComfortSettings::FieldOfView);
}

float FieldOfViewSetting::Resolve(float authoredTarget) const
{
    // With 60 authored and 75 chosen, a target of 60 gives 75 and a target of 40 stays 40.
    return authoredTarget == m_Authored ? ComfortSettings::Number(ComfortSettings::FieldOfView) : authoredTarget;
}

} // namespace vh
