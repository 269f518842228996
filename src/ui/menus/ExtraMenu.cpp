#include "ui/menus/ExtraMenu.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "persistence/SaveStore.h"
#include "persistence/SettingsStore.h"

#include <array>
#include <cstdint>

namespace vh
{
namespace
{
// Counters wrap like the 32-bit integers they are stored as, instead of overflowing.
int Add(int value, int amount)
{
    return static_cast<int>(static_cast<std::uint32_t>(value) + static_cast<std::uint32_t>(amount));
}

struct Counter
{
    const char* m_Key;
    int ExtraMenu::*m_Field;
};

constexpr std::array<Counter, 9> kCounters = {{
    {"Coins", &ExtraMenu::MenuCoins},
    {"KillCount", &ExtraMenu::KillCount},
    {"BoarCount", &ExtraMenu::BoarCount},
    {"DeerCount", &ExtraMenu::DeerCount},
    {"WolfCount", &ExtraMenu::WolfCount},
    {"BearCount", &ExtraMenu::BearCount},
    {"CannibalCount", &ExtraMenu::CannibalCount},
    {"WoodCount", &ExtraMenu::WoodCount},
    {"MinerCount", &ExtraMenu::MinerCount},
}};

struct Species
{
    std::string_view m_Name;
    const char* m_Key;
    int ExtraMenu::*m_Field;
};

constexpr std::array<Species, 5> kSpecies = {{
    {"Stag_AI", "DeerCount", &ExtraMenu::DeerCount},
    {"Boar_AI", "BoarCount", &ExtraMenu::BoarCount},
    {"Cannibal_AI", "CannibalCount", &ExtraMenu::CannibalCount},
    {"Wolf_AI", "WolfCount", &ExtraMenu::WolfCount},
    {"Bear_AI", "BearCount", &ExtraMenu::BearCount},
}};
} // namespace

void ExtraMenu::Start() { ReadCounters(); }

void ExtraMenu::Update() { TimePassed += engine::Time::Delta(); }

ExtraMenu* ExtraMenu::Find(engine::Scene& scene)
{
    engine::GameObject* canvas = scene.Find(ObjectName, true);
    return canvas ? canvas->GetComponent<ExtraMenu>() : nullptr;
}

void ExtraMenu::ReadCounters()
{
    SaveStore& store = SaveStore::Get();
    for (const Counter& counter : kCounters)
        this->*counter.m_Field = store.GetInt(counter.m_Key);
}

void ExtraMenu::ShopMenu()
{
    if (engine::GameObject* shop = GetScene().Find("Shop", true))
        shop->SetActive(true);
    engine::Log::Info(ShopMenuLog);
}

bool ExtraMenu::ChangeCoins(int amount)
{
    MenuCoins = Add(MenuCoins, amount);
    SaveStore::Get().SetInt("Coins", MenuCoins);
    const bool settings = SettingsStore::Get().Flush();
    const bool save = SaveStore::Get().Flush();
    return settings && save;
}

bool ExtraMenu::CountKill(std::string_view creatureName)
{
    for (const Species& species : kSpecies)
    {
        if (species.m_Name != creatureName)
            continue;
        KillCount = Add(KillCount, 1);
        this->*species.m_Field = Add(this->*species.m_Field, 1);
        SaveStore::Get().SetInt("KillCount", KillCount);
        SaveStore::Get().SetInt(species.m_Key, this->*species.m_Field);
        return true;
    }
    return false;
}

bool ExtraMenu::CountResource(std::string_view resourceName)
{
    if (resourceName == "Rock")
    {
        MinerCount = Add(MinerCount, 1);
        SaveStore::Get().SetInt("MinerCount", MinerCount);
        return true;
    }
    if (resourceName == "Tree")
    {
        WoodCount = Add(WoodCount, 1);
        SaveStore::Get().SetInt("WoodCount", WoodCount);
        return true;
    }
    return false;
}

} // namespace vh
