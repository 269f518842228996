/*
 * Adds two console commands that steer and inspect the airdrops of the active scene. Both look the
 * manager up again on each call and hold nothing in between, so they follow a change of scene. The
 * first only writes fields of the manager and leaves the drop itself to it. The second prints the
 * manager's two times, then the planes, then the crates.
 */
#include "world/AirdropConsoleCommands.h"

#include "console/Console.h"
#include "console/ConsoleCall.h"
#include "console/ConsoleFormat.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "items/ItemHolder.h"
#include "world/LootObject.h"
#include "world/PlaneManager.h"
#include "world/Vantor_AirDrop.h"
#include "world/Vantor_PlaneDropManager.h"

#include <algorithm>

namespace vh
{

namespace
{

Vantor_PlaneDropManager* Manager(ConsoleCall& call)
{
    return call.GetEngine().ActiveScene().FindObjectOfType<Vantor_PlaneDropManager>();
}

ConsoleResult NoManager() { return ConsoleResult::Error("the scene has no airdrop manager"); }

// Opened is tested first because Landed alone can't tell an opened crate from a closed one. A
// crate without a LootObject can only be landed or falling.
std::string CrateState(const Vantor_AirDrop& crate, const LootObject* loot)
{
    if (loot && loot->AirdropOpened())
        return "opened";
    return crate.Landed ? "landed" : "falling";
}

void PrintCrate(ConsoleCall& call, Vantor_AirDrop& crate)
{
    LootObject* loot = crate.GetGameObject().GetComponent<LootObject>();
    int filled = 0;
    // Holders may be null, so each is tested before it is asked for an item; a crate without loot
    // prints 0 slots.
    if (loot)
        filled = static_cast<int>(std::count_if(loot->ItemHolders.begin(), loot->ItemHolders.end(),
                                                [](const auto& holder) { return holder && holder->HasItem(); }));
    std::string line = "crate \"" + crate.GetGameObject().Path() + "\" " +
                       ConsoleFormat::Vector(crate.GetTransform().Position()) + " " + CrateState(crate, loot);
    if (loot && loot->AirdropOpened())
        line += " removed in " + ConsoleFormat::Number(loot->AirdropSecondsLeft());
    line += " slots " + std::to_string(filled);
    call.Print(line);
}

} // namespace

void RegisterAirdropCommands(Console& console)
{
    console.Register("airdrop", "airdrop [timer SECONDS]", [](ConsoleCall& call) {
        Vantor_PlaneDropManager* manager = Manager(call);
        if (!manager)
            return NoManager();
        // Without an argument the command sets a flag and returns, so Ok does not mean that a
        // plane is already on its way.
        if (!call.Has(0))
        {
            manager->VerifiedPath = true;
            return ConsoleResult::Ok();
        }
        std::size_t chosen = 0;
        float seconds = 0.f;
        // The list has one word, so `chosen` can only be 0 and is not looked at; a second word
        // would need a branch on it.
        if (!call.ReadChoice(0, {"timer"}, chosen) || !call.Read(1, seconds))
            return call.ArgumentError();
        // Written as !(seconds >= 0) so that NaN, which fails every comparison, is refused too;
        // `seconds < 0` would let it through.
        if (!(seconds >= 0.f) || seconds > Vantor_PlaneDropManager::PlaneInterval)
            return ConsoleResult::Error("the timer runs from 0 to " +
                                        ConsoleFormat::Number(Vantor_PlaneDropManager::PlaneInterval, 0));
        manager->AirdropTimer = seconds;
        return ConsoleResult::Ok();
    });
    console.Register("print airdrop", "print airdrop", [](ConsoleCall& call) {
        Vantor_PlaneDropManager* manager = Manager(call);
        if (!manager)
            return NoManager();
        call.Print("timer " + ConsoleFormat::Number(manager->AirdropTimer));
        call.Print("next plane in " + ConsoleFormat::Number(manager->SecondsToNextPlane()) +
                   (manager->PlaneWaiting() ? " (waiting for a drop point within reach)" : ""));
        engine::Scene& scene = call.GetEngine().ActiveScene();
        for (PlaneManager* plane : scene.FindObjectsOfType<PlaneManager>())
            call.Print("plane " + ConsoleFormat::Vector(plane->GetTransform().Position()) + " drop point " +
                       ConsoleFormat::Vector(plane->AirdropPos) + " dropped " + std::to_string(plane->CratesDropped()));
        for (Vantor_AirDrop* crate : scene.FindObjectsOfType<Vantor_AirDrop>())
            PrintCrate(call, *crate);
        return ConsoleResult::Ok();
    });
}

} // namespace vh
