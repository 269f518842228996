#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "persistence/SaveRole.h"

#include <string>
#include <vector>

namespace vh
{

class ISaveable;

// The autosave: one per game scene. Saves every 60 seconds of game time with a "Game Saved" notice, and silently
// whenever the application is paused, resumed or quit. A save renames and saves every storage box, furnace,
// campfire and anvil, then the player, the inventory, the sky, the airdrop timer and the building storage, and
// commits all of it to the stores in one step.
class Save : public engine::Component
{
public:
    // The owners saved after the slot owners; an unset one is the scene's one component of that role.
    engine::Ref<engine::GameObject> m_Player;
    engine::Ref<engine::GameObject> m_InventoryController;
    engine::Ref<engine::GameObject> m_Sky;
    engine::Ref<engine::GameObject> m_AirdropManager;
    engine::Ref<engine::GameObject> m_BuildingStorage;
    engine::Color m_MessageColor = engine::Color::Red();

    static constexpr float SaveInterval = 60.f; // seconds of game time
    static constexpr float MessageLineHeight = 16.f;

    // Seconds of game time since the last save.
    float SaveTimer = 0.f;

    Save() = default;
    // A copy takes the configured fields; its timer and counts start afresh.
    Save(const Save& other);

    void Configure(const engine::Config& config) override;
    void OnEnable() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // One full save. False when it could not be committed (the stores log why); the keys written stay pending
    // and go with the next flush. The quit's save also writes the keys kept only at quit (IQuitSaveable).
    bool SaveGame();
    bool SaveGame(bool quitting);

    // How many saves have been committed by this component.
    int SavesCommitted() const { return m_SavesCommitted; }

private:
    engine::Routine C_SaveTimer();
    void SaveSlotOwners(const std::string& tag);
    // `found` caches the scene's owners of every role, gathered at the first role that is not configured.
    void SaveRoleOwner(SaveRole role, const engine::Ref<engine::GameObject>& configured, const char* what,
                       std::vector<ISaveable*>& found, bool& searched);
    bool SaveBuildingStorage();
    void PushSavedMessage();
    void WarnOnce(int bit, const std::string& text);

    engine::RoutineHandle m_Timer;
    bool m_Saving = false;
    int m_SavesCommitted = 0;
    unsigned m_Warned = 0;
};

} // namespace vh
