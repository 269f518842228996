/*
 * Adds console commands that drive the player's held equipment and print its state. The acting
 * commands go through the player's own attempts and activities, which FPManager answers, so a
 * typed attack meets the same conditions as a played one. Player and manager are looked up again
 * at each call, and nothing is kept between commands. A missing object or bad argument gives an
 * error result, while an attempt the game turns down is a normal result that prints "refused".
 */
#include "equipment/EquipmentConsoleCommands.h"

#include "console/Console.h"
#include "console/ConsoleCall.h"
#include "console/ConsoleFormat.h"
#include "core/GameController.h"
#include "core/PlayerEventHandler.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "equipment/FPHitscan.h"
#include "equipment/FPManager.h"
#include "equipment/FPMelee.h"
#include "items/ItemProperty.h"
#include "items/SavableItem.h"
#include "items/inventory/Hotbar.h"
#include "items/inventory/InventoryController.h"

#include <algorithm>

namespace vh
{
namespace
{
// The game controller's local player comes first; the scene search serves scenes without a
// controller or whose controller has no local player yet. Null when neither finds one.
PlayerEventHandler* FindPlayer(engine::Engine& engine)
{
    engine::Scene& scene = engine.ActiveScene();
    if (GameController* game = scene.Singleton<GameController>())
        if (PlayerEventHandler* player = game->LocalPlayer())
            return player;
    return scene.FindObjectOfType<PlayerEventHandler>(true);
}

// The manager is searched for beneath the player's object, so null means either no player or a
// player without held objects. NoManager words its error to fit both.
FPManager* FindManager(engine::Engine& engine)
{
    PlayerEventHandler* player = FindPlayer(engine);
    return player ? player->GetGameObject().GetComponentInChildren<FPManager>(true) : nullptr;
}

ConsoleResult NoManager() { return ConsoleResult::Error("the scene has no player with held objects"); }

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }
std::string Number(double value) { return ConsoleFormat::Number(value); }
std::string Whole(int value) { return ConsoleFormat::Number(value, 0); }

// How many of the last records to show: N (1 … kMost), 10 by default.
bool ReadCount(ConsoleCall& call, std::size_t most, std::size_t& count, ConsoleResult& error)
{
    // Set before the early return, so a command typed without N succeeds with 10. The caller's
    // loop copes with fewer records than that.
    count = 10;
    if (!call.Has(0))
        return true;
    int asked = 0;
    if (!call.Read(0, asked))
    {
        error = call.ArgumentError();
        return false;
    }
    // The test for values below 1 comes first, so a negative number never reaches the unsigned
    // cast.
    if (asked < 1 || static_cast<std::size_t>(asked) > most)
    {
        error = call.BadArgument(0, "must be 1 … " + Whole(static_cast<int>(most)));
        return false;
    }
    count = static_cast<std::size_t>(asked);
    return true;
}

// Reads the argument as text first, to catch "none", then again as a number: "2" fails the first
// test and becomes index 2. "none" asks for an empty hand directly and leaves the hotbar alone; a
// slot goes through the hotbar's selection.
ConsoleResult Equip(ConsoleCall& call)
{
    PlayerEventHandler* player = FindPlayer(call.GetEngine());
    if (!player || !FindManager(call.GetEngine()))
        return NoManager();
    std::string slot;
    if (!call.Read(0, slot))
        return call.ArgumentError();
    if (slot == "none")
        player->ChangeEquippedItem.Try(nullptr, false);
    else
    {
        int index = 0;
        if (!call.Read(0, index))
            return call.BadArgument(0, "must be a hotbar slot (0 … 5) or none");
        Hotbar* hotbar = call.GetEngine().ActiveScene().FindObjectOfType<Hotbar>(true);
        if (!hotbar)
            return ConsoleResult::Error("the scene has no hotbar");
        // The upper bound is the inventory's real number of hotbar holders. Without an inventory
        // the count is 0, so every index is turned down before the hotbar is asked.
        const InventoryController* inventory = InventoryController::Instance();
        const int slots = inventory ? static_cast<int>(inventory->HotbarHolders().size()) : 0;
        if (index < 0 || index >= slots)
            return call.BadArgument(0, "must be a hotbar slot (0 … " + Whole(slots - 1) + ") or none");
        if (!hotbar->TrySelectSlot(index))
            return ConsoleResult::Error("the hotbar has no slots");
    }
    // FPManager stores the new item at once but draws its object later from Update, so the message
    // says "equipping" and names the item, not the object in view.
    const std::shared_ptr<SavableItem>& item = player->EquippedItem.Get();
    call.Print(item ? "equipping " + Quoted(item->Name()) : std::string("equipping nothing"));
    return ConsoleResult::Ok();
}

// Without an argument `how` stays 0, which means a single attack. "attacked" says that the weapon
// accepted the attempt, not that it hit: a firearm with no ammunition left clicks and still
// counts.
ConsoleResult Fire(ConsoleCall& call)
{
    PlayerEventHandler* player = FindPlayer(call.GetEngine());
    if (!player || !FindManager(call.GetEngine()))
        return NoManager();
    std::size_t how = 0;
    if (call.Has(0) && !call.ReadChoice(0, {"once", "continuously"}, how))
        return call.ArgumentError();
    const bool approved = how == 0 ? player->AttackOnce.Try() : player->AttackContinuously.Try();
    call.Print(approved ? "attacked" : "refused");
    return ConsoleResult::Ok();
}

ConsoleResult Reload(ConsoleCall& call)
{
    PlayerEventHandler* player = FindPlayer(call.GetEngine());
    if (!player || !FindManager(call.GetEngine()))
        return NoManager();
    // FPManager's reload handler ignores both arguments, so their values here make no difference.
    call.Print(player->Reload.Try(0, false) ? "reloaded" : "refused");
    return ConsoleResult::Ok();
}

ConsoleResult Aim(ConsoleCall& call)
{
    PlayerEventHandler* player = FindPlayer(call.GetEngine());
    if (!player || !FindManager(call.GetEngine()))
        return NoManager();
    std::size_t on = 0;
    if (!call.ReadChoice(0, {"on", "off"}, on))
        return call.ArgumentError();
    // An aim already active is reported as "aiming" without a new start, so repeating the command
    // is harmless. Otherwise TryStart_Aim may refuse, for instance while running or near a ladder.
    if (on == 0)
        call.Print(player->Aim.Active() || player->Aim.TryStart() ? "aiming" : "refused");
    else
    {
        player->Aim.ForceStop();
        call.Print("not aiming");
    }
    return ConsoleResult::Ok();
}

// Prints the wanted item and the shown object separately, because they differ during a swap. With
// a holster time of 0.5 s, a change at 10.0 shows the new item at 10.2 together with the old
// object, "hidden in" 0.3. The time is read once, so all the countdowns in one printout agree.
ConsoleResult PrintEquipped(ConsoleCall& call)
{
    FPManager* manager = FindManager(call.GetEngine());
    PlayerEventHandler* player = FindPlayer(call.GetEngine());
    if (!manager || !player)
        return NoManager();
    const double now = engine::Time::NowPrecise();
    const std::shared_ptr<SavableItem>& item = player->EquippedItem.Get();
    call.Print(item ? "item " + Quoted(item->Name()) : std::string("item nothing"));
    const FPObject* shown = manager->m_EquippedObject.Get();
    call.Print(shown ? "object " + shown->GetGameObject().Path() : std::string("object nothing"));
    // A due time can pass before the next Update acts on it; the clamp prints 0 then instead of a
    // negative wait.
    if (manager->m_WaitingToDisable)
        call.Print("putting away, hidden in " + Number(std::max(0.0, manager->m_NextTimeCanDisable - now)));
    if (manager->m_WaitingToEquip)
        call.Print("drawing in " + Number(std::max(0.0, manager->m_NextTimeCanEquip - now)));
    if (shown)
    {
        call.Print("enabled " + ConsoleFormat::Bool(shown->IsEnabled));
        // Uses the same sum as FPManager::AttackAllowed, so "ready in 0" means the draw no longer
        // blocks an attack. Drawn 0.2 s ago with a draw time of 0.5 gives 0.3.
        call.Print("drawn " + Number(now - shown->LastDrawTime) + " s ago, ready in " +
                   Number(std::max(0.0, shown->LastDrawTime + manager->m_DrawTime - now)));
        if (const SavableItem* held = shown->CorrespondingItem.get())
        {
            if (const ItemProperty::Value* durability = held->GetPropertyValue("Durability"))
                call.Print("durability " + Number(durability->m_Float.Current()));
            if (const ItemProperty::Value* ammo = held->GetPropertyValue("Ammo"))
            {
                // The capacity is optional: with it the line reads like "ammo 7 / 30", without it
                // only the rounds left are printed.
                const ItemProperty::Value* capacity = held->GetPropertyValue("Ammo Capacity");
                call.Print("ammo " + Whole(ammo->m_Int.Current()) +
                           (capacity ? " / " + Whole(capacity->m_Int.Current()) : std::string()));
            }
        }
        // The casts pick the extra line by the object's real type; an object that is neither melee
        // nor hitscan prints neither.
        if (const auto* melee = dynamic_cast<const FPMelee*>(shown))
            call.Print("next swing in " + Number(std::max(0.0, melee->m_NextUseTime - now)) + " reach " +
                       Number(melee->m_MaxReach));
        if (const auto* gun = dynamic_cast<const FPHitscan*>(shown))
            call.Print("next shot in " + Number(std::max(0.0, gun->m_NextTimeCanFire - now)) + " every " +
                       Number(gun->m_MinTimeBetweenShots) + " rays " + Whole(gun->m_RayCount));
    }
    // Printed with empty hands too. A field of view of 0 stands for a missing camera.
    call.Print("fov world " + Number(manager->WorldFOV()) + " held " + Number(manager->HeldFOV()) + " aiming " +
               ConsoleFormat::Bool(player->Aim.Active()));
    return ConsoleResult::Ok();
}

ConsoleResult PrintHits(ConsoleCall& call)
{
    FPManager* manager = FindManager(call.GetEngine());
    if (!manager)
        return NoManager();
    std::size_t count = 0;
    ConsoleResult error = ConsoleResult::Ok();
    if (!ReadCount(call, FPManager::kDamageRecords, count, error))
        return error;
    const std::deque<DamageRecord>& records = manager->DamageRecords();
    if (records.empty())
        call.Print("no hits");
    // Starts at the last `count` records and prints oldest first: 20 records with a count of 10
    // run from index 10 to 19. The size is compared before subtracting because both are unsigned,
    // and 3 - 10 would wrap to a huge index.
    for (std::size_t i = records.size() > count ? records.size() - count : 0; i < records.size(); ++i)
    {
        const DamageRecord& r = records[i];
        call.Print("hit " + Quoted(r.target) + " delta " + Number(r.delta) + " point " +
                   ConsoleFormat::Vector(r.point) + " distance " + Number(r.distance));
    }
    return ConsoleResult::Ok();
}

ConsoleResult PrintSounds(ConsoleCall& call)
{
    const engine::AudioSystem* audio = call.GetEngine().GetSystem<engine::AudioSystem>();
    if (!audio)
        return ConsoleResult::Error("the game has no sound");
    std::size_t count = 0;
    ConsoleResult error = ConsoleResult::Ok();
    if (!ReadCount(call, engine::AudioSystem::kRecentOneShots, count, error))
        return error;
    const auto& sounds = audio->RecentOneShots();
    if (sounds.empty())
        call.Print("no sounds");
    // The same window over the end of the list as in PrintHits, with the same guard against
    // unsigned wrap-around.
    for (std::size_t i = sounds.size() > count ? sounds.size() - count : 0; i < sounds.size(); ++i)
    {
        const auto& s = sounds[i];
        // Only a spatial sound has a meaningful point; the others are printed as heard everywhere.
        call.Print("sound " + Quoted(s.clip) + " volume " + Number(s.volume) +
                   (s.spatial ? " point " + ConsoleFormat::Vector(s.position) : std::string(" everywhere")));
    }
    return ConsoleResult::Ok();
}
} // namespace

// Each entry gives the typed name, the usage text and the handler. Square brackets mark an
// optional argument and must match the handler: Fire and ReadCount test Has(0) first, while Equip
// and Aim read theirs unconditionally.
void RegisterEquipmentCommands(Console& console)
{
    console.Register("equip", "equip SLOT", Equip);
    console.Register("fire", "fire [HOW]", Fire);
    console.Register("reload", "reload", Reload);
    console.Register("aim", "aim STATE", Aim);
    console.Register("print equipped", "print equipped", PrintEquipped);
    console.Register("print hits", "print hits [N]", PrintHits);
    console.Register("print sounds", "print sounds [N]", PrintSounds);
}

} // namespace vh
