/*
 * Gives the console commands to hit resources, to inspect resources and loot, and to trigger
 * looting, loot respawn and terrain details. Most commands follow one path: resolve the target,
 * read and check the arguments, act on the component, print lines and return a result. FindOn does
 * the first step for the commands that take a TARGET, and an error from any step is returned at
 * once, before the world is changed. RespawnLoot is the one that does not finish in its call; it
 * returns a pending result that is polled until its routine ends.
 */
#include "world/WorldConsoleCommands.h"

#include "console/Console.h"
#include "console/ConsoleCall.h"
#include "console/ConsoleFormat.h"
#include "console/ConsoleTarget.h"
#include "console/GameConsoleCommands.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Terrain.h"
#include "items/ItemHolder.h"
#include "items/inventory/InventoryController.h"
#include "world/AirdropConsoleCommands.h"
#include "world/LootContainerOpener.h"
#include "world/LootObject.h"
#include "world/MassiveFoliageMeshPlacer.h"
#include "world/MineableObject.h"
#include "world/TreeManager.h"

#include <map>

namespace vh
{

namespace
{

// Finds the target object, then looks for T on it and upwards through its parents, so naming a
// child of a resource or container is enough. `what` completes the error text and brings its own
// article. `out` may be used only when the result is not an error.
template <class T>
ConsoleResult FindOn(const ConsoleCall& call, std::size_t index, const char* what, T*& out)
{
    engine::GameObject* go = nullptr;
    if (ConsoleResult r = ConsoleTarget::Find(call, index, go); r.GetKind() == ConsoleResult::Kind::Error)
        return r;
    out = go->GetComponentInParent<T>();
    if (!out)
        return ConsoleResult::Error("'" + go->Path() + "' is not " + what);
    return ConsoleResult::Ok();
}

std::string Decimal(int value) { return ConsoleFormat::Number(value, 0); }

void PrintResource(const ConsoleCall& call, const MineableObject& resource)
{
    call.Print("resource " + resource.GetGameObject().Path());
    call.Print("kind " + resource.name);
    call.Print("purpose " + std::string(ToolPurposeName(resource.m_RequiredToolPurpose)));
    call.Print("health " + ConsoleFormat::Number(resource.Health()));
    call.Print("hidden " + ConsoleFormat::Bool(resource.IsDestroyed()));
    call.Print("respawn " + ConsoleFormat::Number(resource.SecondsToRespawn()));
}

ConsoleResult Hit(ConsoleCall& call)
{
    MineableObject* resource = nullptr;
    if (ConsoleResult r = FindOn(call, 0, "a resource", resource); r.GetKind() == ConsoleResult::Kind::Error)
        return r;
    // ReadChoice gives the position in the list, which is cast to ToolPurpose below; the list must
    // therefore keep the order of the enum, CutWood 0 and BreakRocks 1.
    std::size_t purpose = 0;
    if (!call.ReadChoice(1, {"CutWood", "BreakRocks"}, purpose))
        return call.ArgumentError();
    // What is left out keeps these values: "hit TARGET CutWood" strikes with 15 and 0.5. Has is
    // asked first so that only an argument that is present but unreadable is an error.
    float damage = 15.f, efficiency = 0.5f;
    if (call.Has(2) && !call.Read(2, damage))
        return call.ArgumentError();
    if (call.Has(3) && !call.Read(3, efficiency))
        return call.ArgumentError();
    // Zero is allowed; only negative numbers are refused.
    if (damage < 0.f)
        return call.BadArgument(2, "must not be negative");
    if (efficiency < 0.f)
        return call.BadArgument(3, "must not be negative");
    // Remembered before the hit, to tell a blow that destroys the resource from one on a resource
    // that was already destroyed.
    const bool wasDestroyed = resource->IsDestroyed();
    resource->OnToolHit({static_cast<ToolPurpose>(purpose)}, damage, efficiency);
    if (wasDestroyed)
        call.Print("ignored: it is destroyed");
    call.Print("health " + ConsoleFormat::Number(resource->Health()));
    if (!wasDestroyed && resource->IsDestroyed())
        call.Print("destroyed");
    return ConsoleResult::Ok();
}

ConsoleResult PrintResources(ConsoleCall& call)
{
    struct Counts
    {
        int alive = 0;
        int destroyed = 0;
    };
    // A map, so the kinds are printed in the order of their names.
    std::map<std::string, Counts> kinds;
    engine::Scene& scene = call.GetEngine().ActiveScene();
    for (const MineableObject* resource : scene.FindObjectsOfType<MineableObject>(true))
    {
        // The entry is made even if nothing is counted below. A destroyed tree is left out because
        // TreesFelled already includes it; in the frame of its felling it would otherwise count
        // twice. Ten made trees with one felled print as alive 9 destroyed 1.
        Counts& counts = kinds[resource->name];
        if (!resource->IsDestroyed())
            ++counts.alive;
        else if (resource->name != "Tree") // a felled tree is removed at the end of the frame
            ++counts.destroyed;
    }
    // Felled trees are gone from the scene; their manager remembers them.
    for (const TreeManager* manager : scene.FindObjectsOfType<TreeManager>(true))
        kinds["Tree"].destroyed += manager->TreesFelled();
    for (const auto& [kind, counts] : kinds)
        call.Print(kind + " alive " + Decimal(counts.alive) + " destroyed " + Decimal(counts.destroyed));
    return ConsoleResult::Ok();
}

ConsoleResult PrintLoot(ConsoleCall& call)
{
    LootObject* loot = nullptr;
    if (ConsoleResult r = FindOn(call, 0, "a loot container", loot); r.GetKind() == ConsoleResult::Kind::Error)
        return r;
    call.Print("container " + loot->GetGameObject().Path());
    call.Print("kind " + loot->KindName());
    call.Print("flags StorageSave " + ConsoleFormat::Bool(loot->StorageSave) + " Storage " +
               ConsoleFormat::Bool(loot->Storage) + " isAirdrop " + ConsoleFormat::Bool(loot->isAirdrop) +
               " isDeathLoot " + ConsoleFormat::Bool(loot->isDeathLoot));
    call.Print("enabled " + ConsoleFormat::Bool(loot->Enabled()));
    call.Print("lid " + ConsoleFormat::Number(loot->m_CurrentRotation));
    // Empty slots are printed and numbered too, so a line's number is the slot's position in
    // ItemHolders.
    int index = 0;
    for (const std::shared_ptr<ItemHolder>& holder : loot->ItemHolders)
        call.Print(GameConsoleCommands::SlotLine(index++, holder ? holder->CurrentItem().get() : nullptr));
    return ConsoleResult::Ok();
}

ConsoleResult LootAll(ConsoleCall& call)
{
    LootContainerOpener* opener = call.GetEngine().ActiveScene().Singleton<LootContainerOpener>();
    if (!opener)
        return ConsoleResult::Error("the scene has no loot panel");
    InventoryController* inventory = InventoryController::Instance();
    // The panel must be in the Loot state and hold a container. The null test comes first, since
    // the state is read through the pointer, and LootAll below takes the inventory by reference.
    if (!inventory || !inventory->State.Is(ET::InventoryState::Loot) || !opener->m_CurLootObject)
        return ConsoleResult::Error("no container is open in the loot panel");
    opener->LootAll(*inventory);
    return ConsoleResult::Ok();
}

ConsoleResult RespawnLoot(ConsoleCall& call)
{
    LootObject* loot = nullptr;
    if (ConsoleResult r = FindOn(call, 0, "a loot container", loot); r.GetKind() == ConsoleResult::Kind::Error)
        return r;
    // Refused before the routine is started, so no pending result is made for an inactive
    // container.
    if (!loot->GetGameObject().ActiveInHierarchy())
        return ConsoleResult::Error("'" + loot->GetGameObject().Path() + "' is not active");
    const engine::RoutineHandle routine = loot->StartRoutine(loot->RespawnLoot());
    // The wait may outlast the container, so the lambda keeps a Ref and looks it up at each poll;
    // a raw pointer could dangle.
    engine::Ref<LootObject> target(loot);
    return ConsoleResult::Pending([target, routine](ConsoleCall&) {
        LootObject* l = target.Get();
        if (!l)
            return ConsoleResult::Error("the container went away before its loot came back");
        // Done means that the routine is no longer running; the slots themselves are not looked
        // at.
        return l->IsRunning(routine) ? ConsoleResult::Continue() : ConsoleResult::Ok();
    });
}

ConsoleResult AddDetails(ConsoleCall& call)
{
    // Takes a path for Scene::Find, not a TARGET for FindOn, and the component must be on that
    // very object; parents are not searched.
    engine::GameObject* go = call.GetEngine().ActiveScene().Find(call.Arg(0), true);
    if (!go)
        return ConsoleResult::Error("no object found at '" + call.Arg(0) + "'");
    MassiveFoliageMeshPlacer* placer = go->GetComponent<MassiveFoliageMeshPlacer>();
    if (!placer)
        return ConsoleResult::Error("'" + go->Path() + "' has no MassiveFoliageMeshPlacer");
    if (!placer->AddDetails())
        return ConsoleResult::Error("no details were added (see the log)");
    // The placer's own terrain comes first; the one on the object is used only when none is set.
    engine::Terrain* terrain = placer->terrain ? placer->terrain.Get() : go->GetComponent<engine::Terrain>();
    const engine::TerrainMaps& maps = terrain->Maps();
    const int size = maps.DetailResolution();
    // Each comparison adds 0 or 1, so this counts filled cells and not details: a cell holding 5
    // adds 1.
    int cells = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            cells += maps.GetDetail(x, y, placer->targetDetailsLayer) > 0;
    call.Print("detail layer " + Decimal(placer->targetDetailsLayer) + ": " + Decimal(cells) + " of " +
               Decimal(size * size) + " cells filled");
    return ConsoleResult::Ok();
}

} // namespace

void RegisterWorldCommands(Console& console)
{
    console.Register("hit", "hit TARGET PURPOSE [DAMAGE] [EFFICIENCY]", Hit);
    RegisterAirdropCommands(console);
    // PrintResource takes a resource that is already found, so this lambda does the lookup and
    // supplies the result. The name differs from "print resources" below by one letter; they are
    // two commands, one for a single target and one for totals.
    console.Register("print resource", "print resource TARGET", [](ConsoleCall& call) {
        MineableObject* resource = nullptr;
        if (ConsoleResult r = FindOn(call, 0, "a resource", resource); r.GetKind() == ConsoleResult::Kind::Error)
            return r;
        PrintResource(call, *resource);
        return ConsoleResult::Ok();
    });
    console.Register("print resources", "print resources", PrintResources);
    console.Register("print loot", "print loot TARGET", PrintLoot);
    console.Register("lootall", "lootall", LootAll);
    console.Register("respawnloot", "respawnloot TARGET", RespawnLoot);
    console.Register("adddetails", "adddetails PATH", AddDetails);
}

} // namespace vh
