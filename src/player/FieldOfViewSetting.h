#pragma once

#include "engine/core/Component.h"
#include "ui/settings/IComfortTarget.h"

namespace vh
{

// The world camera's field of view from the player's "FieldOfView" setting, on the camera's object. The
// camera's authored field of view is the normal one and stands for the player's choice: a held item that
// asks for the authored value (its target field of view equal to it) gets the chosen one through Resolve,
// while a zoom of its own (an aim at 40°) stays as authored.
class FieldOfViewSetting : public engine::Component, public IComfortTarget
{
public:
    void Awake() override;
    void Start() override;
    void ApplyComfort() override;

    // The field of view a held item's authored target stands for.
    float Resolve(float authoredTarget) const;
    float Authored() const { return m_Authored; }

private:
    float m_Authored = 60.f;
};

} // namespace vh
