#pragma once

namespace vh
{

// What a comfort setting drives in a scene (the camera's field of view, the HUD's scale, the touch layout):
// it reads the stored values when it starts and again whenever ComfortSettings::ApplyTo asks, after a row,
// the console or a reset changed them.
class IComfortTarget
{
public:
    virtual ~IComfortTarget() = default;
    virtual void ApplyComfort() = 0;
};

} // namespace vh
