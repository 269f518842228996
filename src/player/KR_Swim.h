#pragma once

#include "engine/core/Object.h"
#include "engine/core/OperationBinding.h"
#include "engine/core/Routine.h"
#include "player/PlayerComponent.h"

#include <string>
#include <vector>

namespace vh::engine
{
class AudioSource;
class Collider;
class GameObject;
class Image;
class Transform;
} // namespace vh::engine

namespace vh
{

// The player's swimming: a trigger on the layer "Swim" switches the movement controller to the swimming
// values and the Swim activity on; while the camera is below the surface the oxygen falls and, once it is
// gone, every frame costs 0.1 health; an upward push (the "WaterUp" button, one push 10 frames after
// entering) lifts the swimmer. Leaving the water (rising above it, or stepping out onto ground) gives the
// controller back the values it had before. The state survives a restart through "InWater" in SettingsStore
// (the surface height).
class KR_Swim : public PlayerComponent
{
public:
    static constexpr const char* kSwimLayer = "Swim";
    static constexpr const char* kUpButton = "WaterUp";
    static constexpr const char* kInWaterKey = "InWater";
    static constexpr float kUnderWaterFogDensity = 0.03f;
    static constexpr float kOxygenPerSecond = 5.f;   // lost under water
    static constexpr float kOxygenPerFrame = 0.1f;   // won back above it
    static constexpr float kDrowningPerFrame = 0.1f; // health, once the oxygen is gone
    static constexpr int kPushDelayFrames = 10;

    float Gravity = 3.f;
    float Damping = 1.f;
    float NormalSpeed = 2.f;
    float SidewaysSpeed = 1.5f;
    float BackSpeed = 1.f;
    float UpSpeed = 10.f;
    bool inWater = false;
    float m_WaterSurfacePosition = 0.f;
    engine::Ref<engine::Transform> m_WaterSurface;
    engine::Ref<engine::Transform> m_Camera;
    // Clip names, played on m_SwimAudio (the player's swimming source; unset: silent).
    std::string EnterWater;
    std::string SwimmingUnderWater;
    engine::Ref<engine::AudioSource> m_SwimAudio;
    // Objects with a ColorGrading and a PostProcessing whose values the camera takes under and above water.
    engine::Ref<engine::GameObject> UnderWater;
    engine::Ref<engine::GameObject> UpWater;
    engine::Ref<engine::GameObject> Hotbar;
    engine::Ref<engine::GameObject> WaterControls;
    engine::Ref<engine::GameObject> NormalControls;
    // The build menu's WaterKapat, called when the player enters water (bound in the game scene).
    std::vector<engine::OperationBinding> CRMenu;
    float Oxygen = 100.f;
    engine::Ref<engine::GameObject> OxygenBar;
    engine::Ref<engine::Image> OxygenBarFill;
    // Set by the death handling from death to respawn: the oxygen bar stays hidden.
    bool isDead = false;

    KR_Swim() = default;
    KR_Swim(const KR_Swim&) = delete;

    void Configure(const engine::Config& config) override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // Leaves the water as the respawn does: the oxygen and its bar stay as they are.
    void WaterOff();
    // One upward push, while in water and no higher than just above the surface.
    void On_SwimUp();
    bool IsUnderWater() const;
    bool CanJump() const { return !inWater; }
    // The death handling: dead hides the oxygen bar and fills the oxygen.
    void SetDead(bool dead);

private:
    struct WalkingValues
    {
        float acceleration, gravity, damping, forward, sideways, backward;
    };

    void EnterSwimming();
    void LeaveWater(bool resetOxygen);
    void UpdateSwimming(float deltaTime);
    void ApplyWaterEffects(bool underWater);
    void ShowOxygen();
    void PlaySwimSound(const std::string& clip);
    engine::Routine C_EnteredWater();
    float CameraHeight() const;
    static void Show(const engine::Ref<engine::GameObject>& object, bool shown);

    WalkingValues m_Walking{};
    bool m_HasWalking = false;
    float m_DefaultFogDensity = 0.f;
    bool m_HasDefaultFog = false;
    engine::RoutineHandle m_Entered;
    std::string m_SoundPlaying;
    // The volume of the water swum in was left without leaving the water (a teleport, a fall): the next water
    // entered is taken, wherever the camera is.
    bool m_OutsideWater = false;
};

} // namespace vh
