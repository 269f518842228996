#pragma once

#include "engine/math/Math.h"
#include "persistence/ISaveable.h"
#include "player/PlayerComponent.h"

namespace vh
{

// The player's own keys in SaveStore ("PlayerX", "PlayerY", "PlayerZ", "HealthData", "ThirstData",
// "HungerData", "DefenseData"): written by the save cycle (role Player), and by the player itself when the
// application pauses or quits in a scene without a save cycle (with one, the cycle's own save of that moment
// takes them into its one commit); read back when it starts, only when "ThirstData" is there. Nothing is
// written from death to respawn, so a restart meanwhile finds the player alive where it last stood. A stored
// value the game cannot use (a position off the map, a vital outside 0..100, a key of another type) is logged
// and left out.
class PlayerPersistence : public PlayerComponent, public ISaveable
{
public:
    // A restored position must lie inside this box (world units).
    engine::Vector3 m_MapMin{-100000.f};
    engine::Vector3 m_MapMax{100000.f};

    void Configure(const engine::Config& config) override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    void SaveGame() override;
    SaveRole GetSaveRole() const override { return SaveRole::Player; }
    // What Start does in a continued game. False when there was nothing to restore.
    bool RestoreGame();

private:
    void SaveWithoutCycle();
};

} // namespace vh
