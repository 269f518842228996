#pragma once

#include "core/ListenerHandle.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "player/PlayerComponent.h"
#include "player/SwitchOffList.h"

#include <string>
#include <vector>

namespace vh::engine
{
class AudioSource;
class GameObject;
class Text;
class Transform;
} // namespace vh::engine

namespace vh
{

class KR_Swim;

// The player's death and respawn, on the player. When health reaches 0 (also a health of 0 restored from an
// older save, whenever this starts): the death screen's texts, the survival time back to 0, the death sound,
// the ragdoll, the listed things switched off, the camera dropped to the ground, the Death message (the
// inventory makes the bag) and the respawn routine: 2 s, the death screen for m_RespawnDuration, the move to
// the last sleeping bag, a spawn point or the Respawn marker under a random heading, m_RespawnBlockTime more,
// then full vitals, the kit, everything back on and the Respawn message. The hub's Respawning flag is up from
// the death to the respawn; "Saved" is deleted at the respawn (by Restart at once).
class PlayerDeathHandler : public PlayerComponent
{
public:
    static constexpr const char* kSpawnPointTag = "Spawn Point";
    static constexpr const char* kNoRagdollError =
        "The ragdoll option has been enabled but no ragdoll object is assigned!";
    static constexpr float kDeathScreenDelay = 2.f;   // seconds before the death screen shows
    static constexpr int kSurviveCountSteps = 7;      // the days text grows by 0.05 this many times,
    static constexpr float kSurviveCountStep = 0.02f; // this many seconds apart
    static constexpr const char* kSkyType = "SkyController";

    bool m_AutoRespawn = true;
    float m_RespawnDuration = 10.f;
    float m_RespawnBlockTime = 3.f;
    // The player's camera; its local position and rotation are remembered when this is created.
    engine::Ref<engine::Transform> m_Camera;
    // Unset: the death sound is heard the same everywhere.
    engine::Ref<engine::AudioSource> m_AudioSource;
    // Clip names; one is drawn for each death.
    std::vector<std::string> m_DeathAudio;
    // Switched off while dead: m_ObjectsToDisable, m_BehavioursToDisable, m_CollidersToDisable.
    SwitchOffList m_ToDisable;
    bool m_EnableRagdoll = false;
    engine::Ref<engine::GameObject> m_Ragdoll;
    // The mini-map (scaled to 0 while dead), the sky (SkyController, reached by its operations), the death
    // screen, its days text, the touch controls, the on-screen buttons, the death screen's canvas.
    engine::Ref<engine::GameObject> Minimap;
    engine::Ref<engine::GameObject> Sky;
    // Unset: the swimming on the player.
    engine::Ref<KR_Swim> Swim;
    engine::Ref<engine::GameObject> SplashScreen;
    engine::Ref<engine::Text> SurviveCount;
    engine::Ref<engine::GameObject> TouchCanvas;
    engine::Ref<engine::GameObject> Buttonlar;
    engine::Ref<engine::GameObject> CanvasOn;

    PlayerDeathHandler() = default;
    PlayerDeathHandler(const PlayerDeathHandler&) = delete;

    void Configure(const engine::Config& config) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The death steps; nothing while already dead.
    void On_Death();
    // A new game from the game: no "Saved", no buildings or stations, the calendar at its first morning, and
    // the death steps (unless the player is dead already).
    void Restart();
    // One "Revolver" into "Inventory".
    void RewardAssaultRifle();

    bool IsDead() const;
    // Where the next respawn puts the player: the last sleeping bag, else a spawn point (drawn), else the
    // Respawn marker; false when the scene has none.
    bool RespawnPoint(engine::Vector3& out) const;
    const SwitchOffList& SwitchedOff() const { return m_ToDisable; }

private:
    engine::Routine C_Respawn();
    engine::Routine C_SurviveCount();
    void DropCamera();
    void CallSky(const char* operation) const;
    void Show(const engine::Ref<engine::GameObject>& object, bool shown) const;
    void ScaleMinimap(float scale) const;
    void GiveKit() const;

    engine::Ref<PlayerEventHandler> m_Hooked;
    ListenerHandle m_HealthChanged;
    engine::RoutineHandle m_Respawning;
    engine::Vector3 m_CameraLocalPosition{0.f};
    engine::Quaternion m_CameraLocalRotation{1.f, 0.f, 0.f, 0.f};
};

} // namespace vh
