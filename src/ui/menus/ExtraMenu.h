#pragma once

#include "engine/core/Component.h"

#include <string_view>

namespace vh::engine
{
class Scene;
}

namespace vh
{

// The in-game menu controller on the scene object "Canvas". For now it holds what the rest of the game counts
// while the game scene runs: the coin balance, the eight statistics counters (each mirrored in its SaveStore key)
// and the survival time.
class ExtraMenu : public engine::Component
{
public:
    static constexpr const char* ObjectName = "Canvas";

    // Read from "Coins", "KillCount", ... when the menu starts. Plain 32-bit counts: nothing clamps them.
    int MenuCoins = 0;
    int KillCount = 0;
    int BoarCount = 0;
    int DeerCount = 0;
    int WolfCount = 0;
    int BearCount = 0;
    int CannibalCount = 0;
    int WoodCount = 0;
    int MinerCount = 0;
    // Seconds of game time since the scene started or the player last died; not saved.
    float TimePassed = 0.f;

    void Start() override;
    void Update() override;

    // The menu on "Canvas" in `scene`, or nullptr.
    static ExtraMenu* Find(engine::Scene& scene);

    // The one way coins are earned (amount > 0) or spent (amount < 0): changes MenuCoins, writes "Coins" and
    // flushes both stores. Refuses nothing; a price check is the caller's. False when the flush failed.
    bool ChangeCoins(int amount);

    // A creature died. By its configured name ("Stag_AI", "Boar_AI", "Cannibal_AI", "Wolf_AI", "Bear_AI") its
    // species counter and KillCount rise by one and both keys are written (the next save flushes them). Any
    // other name counts nothing and returns false.
    bool CountKill(std::string_view creatureName);
    // A resource was destroyed: "Rock" raises MinerCount, "Tree" WoodCount; the key is written, not flushed.
    bool CountResource(std::string_view resourceName);

    // Re-reads the balance and the counters from SaveStore (absent keys read as 0).
    void ReadCounters();

    // Opens the coins page of the shop: a shop offer the player cannot afford asks for it. Until the in-game
    // menu's panels exist it shows the scene's "Shop" object, if there is one, and logs ShopMenuLog.
    void ShopMenu();
    static constexpr const char* ShopMenuLog = "ShopMenu: the coins page of the shop opens";
};

} // namespace vh
