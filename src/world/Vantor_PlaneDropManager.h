#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "persistence/ISaveable.h"

#include <string>
#include <vector>

namespace vh::engine
{
class Transform;
}

namespace vh
{

// Sends a plane towards the drop point nearest the player every PlaneInterval seconds of play (the first of a
// new game after FirstPlane), and when VerifiedPath is set. The time since the last plane is saved.
class Vantor_PlaneDropManager : public engine::Component, public ISaveable
{
public:
    static constexpr double PlaneInterval = 1200.0;
    static constexpr double FirstPlane = 600.0;
    static constexpr float DropPointReach = 1000.f;
    static constexpr const char* TimerKey = "AirdropTimer";
    // Beside the timer, the drop in progress: the crates that lie about and the ones a plane still carries.
    static constexpr const char* CountKey = "AirdropCount";
    static constexpr const char* PendingKey = "AirdropPending";
    static constexpr const char* CrateTemplate = "Supply Crate";
    // More than a stored count could ever honestly hold; a larger one is damaged.
    static constexpr int kMaxCrates = 64;
    // "Airdrop - 0", "Airdrop - 1", ...: a crate's records and its slots' owner name.
    static std::string CrateOwner(int index);

    engine::Ref<engine::Transform> Player;
    // The plane's template (it carries a PlaneManager).
    std::string Vantor_PlaneSpawn;
    engine::Ref<engine::Transform> PlaneStart;
    std::vector<engine::Ref<engine::Transform>> PlaneStop;
    bool VerifiedPath = false;
    // Seconds since the last plane; a double, so a whole session of frame times adds up to the frame.
    double AirdropTimer = FirstPlane;

    void Configure(const engine::Config& config) override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

    // "AirdropTimer", every live crate (place, state, seconds to removal, slots) and a plane's undropped crates.
    void SaveGame() override;
    SaveRole GetSaveRole() const override { return SaveRole::Airdrop; }

    // The drop point closest to the player among those nearer than DropPointReach; ties keep the earlier one.
    engine::Transform* GetClosestObject() const;
    // Sends a plane now; false (the plane waits for the player to come within reach) without a drop point.
    bool SendPlane();

    bool PlaneWaiting() const { return m_Waiting; }
    double SecondsToNextPlane() const;

private:
    void ReadStoredTimer();
    void SaveCrates();
    void RestoreCrates();
    void RestorePendingPlane();
    // Sends a plane that carries `crates` (1 or 2) to the point; nullptr without its template.
    engine::GameObject* Fly(engine::Transform& start, const engine::Vector3& dropPoint, int crates);

    bool m_Waiting = false;
    bool m_WaitLogged = false;
};

} // namespace vh
