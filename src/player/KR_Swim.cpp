/*
 * Switches the player between walking and swimming, and runs oxygen, sound, fog and camera looks
 * in between. A water trigger or a stored surface height leads into EnterSwimming; while the Swim
 * activity is on, Update drives UpdateSwimming each frame; every way out ends in LeaveWater, which
 * undoes what the entry set up. Both sides share m_WaterSurfacePosition, the height the camera and
 * the player are compared with, and m_OutsideWater, which remembers that the volume was left while
 * the swim went on.
 */
#include "player/KR_Swim.h"

#include "core/GameController.h"
#include "core/HealthEventData.h"
#include "core/PlayerEventHandler.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "engine/render/ColorGrading.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Image.h"
#include "persistence/SettingsStore.h"
#include "player/CCDrivenController.h"

#include <algorithm>
#include <cmath>

namespace vh
{
namespace
{
bool OnSwimLayer(const engine::Collider& collider)
{
    return collider.GetGameObject().Layer() == engine::Layers::NameToLayer(KR_Swim::kSwimLayer);
}

// The camera takes the preset's looks; whether the effects are on stays the quality settings' choice.
void TakePreset(const engine::Ref<engine::GameObject>& preset, engine::GameObject& camera)
{
    const engine::GameObject* from = preset.Get();
    if (!from)
        return;
    // Values go only onto components the camera already has. If either side lacks the component,
    // that part is skipped and the camera keeps its looks.
    const auto* grading = from->GetComponent<engine::ColorGrading>();
    if (auto* target = camera.GetComponent<engine::ColorGrading>(); grading && target)
    {
        target->m_Exposure = grading->m_Exposure;
        target->m_Contrast = grading->m_Contrast;
        target->m_Saturation = grading->m_Saturation;
        target->m_ColorFilter = grading->m_ColorFilter;
    }
    const auto* post = from->GetComponent<engine::PostProcessing>();
    if (auto* target = camera.GetComponent<engine::PostProcessing>(); post && target)
    {
        target->m_Vignette = post->m_Vignette;
        target->m_Sharpen = post->m_Sharpen;
    }
}
} // namespace

void KR_Swim::Configure(const engine::Config& c)
{
    c.Read("Gravity", Gravity);
    c.Read("Damping", Damping);
    c.Read("NormalSpeed", NormalSpeed);
    c.Read("SidewaysSpeed", SidewaysSpeed);
    c.Read("BackSpeed", BackSpeed);
    c.Read("UpSpeed", UpSpeed);
    c.ReadRef("m_Camera", m_Camera);
    engine::OperationBinding::ReadList(c, "CRMenu", CRMenu);
    c.Read("EnterWater", EnterWater);
    c.Read("SwimmingUnderWater", SwimmingUnderWater);
    c.ReadRef("m_SwimAudio", m_SwimAudio);
    c.ReadRef("UnderWater", UnderWater);
    c.ReadRef("UpWater", UpWater);
    c.ReadRef("Hotbar", Hotbar);
    c.ReadRef("WaterControls", WaterControls);
    c.ReadRef("NormalControls", NormalControls);
    c.ReadRef("OxygenBar", OxygenBar);
    c.ReadRef("OxygenBarFill", OxygenBarFill);
}

float KR_Swim::CameraHeight() const
{
    if (const engine::Transform* camera = m_Camera.Get())
        return camera->Position().y;
    return GetTransform().Position().y;
}

// The inWater test is needed because the surface height is 0 on land, where a camera below height
// 0 would otherwise count as under water. A camera exactly at the surface is above it.
bool KR_Swim::IsUnderWater() const { return inWater && CameraHeight() < m_WaterSurfacePosition; }

// Skips unset objects and those already in the wanted state, so it can be called every frame.
void KR_Swim::Show(const engine::Ref<engine::GameObject>& object, bool shown)
{
    if (engine::GameObject* go = object.Get(); go && go->ActiveSelf() != shown)
        go->SetActive(shown);
}

void KR_Swim::Start()
{
    // Read before any swimming changes the fog, since this is the density that ApplyWaterEffects
    // returns to above water.
    if (const engine::RenderSettings* settings = engine::RenderSettings::Current())
    {
        m_DefaultFogDensity = settings->m_FogDensity;
        m_HasDefaultFog = true;
    }
    SettingsStore& settings = SettingsStore::Get();
    if (!settings.HasKey(kInWaterKey))
        return;
    const float surface = settings.GetFloat(kInWaterKey);
    // The height is compared with the camera every frame, so a bad one must not get in: with a
    // huge value, for example, the player would be under water everywhere.
    if (settings.TypeOf(kInWaterKey) != platform::ValueType::Float || !std::isfinite(surface) ||
        std::abs(surface) > 100000.f)
    {
        engine::Log::Warning("KR_Swim: the stored \"InWater\" is no water height; the player starts on land");
        // On land the key is not there: left, it would be refused again at every start.
        settings.DeleteKey(kInWaterKey);
        settings.Flush();
        return;
    }
    EnterSwimming();
    m_WaterSurfacePosition = surface;
    // The stored height names no collider, so the player's own transform fills the reference until
    // OnTriggerEnter takes a real water.
    m_WaterSurface = &GetTransform();
    Show(NormalControls, false);
    Show(WaterControls, true);
    StopRoutine(m_Entered);
    m_Entered = StartRoutine(C_EnteredWater());
}

// Saves the walking values once and then overwrites them. The order matters: the saving depends on
// Swim not being active yet, so ForceStart has to come after it. The surface and its height are
// left to the callers.
void KR_Swim::EnterSwimming()
{
    PlayerEventHandler* player = Player();
    CCDrivenController* controller = GetGameObject().GetComponent<CCDrivenController>();
    // A second water entered while swimming must not be taken for the walking values.
    if (controller && !(player && player->Swim.Active()) && !m_HasWalking)
    {
        m_Walking = {controller->m_Acceleration, controller->m_Gravity,       controller->m_Damping,
                     controller->m_ForwardSpeed, controller->m_SidewaysSpeed, controller->m_BackwardSpeed};
        m_HasWalking = true;
    }
    if (controller)
    {
        controller->m_Acceleration = 1.f;
        controller->m_Gravity = Gravity;
        controller->m_Damping = Damping;
        controller->m_ForwardSpeed = NormalSpeed;
        controller->m_SidewaysSpeed = SidewaysSpeed;
        controller->m_BackwardSpeed = BackSpeed;
    }
    if (player)
        player->Swim.ForceStart();
    inWater = true;
}

void KR_Swim::OnTriggerEnter(engine::Collider& other)
{
    // While the camera is under the current surface, a second volume is ignored. With the surface
    // at 10 and the camera at 8, taking an overlapping water with its surface at 6 would suddenly
    // put the camera above water. Once the old volume has been left, m_OutsideWater lifts this
    // block.
    if (!OnSwimLayer(other) || (IsUnderWater() && !m_OutsideWater))
        return;
    m_OutsideWater = false;
    EnterSwimming();
    m_WaterSurface = &other.GetTransform();
    // The surface is the height of the collider object's position, so a water object needs its
    // origin at the surface and not at the middle of its volume.
    m_WaterSurfacePosition = other.GetTransform().Position().y;
    Show(Hotbar, false);
    Show(NormalControls, false);
    Show(WaterControls, true);
    for (const engine::OperationBinding& close : CRMenu)
        close.Invoke();
    // Drops a push still waiting from an earlier entry, so that the delay starts anew and only one
    // push follows.
    StopRoutine(m_Entered);
    m_Entered = StartRoutine(C_EnteredWater());
    // Flushed at once so that a restart finds the player in the water; LeaveWater deletes the key
    // again.
    SettingsStore::Get().SetFloat(kInWaterKey, m_WaterSurfacePosition);
    SettingsStore::Get().Flush();
}

void KR_Swim::OnTriggerExit(engine::Collider& other)
{
    const PlayerEventHandler* player = Player();
    // Only the water the player swims in: leaving a smaller one that overlaps it is no way out.
    if (!inWater || !OnSwimLayer(other) || m_WaterSurface.Get() != &other.GetTransform())
        return;
    // With the camera still under the surface, or no ground under the player, the swim goes on and
    // only the exit is noted. Update ends it later, on reaching ground or rising above the
    // surface.
    if (IsUnderWater() || !(player && player->IsGrounded.Get()))
    {
        m_OutsideWater = true;
        return;
    }
    LeaveWater(true);
}

engine::Routine KR_Swim::C_EnteredWater()
{
    for (int i = 0; i < kPushDelayFrames; ++i)
        co_await engine::NextFrame();
    On_SwimUp();
}

void KR_Swim::On_SwimUp()
{
    // The limit is half a unit above the surface: with the surface at 10, a camera at 10.4 still
    // gets a push and one at 10.5 does not. This also covers the delayed push when the player has
    // left the water meanwhile.
    if (!inWater || !(CameraHeight() < m_WaterSurfacePosition + 0.5f))
        return;
    CCDrivenController* controller = GetGameObject().GetComponent<CCDrivenController>();
    if (!controller)
        return;
    // Scaled by the frame time, so UpSpeed acts as an acceleration: 10 at 0.02 s per frame adds
    // 0.2 per call.
    const engine::Vector3 push = engine::Math::Up() * UpSpeed * engine::Time::Delta();
    controller->m_CurrentVelocity += push;
    // Taken from the velocity that was just raised, so the desired velocity lies one more push
    // above it: from a standstill the current one becomes 0.2 and the desired one 0.4.
    controller->m_DesiredVelocity = controller->m_CurrentVelocity + push;
}

void KR_Swim::Update()
{
    const PlayerEventHandler* player = Player();
    if (!player || !player->Swim.Active())
        return;
    // Runs before the test for leaving, so that in the frame that ends the swim LeaveWater has the
    // last word on sound, fog and the oxygen bar.
    UpdateSwimming(engine::Time::Delta());
    // Out of the water's volume and on the ground: the way out the trigger's exit could not take.
    if (inWater &&
        (GetTransform().Position().y > m_WaterSurfacePosition || (m_OutsideWater && player->IsGrounded.Get())))
        LeaveWater(true);
}

void KR_Swim::UpdateSwimming(float deltaTime)
{
    const bool under = IsUnderWater();
    if (under && !SwimmingUnderWater.empty())
    {
        PlaySwimSound(SwimmingUnderWater);
        // At 5 per second a full 100 lasts 20 seconds.
        if (Oxygen >= 0.f && Oxygen <= 100.f)
            Oxygen -= kOxygenPerSecond * deltaTime;
        // A step past zero is brought back to exactly 0, for example 0.05 - 0.1. The next frame
        // subtracts again from 0 and ends here again, so the equality test below holds for as long
        // as the player stays under.
        if (Oxygen < 0.f)
            Oxygen = 0.f;
        if (Oxygen == 0.f)
            if (PlayerEventHandler* player = Player())
                player->ChangeHealth.Try(HealthEventData(-kDrowningPerFrame));
        ShowOxygen();
        if (!isDead)
            Show(OxygenBar, true);
    }
    else if (!under)
    {
        // Counted per frame, not per second: an empty bar needs about 1000 frames. The min makes
        // it land on exactly 100, which the test for hiding the bar relies on.
        Oxygen = std::min(100.f, Oxygen + kOxygenPerFrame);
        PlaySwimSound(EnterWater);
        ShowOxygen();
        if (!isDead && Oxygen == 100.f)
            Show(OxygenBar, false);
    }
    if (engine::Input::GetButton(kUpButton))
        On_SwimUp();
    ApplyWaterEffects(under);
}

void KR_Swim::ShowOxygen()
{
    if (engine::Image* fill = OxygenBarFill.Get())
        fill->SetFillAmount(Oxygen / 100.f);
}

void KR_Swim::PlaySwimSound(const std::string& clip)
{
    engine::AudioSource* source = m_SwimAudio.Get();
    if (!source || clip.empty())
        return;
    // Called every frame, so it starts the source only when the clip changes or playback has
    // stopped; starting it each time would hold the loop at its beginning.
    if (m_SoundPlaying != clip || !source->IsPlaying())
    {
        source->m_Clip = clip;
        source->m_Loop = true;
        source->Play();
        m_SoundPlaying = clip;
    }
}

void KR_Swim::ApplyWaterEffects(bool underWater)
{
    if (engine::RenderSettings* settings = engine::RenderSettings::Current())
        settings->SetFogDensity(underWater ? kUnderWaterFogDensity : m_DefaultFogDensity);
    engine::GameObject* camera = m_Camera ? &m_Camera->GetGameObject() : nullptr;
    if (camera)
        TakePreset(underWater ? UnderWater : UpWater, *camera);
}

void KR_Swim::LeaveWater(bool resetOxygen)
{
    // Without saved values the controller is left alone, since m_Walking starts as all zeros and
    // would take away the player's speed.
    if (CCDrivenController* controller = GetGameObject().GetComponent<CCDrivenController>(); controller && m_HasWalking)
    {
        controller->m_Acceleration = m_Walking.acceleration;
        controller->m_Gravity = m_Walking.gravity;
        controller->m_Damping = m_Walking.damping;
        controller->m_ForwardSpeed = m_Walking.forward;
        controller->m_SidewaysSpeed = m_Walking.sideways;
        controller->m_BackwardSpeed = m_Walking.backward;
    }
    // Cleared so that the next entry saves the values afresh, with any change made to them on
    // land.
    m_HasWalking = false;
    if (PlayerEventHandler* player = Player())
        player->Swim.ForceStop();
    if (engine::AudioSource* source = m_SwimAudio.Get())
        source->Stop();
    m_SoundPlaying.clear();
    m_WaterSurface = engine::Ref<engine::Transform>();
    m_WaterSurfacePosition = 0.f;
    inWater = false;
    m_OutsideWater = false;
    Show(WaterControls, false);
    if (resetOxygen)
    {
        Show(OxygenBar, false);
        Oxygen = 100.f;
    }
    Show(Hotbar, true);
    Show(NormalControls, true);
    StopRoutine(m_Entered);
    // A swimmer taken out of the water under it (the respawn) sees the air again.
    if (m_HasDefaultFog)
        ApplyWaterEffects(false);
    SettingsStore::Get().DeleteKey(kInWaterKey);
    SettingsStore::Get().Flush();
}

void KR_Swim::WaterOff()
{
    // On land this must do nothing: LeaveWater would switch on the hotbar and the normal controls,
    // whatever state they were in.
    if (inWater)
        LeaveWater(false);
}

// Only death resets the bar and the oxygen. Coming back to life just lifts the block, and
// UpdateSwimming shows the bar again the next time the player is under water.
void KR_Swim::SetDead(bool dead)
{
    isDead = dead;
    if (dead)
    {
        Show(OxygenBar, false);
        Oxygen = 100.f;
    }
}

} // namespace vh
