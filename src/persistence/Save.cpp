/*
 * Writes the game's state into the save store as one commit. The timer routine, a pause and a quit
 * all lead to SaveGame, which saves the tagged boxes and stations, then the owner of each role,
 * then the building storage and, on a quit, the quit-only keys. This happens inside one SaveScope
 * that is committed at the end. Boxes and stations are named before they are saved, because their
 * names key their records. The m_Saving flag keeps a second save from starting inside the first.
 */
#include "persistence/Save.h"

#include "core/MessageFeed.h"
#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "persistence/IBuildingStorage.h"
#include "persistence/IQuitSaveable.h"
#include "persistence/ISaveable.h"
#include "persistence/OwnerNames.h"
#include "persistence/SaveStore.h"
#include "persistence/SettingsStore.h"

#include <array>

namespace vh
{
namespace
{
struct StationKind
{
    const char* m_Tag;
    const char* m_Word;
    const char* m_Prefix;
};

// In the order they are saved.
constexpr std::array<StationKind, 3> kStations = {{
    {"Furnace", "Furnace", "Furnace - "},
    {"Campfire", "Campfire", "Campfire - "},
    {"Anvil", "Anvil", "Anvil - "},
}};

constexpr const char* kStorageBoxTag = "StorageBox";
constexpr const char* kStoragePrefix = "Storage - ";
constexpr const char* kMetalStoragePrefix = "Metal Storage - ";

void NameStorageBox(OwnerNames& names, engine::GameObject& box)
{
    if (names.KeepIfNumbered(box, kMetalStoragePrefix) || names.KeepIfNumbered(box, kStoragePrefix))
        return;
    // "Metal Storage Box" also contains "Storage Box", so the longer name is tested first. A box
    // whose name holds neither is saved under the name it has.
    if (box.Name().find("Metal Storage Box") != std::string::npos)
        names.Assign(box, kMetalStoragePrefix);
    else if (box.Name().find("Storage Box") != std::string::npos)
        names.Assign(box, kStoragePrefix);
}

// A station is numbered once, like a box: it keeps its number at later saves, so its records are never left
// behind under an old name.
void NameStation(OwnerNames& names, engine::GameObject& station, const StationKind& kind)
{
    if (names.KeepIfNumbered(station, kind.m_Prefix))
        return;
    if (station.Name().find(kind.m_Word) != std::string::npos)
        names.Assign(station, kind.m_Prefix);
}

void SaveAll(engine::GameObject& object)
{
    // A tagged object may also carry a component of another role; those belong to SaveRoleOwner
    // and are passed over here.
    for (ISaveable* saveable : object.GetComponents<ISaveable>())
        if (saveable->GetSaveRole() == SaveRole::Slots)
            saveable->SaveGame();
}

// Holds a bool true for the length of a scope, so that each way out of SaveGame clears m_Saving.
struct Flag
{
    explicit Flag(bool& flag) : m_Flag(flag) { m_Flag = true; }
    ~Flag() { m_Flag = false; }
    Flag(const Flag&) = delete;
    Flag& operator=(const Flag&) = delete;
    bool& m_Flag;
};
} // namespace

// A copy takes the references and the message colour but not the timer, the routine handle or the
// warnings already given, so OnEnable starts a routine of its own for it.
Save::Save(const Save& other)
    : engine::Component(other), m_Player(other.m_Player), m_InventoryController(other.m_InventoryController),
      m_Sky(other.m_Sky), m_AirdropManager(other.m_AirdropManager), m_BuildingStorage(other.m_BuildingStorage),
      m_MessageColor(other.m_MessageColor)
{
}

void Save::Configure(const engine::Config& config)
{
    config.ReadRef("m_Player", m_Player);
    config.ReadRef("m_InventoryController", m_InventoryController);
    config.ReadRef("m_Sky", m_Sky);
    config.ReadRef("m_AirdropManager", m_AirdropManager);
    config.ReadRef("m_BuildingStorage", m_BuildingStorage);
    config.Read("m_MessageColor", m_MessageColor);
}

void Save::OnEnable()
{
    if (!IsRunning(m_Timer))
        m_Timer = StartRoutine(C_SaveTimer());
}

void Save::OnApplicationPause(bool paused)
{
    (void)paused;
    // Saves for either value of the flag, so a call that reports a resume saves too.
    SaveGame();
}

void Save::OnApplicationQuit() { SaveGame(true); }

engine::Routine Save::C_SaveTimer()
{
    while (true)
    {
        co_await engine::NextFrame();
        SaveTimer += engine::Time::Delta();
        // SaveGame runs only once the interval is over and sets SaveTimer back itself, even when
        // the commit fails, so the next try comes a full interval later. The notice follows only a
        // timed save that returned true.
        if (SaveTimer >= SaveInterval && SaveGame())
            PushSavedMessage();
    }
}

bool Save::SaveGame() { return SaveGame(false); }

bool Save::SaveGame(bool quitting)
{
    if (m_Saving)
    {
        engine::Log::Warning("A save was asked for while the game was being saved; it is left out");
        return false;
    }
    Flag saving(m_Saving);
    // Declared after the flag and so destroyed before it: m_Saving is still set while the scope
    // closes.
    SaveStore::SaveScope scope;

    OwnerNames names(GetScene());
    for (engine::GameObject* box : GetScene().FindGameObjectsWithTag(kStorageBoxTag))
    {
        NameStorageBox(names, *box);
        SaveAll(*box);
    }
    for (const StationKind& kind : kStations)
        for (engine::GameObject* station : GetScene().FindGameObjectsWithTag(kind.m_Tag))
        {
            NameStation(names, *station, kind);
            SaveAll(*station);
        }

    std::vector<ISaveable*> found;
    bool searched = false;
    SaveRoleOwner(SaveRole::Player, m_Player, "player", found, searched);
    SaveRoleOwner(SaveRole::Inventory, m_InventoryController, "inventory", found, searched);
    SaveRoleOwner(SaveRole::Sky, m_Sky, "sky", found, searched);
    SaveRoleOwner(SaveRole::Airdrop, m_AirdropManager, "airdrop timer", found, searched);
    // A failure here does not stop the commit: the other records are still written, and the return
    // value reports it.
    const bool storageSaved = SaveBuildingStorage();
    if (quitting)
        for (IQuitSaveable* saveable : GetScene().FindObjectsOfType<IQuitSaveable>())
            saveable->SaveAtQuit();

    SaveTimer = 0.f;
    if (!scope.Commit())
    {
        engine::Log::Error("The game could not be saved; what was written is kept for the next save");
        return false;
    }
    ++m_SavesCommitted;
    return storageSaved;
}

// A configured object wins, and each of its components with the role is saved; when it has none,
// the scene is not searched instead. Without a configured object, the first component of the role
// found in the scene is saved.
void Save::SaveRoleOwner(SaveRole role, const engine::Ref<engine::GameObject>& configured, const char* what,
                         std::vector<ISaveable*>& found, bool& searched)
{
    const int bit = static_cast<int>(role);
    if (engine::GameObject* object = configured.Get())
    {
        bool saved = false;
        for (ISaveable* saveable : object->GetComponents<ISaveable>())
            if (saveable->GetSaveRole() == role)
            {
                saveable->SaveGame();
                saved = true;
            }
        if (!saved)
            WarnOnce(bit, "Save: " + object->Path() + " has nothing to save as the " + what);
        return;
    }
    // The search runs at most once per save and the roles share its result; it has a flag of its
    // own because the list may stay empty.
    if (!searched)
    {
        for (ISaveable* saveable : GetScene().FindObjectsOfType<ISaveable>())
            if (saveable->GetSaveRole() != SaveRole::Slots)
                found.push_back(saveable);
        searched = true;
    }
    for (ISaveable* saveable : found)
        if (saveable->GetSaveRole() == role)
        {
            saveable->SaveGame();
            return;
        }
    WarnOnce(bit, std::string("Save: the scene has no ") + what + " to save");
}

bool Save::SaveBuildingStorage()
{
    // Shares m_Warned with the role values and with the 6 used for the message feed, so the
    // numbers have to differ or one warning would silence another.
    constexpr int bit = 5;
    IBuildingStorage* storage = nullptr;
    if (engine::GameObject* object = m_BuildingStorage.Get())
    {
        storage = object->GetComponent<IBuildingStorage>();
        if (!storage)
            WarnOnce(bit, "Save: " + object->Path() + " has no building storage");
    }
    else
    {
        storage = GetScene().FindObjectOfType<IBuildingStorage>();
        if (!storage)
            WarnOnce(bit, "Save: the scene has no building storage to save");
    }
    // A scene without building storage has nothing to write, so this counts as success.
    if (!storage)
        return true;
    if (storage->SaveStorage(SaveStore::Get()))
        return true;
    engine::Log::Error("The building storage could not be written; the parts placed since the last save will be "
                       "missing after a restart");
    return false;
}

void Save::PushSavedMessage()
{
    MessageFeed* feed = MessageFeed::Instance();
    if (!feed)
    {
        WarnOnce(6, "Save: the scene has no message feed for the saved notice");
        return;
    }
    feed->PushMessage(SettingsStore::IsTurkish() ? "<color=#FFEB04>Oyun Kaydedildi</color>"
                                                 : "<color=#FFEB04>Game Saved</color>",
                      m_MessageColor, MessageLineHeight);
}

// Saves repeat, so each kind of warning is logged once per component. Bit 5 sets 32 in m_Warned,
// and later calls with 5 stay silent even when their text differs.
void Save::WarnOnce(int bit, const std::string& text)
{
    if (m_Warned & (1u << bit))
        return;
    m_Warned |= 1u << bit;
    engine::Log::Warning(text);
}

} // namespace vh
