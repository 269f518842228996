// The saved state the game reads back when a scene starts, from whatever the three stores hold: the player's
// position and vitals, the sky's hour and date, the swim's water height, the menus' counters, the daily
// reward's timer and date, the settings rows, the comfort settings and rebound controls, the achievements'
// progress and the service overrides, each
// with values of the wrong type, "NaN" as text, infinities, huge and negative numbers or any bytes.
//
// An odd first byte plays the island's player: whatever was read, the player's vitals stay within 0 to 100
// and its position finite, and the sky keeps a time of its calendar. A save of that game must then read back
// without a single complaint from those readers at the next start (unless the player was dead at the save,
// when nothing of it is written). An even first byte plays the main menu, with its settings and counters.
// Nothing may crash, and every entry logged prints as one line.

#include "FuzzGame.h"
#include "FuzzInput.h"
#include "FuzzSupport.h"
#include "StoreOddValue.h"
#include "core/PlayerEventHandler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "persistence/GameStores.h"
#include "persistence/Save.h"
#include "persistence/ServiceSettings.h"
#include "platform/sky/Sky.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "platform/store/PlatformStore.h"
#include "support/LogCapture.h"
#include "support/TestWorld.h"
#include "ui/settings/ComfortSettings.h"

#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace
{
using namespace vh;
using platform::MemoryKeyValueStore;

constexpr const char* kHarness = "saved_state";

enum class Where : std::uint8_t
{
    Save,
    Settings,
    Platform,
};

struct StoredKey
{
    Where where;
    std::string name;
};

std::vector<StoredKey> g_Keys;

void Expect(bool ok, const std::string& what)
{
    if (!ok)
        fuzz::Fail(kHarness, what);
}

void CollectKeys()
{
    for (const char* name :
         {"PlayerX",   "PlayerY",    "PlayerZ",   "HealthData", "ThirstData",     "HungerData",  "DefenseData",
          "Hour",      "Day",        "Month",     "Saved",      "Rated",          "LimitedTime", "Coins",
          "Basladi",   "KillCount",  "BoarCount", "DeerCount",  "WolfCount",      "BearCount",   "CannibalCount",
          "WoodCount", "MinerCount", "_timer",    "_date",      "BuildingStorage"})
        g_Keys.push_back({Where::Save, name});
    for (const char* name : {"InWater", "Quality", "Shadows", "Anisotropic", "FPS", "SES", "Language", "Sensitivity",
                             "AIMSensitivity", "Basladi"})
        g_Keys.push_back({Where::Settings, name});
    for (const ComfortSetting& setting : ComfortSettings::All())
        g_Keys.push_back({Where::Settings, setting.key});
    for (const char* name : {"Bind_Jump_Keyboard", "Bind_Jump_Gamepad", "Bind_Horizontal Negative_Keyboard",
                             "Bind_Horizontal Positive_Gamepad", "Bind_Mouse X_Keyboard", "Bind_Fire1_Gamepad"})
        g_Keys.push_back({Where::Settings, name});
    // The service overrides: a setting of a declared key's name and type replaces content/services.json.
    for (const std::string& name : ServiceSettings::Keys())
        g_Keys.push_back({Where::Settings, name});
    for (const char* name : {"AchievementsSignedIn", "Achievement_survivor", "Achievement_boar_hunter",
                             "Achievement_lumberjack", "Leaderboard_kills"})
        g_Keys.push_back({Where::Platform, name});
}

int OddInt(fuzz::FuzzInput& in)
{
    static constexpr std::array<int, 12> odd = {0, 1, -1, INT_MIN, INT_MAX, 12, 13, 24, 30, 31, 100, 20261225};
    const std::uint8_t pick = in.Byte();
    return pick < 160 ? odd[pick % odd.size()] : in.Int();
}

float OddFloat(fuzz::FuzzInput& in)
{
    static const std::array<float, 12> odd = {0.f,
                                              -0.f,
                                              0.1f,
                                              24.f,
                                              100.f,
                                              100.0001f,
                                              -1e-30f,
                                              std::numeric_limits<float>::infinity(),
                                              -std::numeric_limits<float>::infinity(),
                                              std::numeric_limits<float>::denorm_min(),
                                              std::numeric_limits<float>::max(),
                                              1e6f};
    const std::uint8_t pick = in.Byte();
    return pick < 160 ? odd[pick % odd.size()] : in.Float();
}

std::string OddText(fuzz::FuzzInput& in)
{
    static const std::array<std::string, 16> odd = {
        "NaN", "inf",      "-1",    "",      "ON",   "OFF", "High", "TURKISH", "12:00:00", "2026-12-25/12:00:00",
        "\n",  "\xff\xfe", "Space", "wheel", "none", "HOLD"};
    const std::uint8_t pick = in.Byte();
    if (pick == 255)
        return std::string(70000, 'x');
    return pick < 200 ? odd[pick % odd.size()] : in.ShortString();
}

platform::KeyValueStore& StoreOf(Where where, const GameStores::MemoryStores& stores)
{
    switch (where)
    {
    case Where::Settings:
        return stores.settings;
    case Where::Platform:
        return platform::PlatformStore::Get();
    case Where::Save:
        break;
    }
    return stores.save;
}

void StoreValues(fuzz::FuzzInput& in, const GameStores::MemoryStores& stores)
{
    for (int n = in.Byte() % 24 + 1; n > 0 && !in.Empty(); --n)
    {
        const std::uint8_t pick = in.Byte();
        StoredKey key =
            pick < 250 ? g_Keys[pick % g_Keys.size()] : StoredKey{static_cast<Where>(pick % 3), in.ShortString()};
        if (key.name.empty())
            continue;
        platform::KeyValueStore& store = StoreOf(key.where, stores);
        fuzz::StoreOddValue(store, key.name, in, OddInt, OddFloat, OddText);
    }
    // The values lie in the stores as a start finds them: committed.
    stores.settings.Flush();
    stores.save.Flush();
    platform::PlatformStore::Get().Flush();
}

bool IsVital(float value) { return std::isfinite(value) && value >= 0.f && value <= 100.f; }

// The player's state must be one the game can go on with; returns whether it is alive.
bool CheckIsland(engine::Scene& scene)
{
    PlayerEventHandler* player = scene.FindObjectOfType<PlayerEventHandler>(true);
    Expect(player != nullptr, "the island has no player");
    Expect(IsVital(player->Health.Get()), "the player's health is " + std::to_string(player->Health.Get()));
    Expect(IsVital(player->Thirst.Get()), "the player's thirst is " + std::to_string(player->Thirst.Get()));
    Expect(IsVital(player->Hunger.Get()), "the player's hunger is " + std::to_string(player->Hunger.Get()));
    Expect(player->Defense.Get() >= 0 && player->Defense.Get() <= 100,
           "the player's defense is " + std::to_string(player->Defense.Get()));
    const engine::Vector3 position = player->GetGameObject().GetTransform().Position();
    Expect(std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(position.z),
           "the player stands at a position that is not finite");
    if (const platform::Sky* sky = scene.FindObjectOfType<platform::Sky>(true))
    {
        Expect(sky->m_Hour >= 0.0 && sky->m_Hour < 24.0, "the sky's hour is " + std::to_string(sky->m_Hour));
        Expect(sky->m_Day >= 1 && sky->m_Day <= platform::Sky::kDaysPerMonth,
               "the sky's day is " + std::to_string(sky->m_Day));
        Expect(sky->m_Month >= 1 && sky->m_Month <= platform::Sky::kMonthsPerYear,
               "the sky's month is " + std::to_string(sky->m_Month));
    }
    return player->Health.Get() > 0.f && !player->Respawning.Get();
}

// A building storage text the kit could not read is kept, word for word, under some key of the save.
void ExpectKept(const std::string& text, const platform::KeyValueStore& save)
{
    for (const std::string& key : save.Keys())
        if (save.TypeOf(key) == platform::ValueType::String && save.GetString(key) == text)
            return;
    fuzz::Fail(kHarness, "the building storage the kit could not read was lost by the save");
}

void PlayIsland(const GameStores::MemoryStores& stores)
{
    bool alive = false;
    const bool storedText = stores.save.TypeOf("BuildingStorage") == platform::ValueType::String;
    const std::string storage = stores.save.GetString("BuildingStorage");
    bool unread = false;
    {
        test::LogCapture log;
        test::TestWorld world;
        fuzz::AddHeadlessSystems(world.GetEngine(), false);
        Expect(fuzz::BuildIslandPlayer(world.GetScene()), "the island's player cannot be built");
        world.Step(3);
        alive = CheckIsland(world.GetScene());
        if (alive)
        {
            Save* cycle = world.GetScene().FindObjectOfType<Save>();
            Expect(cycle && cycle->SaveGame(), "the restored game could not be saved");
        }
        for (const engine::LogLine& line : log.Lines())
            unread = unread || (line.text.starts_with("Building storage 'BuildingStorage'") &&
                                line.text.ends_with("the text is kept"));
    }
    if (!alive)
        return;
    if (storedText && unread)
        ExpectKept(storage, static_cast<MemoryKeyValueStore&>(stores.save).Reopened());

    // What the save wrote is what the next start reads, without a complaint.
    const MemoryKeyValueStore settings = static_cast<MemoryKeyValueStore&>(stores.settings).Reopened();
    const MemoryKeyValueStore save = static_cast<MemoryKeyValueStore&>(stores.save).Reopened();
    GameStores::Use(std::make_unique<MemoryKeyValueStore>(settings.Reopened()),
                    std::make_unique<MemoryKeyValueStore>(save.Reopened()));
    test::LogCapture log;
    test::TestWorld world;
    fuzz::AddHeadlessSystems(world.GetEngine(), false);
    Expect(fuzz::BuildIslandPlayer(world.GetScene()), "the island's player cannot be built again");
    world.Step(1);
    CheckIsland(world.GetScene());
    for (const engine::LogLine& line : log.Lines())
        for (const char* reader : {"PlayerPersistence:", "SkyController:", "KR_Swim:"})
            Expect(!line.text.starts_with(reader), "a saved game reads back with a complaint: " + line.text);
}

void PlayMenu()
{
    test::TestWorld world;
    fuzz::AddHeadlessSystems(world.GetEngine(), false);
    Expect(fuzz::BuildMainMenu(world.GetScene()), "the main menu cannot be built");
    world.Step(3);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::SilenceLog();
    fuzz::ScratchContent();
    fuzz::RegisterGameComponents();
    CollectKeys();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::FuzzInput in(data, size);
    const bool island = in.Byte() & 1;
    const GameStores::MemoryStores stores = GameStores::UseMemory();
    StoreValues(in, stores);
    if (island)
        PlayIsland(stores);
    else
        PlayMenu();
    GameStores::Close();
    fuzz::ExpectOneLinePerEntry(kHarness);
    return 0;
}
