/*
 * Each frame the settings are read again, the pointer keys handled, and the raw look axes smoothed
 * and added to m_LookAngles, which Apply writes to the transforms. Those angles are the master
 * copy: a rotation set from elsewhere is overwritten at the next turn unless SyncFromTransforms is
 * called first. The stick shares its axes with the mouse, so its part is smoothed in a second
 * buffer and given its own rate. The pointer's state follows from the player's wish and the open
 * inventory.
 */
#include "player/MouseLook.h"

#include "core/PlayerEventHandler.h"
#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "items/inventory/InventoryController.h"
#include "persistence/Save.h"
#include "persistence/SaveStore.h"
#include "persistence/SettingsStore.h"
#include "player/PlayerInputHandler.h"
#include "ui/settings/ComfortSettings.h"

#include <algorithm>
#include <cmath>

namespace vh
{
namespace
{
// -180..180
float SignedAngle(float degrees)
{
    // fmod keeps the sign and stays within one turn, so a single correction is enough: 350 becomes
    // -10 and -190 becomes 170.
    float a = std::fmod(degrees, 360.f);
    if (a > 180.f)
        a -= 360.f;
    else if (a < -180.f)
        a += 360.f;
    return a;
}
} // namespace

void MouseLook::Configure(const engine::Config& c)
{
    c.ReadRef("m_LookRoot", m_LookRoot);
    c.ReadRef("m_PlayerRoot", m_PlayerRoot);
    c.Read("m_Invert", m_Invert);
    c.Read("m_ShowLockButton", m_ShowLockButton);
    c.Read("m_CanUnlock", m_CanUnlock);
    c.Read("m_Sensitivity", m_Sensitivity);
    c.Read("m_AIMSensitivity", m_AIMSensitivity);
    c.Read("m_SmoothSteps", m_SmoothSteps);
    c.Read("m_SmoothWeight", m_SmoothWeight);
    c.Read("m_RollAngle", m_RollAngle);
    c.Read("m_RollSpeed", m_RollSpeed);
    c.Read("m_DefaultLookLimits", m_DefaultLookLimits);
    c.ReadRef("m_TouchCanvas", m_TouchCanvas);
    c.ReadRef("m_LockButton", m_LockButton);
    // SetLook and Update hand these limits to std::clamp, whose behaviour is undefined when the
    // lower bound is above the upper one.
    if (m_DefaultLookLimits.x > m_DefaultLookLimits.y)
        c.Fail("m_DefaultLookLimits", "the lowest pitch is above the highest");
}

engine::Transform* MouseLook::PlayerRoot() const
{
    if (engine::Transform* root = m_PlayerRoot.Get())
        return root;
    if (PlayerEventHandler* player = Player())
        return &player->GetTransform();
    return nullptr;
}

void MouseLook::Start()
{
    // Allows SaveAtQuit to write. Before this point the transforms may still hold the scene's
    // rotation, which would replace the saved one.
    m_Started = true;
    if (!m_LookRoot)
    {
        engine::Log::Error(NoLookRootError);
        SetEnabled(false);
        return;
    }
    engine::Transform* body = PlayerRoot();
    SaveStore& save = SaveStore::Get();
    // One key stands for all six, since SaveAtQuit writes them together.
    if (body && save.HasKey("playerrotx"))
    {
        // These are world rotations, so the body goes first: turning it afterwards would carry
        // along a look root that hangs below it.
        body->SetRotation(
            engine::Math::Euler(save.GetFloat("playerrotx"), save.GetFloat("playerroty"), save.GetFloat("playerrotz")));
        m_LookRoot->SetRotation(
            engine::Math::Euler(save.GetFloat("lookrotx"), save.GetFloat("lookroty"), save.GetFloat("lookrotz")));
    }
    // Without this the next frame would overwrite the restored rotation with the angles of the scene.
    SyncFromTransforms();

    if (InventoryController* inventory = InventoryController::Instance())
    {
        m_Inventory = inventory;
        m_InventoryChanged = inventory->State.AddChangeListener(
            [this](const ET::InventoryState& state) { OnChanged_InventoryState(state != ET::InventoryState::Closed); });
        // Read once directly, so that an inventory already open at this point counts without
        // waiting for its next change.
        m_InventoryIsOpen = !inventory->IsClosed();
    }
    m_PointerWanted = true;
    ApplyPointer();
    ShowLockButton();
}

void MouseLook::OnDestroy()
{
    // The listener captures this object and must not outlive it. m_Inventory is empty when Start
    // found no look root or no inventory, and then there is nothing to remove.
    if (InventoryController* inventory = m_Inventory.Get())
        inventory->State.RemoveChangeListener(m_InventoryChanged);
}

void MouseLook::SyncFromTransforms()
{
    // A view 10 degrees up can be reported as 350; as -10 it can be compared with the pitch
    // limits.
    if (engine::Transform* look = m_LookRoot.Get())
        m_LookAngles.x = SignedAngle(look->LocalEulerAngles().x);
    if (engine::Transform* body = PlayerRoot())
        m_LookAngles.y = body->EulerAngles().y;
}

void MouseLook::SetLook(float yaw, float pitch)
{
    // The vector holds the pitch first, the reverse of the parameters. The yaw is stored as given;
    // the next turn in Update brings it back within 360 degrees.
    m_LookAngles = {std::clamp(pitch, m_DefaultLookLimits.x, m_DefaultLookLimits.y), yaw};
    Apply();
}

void MouseLook::Apply()
{
    engine::Transform* look = m_LookRoot.Get();
    if (!look)
        return;
    // Pitch and roll only: the yaw is written to the body, and a look root below it inherits the
    // yaw from there.
    look->SetLocalRotation(engine::Math::Euler(m_LookAngles.x, 0.f, m_CurrentRollAngle));
    // If both references name the same transform, a second write would replace the pitch just set.
    if (engine::Transform* body = PlayerRoot(); body && body != look)
        body->SetLocalRotation(engine::Math::Euler(0.f, m_LookAngles.y, 0.f));
    // Read after both writes, so the published direction already contains this frame's yaw and
    // pitch.
    if (PlayerEventHandler* player = Player())
        player->LookDirection.Set(look->Forward());
}

PlayerInputHandler* MouseLook::Handler() const
{
    // The result is kept, and the search is repeated as long as nothing was found. It goes upwards
    // from this object first, then down from the player's.
    if (!m_Handler)
        m_Handler = GetGameObject().GetComponentInParent<PlayerInputHandler>();
    if (!m_Handler)
        if (PlayerEventHandler* player = Player())
            m_Handler = player->GetGameObject().GetComponentInChildren<PlayerInputHandler>(true);
    return m_Handler.Get();
}

bool MouseLook::AimOn() const
{
    const PlayerInputHandler* handler = Handler();
    return handler && handler->AimON;
}

engine::Vector2 MouseLook::SmoothLook(const engine::Vector2& sample, float frameTime)
{
    return Smooth(m_SmoothBuffer, sample, frameTime);
}

engine::Vector2 MouseLook::SmoothPad(const engine::Vector2& sample, float frameTime)
{
    return Smooth(m_PadSmoothBuffer, sample, frameTime);
}

engine::Vector2 MouseLook::GamepadLook() const
{
    const engine::InputSystem* input = engine::Input::System();
    if (!input)
        return engine::Vector2(0.f);
    return {input->GetAxisSource("Mouse X", engine::InputSystem::GamepadSource),
            input->GetAxisSource("Mouse Y", engine::InputSystem::GamepadSource)};
}

engine::Vector2 MouseLook::Smooth(std::deque<engine::Vector2>& buffer, const engine::Vector2& sample, float frameTime)
{
    // A frame time of 0 would also divide by zero in the decay below.
    if (frameTime <= 0.f)
        return engine::Vector2(0.f);
    const std::size_t steps = static_cast<std::size_t>(std::clamp(m_SmoothSteps, 1, 20));
    m_SmoothWeight = std::clamp(m_SmoothWeight, 0.f, 1.f);
    // Trimming comes before the push, so the buffer can hold steps + 1 samples. The loop below
    // leaves out index 0: with 10 steps the newest 10 count, and a lone first sample turns
    // nothing.
    while (buffer.size() > steps)
        buffer.pop_front();
    buffer.push_back(sample);
    // Above 60 frames per second the factor would pass 1 and weigh old samples over new ones.
    const float decay = std::min(m_SmoothWeight / (frameTime * 60.f), 1.f);
    // The newest sample weighs 5 and each older one is multiplied by the decay. At 60 frames per
    // second and a smooth weight of 0.4 that gives 5, 2, 0.8 and so on, about 60 percent for the
    // newest; from 150 frames per second the decay is 1 and the result is a plain average.
    float weight = 5.f;
    float weights = 0.f;
    engine::Vector2 sum(0.f);
    for (std::size_t i = buffer.size() - 1; i > 0; --i)
    {
        sum += buffer[i] * weight;
        weights += weight;
        weight *= decay;
    }
    // The weights start at 5, so the lower bound of 1 matters only when the loop did not run,
    // where it prevents 0 / 0.
    return sum / std::max(1.f, weights);
}

void MouseLook::Update()
{
    const SettingsStore& settings = SettingsStore::Get();
    // The configured sensitivities therefore last only until the first frame.
    m_Sensitivity = settings.GetFloat("Sensitivity", 0.f);
    m_AIMSensitivity = settings.GetFloat("AIMSensitivity", 0.f);
    m_GamepadSensitivity = ComfortSettings::Number(ComfortSettings::GamepadSensitivity);
    m_InvertY = ComfortSettings::Is(ComfortSettings::InvertLookY, "ON");
    if (engine::Time::TimeScale() <= 0.2f)
        return;
    HandlePointerKeys();
    ShowLockButton();
    if (m_InventoryIsOpen || CamLock)
        return;
    PlayerEventHandler* player = Player();
    // Without a player hub the view still turns; with one, the player must be awake and alive.
    if (!player || (!player->Sleep.Active() && player->Health.Get() > 0.f))
    {
        const engine::Vector2 look(engine::Input::GetAxis("Mouse X"), engine::Input::GetAxis("Mouse Y"));
        if (player)
            player->LookInput.Set(look);
        const float dt = engine::Time::Delta();
        const engine::Vector2 smoothed =
            SmoothLook({engine::Input::GetAxisRaw("Mouse X"), engine::Input::GetAxisRaw("Mouse Y")}, dt);
        const float s = AimOn() ? m_AIMSensitivity : m_Sensitivity;
        // The stick turns at its own sensitivity: its share of the smoothed sample is taken out and put back
        // at that rate (aiming slows it by the same ratio as the mouse).
        const engine::Vector2 pad = SmoothPad(GamepadLook(), dt);
        // Aiming with a stick rate of 1 and mouse rates of 2.5 and 2 gives 1 * 2 / 2.5 = 0.8. The
        // check for a positive sensitivity keeps the division from a zero.
        const float padRate = AimOn() && m_Sensitivity > 0.f ? m_GamepadSensitivity * m_AIMSensitivity / m_Sensitivity
                                                             : m_GamepadSensitivity;
        // With a smoothed sample of 3, of which the stick gave 1, s at 2.5 and padRate at 1, this
        // is 7.5 - 1.5 = 6, the same as 2 * 2.5 for the mouse plus 1 * 1 for the stick.
        const engine::Vector2 turn = smoothed * s + pad * (padRate - s);
        // The authored inversion and the player's own cancel each other out when both are set.
        const bool invert = m_Invert != m_InvertY;
        m_LookAngles.x += turn.y / 2.5f * (invert ? 1.f : -1.f);
        m_LookAngles.y += turn.x / 2.5f;
        if (m_LookAngles.x > 360.f)
            m_LookAngles.x -= 360.f;
        else if (m_LookAngles.x < -360.f)
            m_LookAngles.x += 360.f;
        m_LookAngles.x = std::clamp(m_LookAngles.x, m_DefaultLookLimits.x, m_DefaultLookLimits.y);
        m_LookAngles.y = std::fmod(m_LookAngles.y, 360.f);
        // The roll follows the sideways look input and sinks back towards 0 when that input rests.
        m_CurrentRollAngle = engine::Math::Lerp(m_CurrentRollAngle, look.x * m_RollAngle, dt * m_RollSpeed);
        Apply();
    }
    if (player)
    {
        const engine::InputSystem* input = engine::Input::System();
        // With a free pointer the view counts as locked; with a locked one, only while
        // SelectBuildable is active.
        player->ViewLocked.Set(input && input->PointerLocked() ? player->SelectBuildable.Active() : true);
    }
}

void MouseLook::OnChanged_InventoryState(bool open)
{
    // Set before the calls below, since ApplyPointer and ShowLockButton both read it.
    m_InventoryIsOpen = open;
    // Unset, the touch controls are the ones the input handler shows and hides.
    engine::GameObject* canvas = m_TouchCanvas.Get();
    if (const PlayerInputHandler* handler = Handler(); !canvas && handler)
        canvas = handler->m_TouchControls.Get();
    if (canvas)
        canvas->SetActive(!open);
    ApplyPointer();
    ShowLockButton();
}

void MouseLook::ApplyPointer()
{
    engine::InputSystem* input = engine::Input::System();
    if (!input)
        return;
    // Worked out afresh from the wish and the inventory, so closing the inventory brings back the
    // state the player had chosen.
    const bool locked = input->PointerLockAvailable() && m_PointerWanted && !m_InventoryIsOpen;
    input->SetPointerLocked(locked);
    input->SetPointerVisible(!locked);
}

void MouseLook::HandlePointerKeys()
{
    engine::InputSystem* input = engine::Input::System();
    if (!input || !input->PointerLockAvailable())
        return;
    if (m_CanUnlock && input->PointerLocked() && input->GetKeyDown(engine::KeyCode::Escape))
    {
        m_PointerWanted = false;
        ApplyPointer();
    }
    else if (!m_InventoryIsOpen && input->GetButtonDown("Lock Pointer"))
    {
        // Toggles the pointer's actual state rather than the wish, so a press has a visible effect
        // even where the two differ.
        m_PointerWanted = !input->PointerLocked();
        ApplyPointer();
    }
}

void MouseLook::LockCursor()
{
    // While the inventory is open this only records the wish; the lock follows when it closes.
    m_PointerWanted = true;
    ApplyPointer();
    ShowLockButton();
}

void MouseLook::ShowLockButton()
{
    engine::GameObject* button = m_LockButton.Get();
    if (!button)
        return;
    const engine::InputSystem* input = engine::Input::System();
    const bool show =
        m_ShowLockButton && input && input->PointerLockAvailable() && !input->PointerLocked() && !m_InventoryIsOpen;
    // This runs every frame, so the object is touched only when its state has to change.
    if (button->ActiveSelf() != show)
        button->SetActive(show);
}

void MouseLook::SaveAtQuit()
{
    engine::Transform* look = m_LookRoot.Get();
    engine::Transform* body = PlayerRoot();
    if (!m_Started || !look || !body)
        return;
    // Dead, the view lies on the ground; a restart then finds the player as it last stood.
    if (const PlayerEventHandler* player = Player(); player && player->Respawning.Get())
        return;
    SaveStore& save = SaveStore::Get();
    // World angles, to match the SetRotation calls in Start.
    const engine::Vector3 b = body->EulerAngles();
    const engine::Vector3 l = look->EulerAngles();
    save.SetFloat("playerrotx", b.x);
    save.SetFloat("playerroty", b.y);
    save.SetFloat("playerrotz", b.z);
    save.SetFloat("lookrotx", l.x);
    save.SetFloat("lookroty", l.y);
    save.SetFloat("lookrotz", l.z);
}

void MouseLook::OnApplicationQuit()
{
    // With a save cycle in the scene the keys go into the quit's commit (SaveAtQuit); without one they are
    // committed here.
    if (GetScene().FindObjectOfType<Save>())
        return;
    SaveAtQuit();
    SaveStore::Get().Flush();
}

} // namespace vh
