// The airdrop's records read back when a game starts: the timer, the crate count, each crate's place, state,
// seconds to removal and slots ("Airdrop - i"), and a plane's undropped crates with its drop point, holding
// values of the wrong type, NaN, infinities, huge and negative numbers or nothing at all.
//
// Whatever was stored, the start must not crash; it restores no more crates than the count names, a plane
// carries at most two, the timer is a time. Saved and started again, the game must find the same crates with
// the same items and the same undropped ones: a save cycle never makes a crate nor loses one.

#include "FuzzGame.h"
#include "FuzzInput.h"
#include "FuzzSupport.h"
#include "StoreOddValue.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "items/ItemHolder.h"
#include "items/SavableItem.h"
#include "persistence/GameStores.h"
#include "persistence/SaveStore.h"
#include "persistence/SlotRecord.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "support/TestWorld.h"
#include "world/LootObject.h"
#include "world/PlaneManager.h"
#include "world/Vantor_AirDrop.h"
#include "world/Vantor_PlaneDropManager.h"

#include <algorithm>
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

constexpr const char* kHarness = "airdrop_records";

void Expect(bool ok, const std::string& what)
{
    if (!ok)
        fuzz::Fail(kHarness, what);
}

int OddInt(fuzz::FuzzInput& in)
{
    static constexpr std::array<int, 10> odd = {0, 1, 2, 3, -1, INT_MIN, INT_MAX, 64, 65, 1 << 30};
    const std::uint8_t pick = in.Byte();
    return pick < 160 ? odd[pick % odd.size()] : in.Int();
}

float OddFloat(fuzz::FuzzInput& in)
{
    static const std::array<float, 12> odd = {0.f,
                                              -0.f,
                                              10.f,
                                              120.f,
                                              -5.f,
                                              1200.f,
                                              std::numeric_limits<float>::quiet_NaN(),
                                              std::numeric_limits<float>::infinity(),
                                              -std::numeric_limits<float>::infinity(),
                                              std::numeric_limits<float>::max(),
                                              std::numeric_limits<float>::denorm_min(),
                                              -1e9f};
    const std::uint8_t pick = in.Byte();
    return pick < 160 ? odd[pick % odd.size()] : in.Float();
}

std::string OddText(fuzz::FuzzInput& in)
{
    static const std::array<std::string, 8> odd = {"NaN",   "inf",          "-1",           "",
                                                   "1e999", "Water Bottle", "Big Food Can", "Log"};
    const std::uint8_t pick = in.Byte();
    return pick < 224 ? odd[pick % odd.size()] : in.ShortString();
}

std::string CrateKey(int crate, const char* field) { return Vantor_PlaneDropManager::CrateOwner(crate) + " " + field; }

// One stored value under one of the airdrop's keys (or one of its own), of any type.
void StoreValue(fuzz::FuzzInput& in, platform::KeyValueStore& store)
{
    static constexpr std::array<const char*, 5> crateFields = {"X", "Y", "Z", "State", "Removal"};
    const std::string pending = Vantor_PlaneDropManager::PendingKey;
    const std::uint8_t pick = in.Byte();
    const int crate = static_cast<int>(in.Byte() % 6);
    std::string key;
    if (pick < 100)
        key = CrateKey(crate, crateFields[pick % crateFields.size()]);
    else if (pick < 140)
    {
        const SlotRecord record(SlotRecordFamilies::StorageBox, Vantor_PlaneDropManager::CrateOwner(crate),
                                in.Byte() % 10);
        key = pick & 1 ? record.NameKey() : record.AmountKey();
    }
    else if (pick < 170)
        key = Vantor_PlaneDropManager::CountKey;
    else if (pick < 190)
        key = Vantor_PlaneDropManager::TimerKey;
    else if (pick < 230)
        key = pick % 4 == 0 ? pending : pending + " " + crateFields[pick % 3];
    else
        key = in.ShortString();
    if (key.empty())
        return;
    fuzz::StoreOddValue(store, key, in, OddInt, OddFloat, OddText);
}

// A player at the origin, the plane's start far out over the sea and two drop points within reach.
class AirdropGame
{
public:
    AirdropGame()
    {
        fuzz::AddHeadlessSystems(m_World.GetEngine(), false);
        m_World.Create("Player Body");
        m_World.Build(R"({"name": "Plane Start", "position": [2500, 230, 0]})");
        m_World.Build(R"({"name": "Stop 0", "position": [300, 230, 0]})");
        m_World.Build(R"({"name": "Stop 1", "position": [-200, 230, 400]})");
        m_Manager = m_World
                        .Build(R"({"name": "Airdrop Manager", "components": [{"type": "Vantor_PlaneDropManager",
            "Player": "/Player Body", "Vantor_PlaneSpawn": "Airdrop Plane", "PlaneStart": "/Plane Start",
            "PlaneStop": ["/Stop 0", "/Stop 1"]}]})")
                        ->GetComponent<Vantor_PlaneDropManager>();
        Expect(m_Manager != nullptr, "the airdrop manager cannot be built");
        m_World.Step();
    }

    Vantor_PlaneDropManager& Manager() { return *m_Manager; }

    // What the drop amounts to: each crate's state and items, sorted, and the crates the planes still carry.
    struct Drop
    {
        std::vector<std::string> crates;
        int undropped = 0;
        int planes = 0;
    };
    Drop Describe()
    {
        Drop drop;
        for (Vantor_AirDrop* crate : m_World.GetScene().FindObjectsOfType<Vantor_AirDrop>())
        {
            const LootObject* loot = crate->GetGameObject().GetComponent<LootObject>();
            Expect(loot != nullptr, "a crate without its loot");
            std::string text = loot->AirdropOpened() ? "opened:" : crate->Landed ? "landed:" : "falling:";
            for (const auto& holder : loot->ItemHolders)
                if (holder && holder->HasItem())
                    text += " " + holder->CurrentItem()->Name() + " x" +
                            std::to_string(holder->CurrentItem()->CurrentInStack());
            drop.crates.push_back(text);
        }
        std::sort(drop.crates.begin(), drop.crates.end());
        for (PlaneManager* plane : m_World.GetScene().FindObjectsOfType<PlaneManager>())
        {
            const int left = plane->CratesLeft();
            Expect(left >= 0 && left <= 2, "a plane carries " + std::to_string(left) + " crates");
            drop.undropped += left;
            ++drop.planes;
        }
        return drop;
    }

private:
    test::TestWorld m_World;
    Vantor_PlaneDropManager* m_Manager = nullptr;
};

std::string Summary(const AirdropGame::Drop& drop)
{
    std::string text = std::to_string(drop.undropped) + " undropped;";
    for (const std::string& crate : drop.crates)
        text += " [" + crate + "]";
    return text;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::SilenceLog();
    fuzz::ScratchContent();
    fuzz::RegisterGameComponents();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::FuzzInput in(data, size);
    auto stores = GameStores::UseMemory();
    auto& save = static_cast<platform::MemoryKeyValueStore&>(stores.save);
    save.SetInt("Saved", 1);
    for (int n = in.Byte() % 48 + 1; n > 0 && !in.Empty(); --n)
        StoreValue(in, save);
    const int storedCount = save.GetInt(Vantor_PlaneDropManager::CountKey, 0);

    AirdropGame::Drop first;
    {
        AirdropGame game;
        const double timer = game.Manager().AirdropTimer;
        Expect(std::isfinite(timer) && timer >= 0.0, "the timer reads as " + std::to_string(timer));
        first = game.Describe();
        const int most = std::clamp(storedCount, 0, Vantor_PlaneDropManager::kMaxCrates) + first.undropped;
        Expect(static_cast<int>(first.crates.size()) <= most,
               std::to_string(first.crates.size()) + " crates from a count of " + std::to_string(storedCount));
        Expect(first.planes <= 2, std::to_string(first.planes) + " planes at the start");
        game.Manager().SaveGame();
    }
    const int firstCount = save.GetInt(Vantor_PlaneDropManager::CountKey, 0);
    {
        AirdropGame game;
        const AirdropGame::Drop second = game.Describe();
        // A plane sent by the restarted game's own timer brings two more.
        const int fresh = second.planes > first.planes ? 2 : 0;
        // The save keeps one plane in flight; two at once come only of a damaged timer beside a pending plane.
        if (first.planes <= 1)
            Expect(static_cast<int>(second.crates.size()) + second.undropped ==
                       static_cast<int>(first.crates.size()) + first.undropped + fresh,
                   "a save cycle changed the drop: " + Summary(first) + " came back as " + Summary(second));
        if (fresh == 0 && second.undropped == first.undropped)
            Expect(second.crates == first.crates,
                   "the crates changed over a save: " + Summary(first) + " came back as " + Summary(second));
        game.Manager().SaveGame();
        const int count = save.GetInt(Vantor_PlaneDropManager::CountKey, -1);
        for (int i = std::max(count, 0); i < std::min(firstCount, 8); ++i)
            Expect(!save.HasKey(CrateKey(i, "State")), "the gone crate " + std::to_string(i) + " kept its keys");
    }
    GameStores::Close();
    fuzz::ExpectOneLinePerEntry(kHarness);
    return 0;
}
