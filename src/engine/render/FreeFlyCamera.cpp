/*
 * Turns the look axes into pitch and yaw and the movement axes into a step, then lifts the result
 * above the ground and the water. Start takes the angles from the transform, and Update then
 * writes the rotation from its own pair each frame, so a rotation set elsewhere is overwritten.
 */
#include "engine/render/FreeFlyCamera.h"

#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Terrain.h"

#include <algorithm>

namespace vh::engine
{

void FreeFlyCamera::Configure(const Config& c)
{
    c.Read("m_Speed", m_Speed);
    c.Read("m_RunMultiplier", m_RunMultiplier);
    c.Read("m_LookSensitivity", m_LookSensitivity);
    c.Read("m_MinimumClearance", m_MinimumClearance);
    c.Read("m_WaterLevel", m_WaterLevel);
}

void FreeFlyCamera::Start()
{
    const Vector3 e = GetTransform().EulerAngles();
    // Angles above 180 become negative, 350 turning into -10, so that the clamp in Update doesn't
    // throw a slightly raised view to 89.
    m_Pitch = e.x > 180.f ? e.x - 360.f : e.x;
    m_Yaw = e.y;
}

void FreeFlyCamera::Update()
{
    if (InputSystem* input = Input::System())
    {
        if (input->GetButtonDown("Lock Pointer"))
            input->SetPointerLocked(!input->PointerLocked());
        else if (input->PointerLocked() && input->GetKeyDown(KeyCode::Escape))
            input->SetPointerLocked(false);
    }
    // Look input arrives as per-frame amounts, so it is not scaled by the frame time.
    m_Yaw += Input::GetAxis("Mouse X") * m_LookSensitivity;
    m_Pitch = std::clamp(m_Pitch - Input::GetAxis("Mouse Y") * m_LookSensitivity, -89.f, 89.f);
    Transform& t = GetTransform();
    t.SetRotation(Math::Euler(m_Pitch, m_Yaw, 0.f));

    Vector3 move = t.Forward() * Input::GetAxis("Vertical") + t.Right() * Input::GetAxis("Horizontal");
    if (Input::GetButton("Jump"))
        move += Math::Up();
    if (Input::GetButton("Crouch"))
        move -= Math::Up();
    // Moving along two axes at once is no faster than along one.
    move = Math::ClampMagnitude(move, 1.f);
    const float speed = m_Speed * (Input::GetButton("Run") ? m_RunMultiplier : 1.f);
    Vector3 p = t.Position() + move * speed * Time::Delta();
    float floor = m_WaterLevel;
    // Terrain counts only where it contains the new position; elsewhere the water level alone is
    // the floor.
    if (Terrain* terrain = Terrain::Active(); terrain && terrain->Contains(p))
        floor = std::max(floor, terrain->SampleHeight(p));
    p.y = std::max(p.y, floor + m_MinimumClearance);
    t.SetPosition(p);
}

} // namespace vh::engine
