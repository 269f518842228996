/*
 * Console commands that show and change the state of the player, and of other entities' health, in
 * the active scene. RegisterPlayerCommands ties each name and usage text to a handler, which
 * checks its arguments, looks up the player or target afresh and then acts through the game's own
 * components. No scene object is remembered between calls. Arguments are checked before anything
 * is changed, so a refused argument leaves the scene as it was.
 */
#include "player/PlayerConsoleCommands.h"

#include "console/Console.h"
#include "console/ConsoleCall.h"
#include "console/ConsoleFormat.h"
#include "console/ConsoleTarget.h"
#include "core/GameController.h"
#include "core/HealthEventData.h"
#include "core/PlayerEventHandler.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/OperationRegistry.h"
#include "engine/core/Scene.h"
#include "items/SavableItem.h"
#include "items/inventory/InventoryController.h"
#include "player/CCDrivenController.h"
#include "player/KR_Swim.h"
#include "player/MouseLook.h"
#include "player/PlayerDeathHandler.h"
#include "player/PlayerInputHandler.h"
#include "player/RaycastManager.h"
#include "player/Respawn.h"

#include <cmath>
#include <string>
#include <utility>

namespace vh
{
namespace
{
// Bounds each coordinate of tp and of a hit point, in both directions.
constexpr float kFarthest = 100000.f;

// The game controller's local player comes first. The search through the scene covers a scene
// without a controller, or a controller that has no player.
PlayerEventHandler* FindPlayer(engine::Engine& engine)
{
    engine::Scene& scene = engine.ActiveScene();
    if (GameController* game = scene.Singleton<GameController>())
        if (PlayerEventHandler* player = game->LocalPlayer())
            return player;
    return scene.FindObjectOfType<PlayerEventHandler>(true);
}

// Searches from the player's object downwards, so a component that sits above the hub is not
// found. Null means that there is none, and callers have to check for it.
template <class T>
T* OnPlayer(PlayerEventHandler& player)
{
    return player.GetGameObject().GetComponentInChildren<T>(true);
}

ConsoleResult NoPlayer() { return ConsoleResult::Error("the scene has no player"); }

// Reads argument `index` as a number in [low, high].
bool ReadInRange(ConsoleCall& call, std::size_t index, float low, float high, float& out, ConsoleResult& error)
{
    // Both failures fill error and return false: an argument that can't be read, and a number
    // outside the range.
    if (!call.Read(index, out))
    {
        error = call.ArgumentError();
        return false;
    }
    // Both ends of the range are allowed. At this point out already holds the refused number, so
    // callers must not use it after a false.
    if (out < low || out > high)
    {
        error = call.BadArgument(index, "must be between " + ConsoleFormat::Number(low, 0) + " and " +
                                            ConsoleFormat::Number(high, 0));
        return false;
    }
    return true;
}

const char* StateName(ET::InventoryState state)
{
    // There is no default case, so a compiler can warn when a new state has no name here; a value
    // outside the enum falls through to "unknown".
    switch (state)
    {
    case ET::InventoryState::Closed:
        return "closed";
    case ET::InventoryState::Normal:
        return "Normal";
    case ET::InventoryState::Loot:
        return "Loot";
    case ET::InventoryState::Furnace:
        return "Furnace";
    case ET::InventoryState::Anvil:
        return "Anvil";
    case ET::InventoryState::Campfire:
        return "Campfire";
    case ET::InventoryState::Workbench:
        return "Workbench";
    }
    return "unknown";
}

std::string Pair(const engine::Vector2& v) { return ConsoleFormat::Number(v.x) + " " + ConsoleFormat::Number(v.y); }

float Yaw360(float yaw)
{
    // fmod keeps the sign, so one added turn is enough for negative angles: -90 becomes 270, and
    // 725 becomes 5.
    const float a = std::fmod(yaw, 360.f);
    return a < 0.f ? a + 360.f : a;
}

// Where the next respawn would put the player, without drawing one of the spawn points.
void PrintRespawnPoint(ConsoleCall& call, const PlayerEventHandler& player)
{
    // A position of exactly (0, 0, 0) stands for never having slept. The order of the checks is
    // sleeping bag, tagged spawn points, Respawn marker.
    const engine::Vector3 slept = player.LastSleepPosition.Get();
    if (slept.x != 0.f || slept.y != 0.f || slept.z != 0.f)
        return call.Print("respawn point " + ConsoleFormat::Vector(slept) + " (sleeping bag)");
    engine::Scene& scene = call.GetEngine().ActiveScene();
    // Only the number of points is shown, because the choice among them is not made here.
    const std::size_t points = scene.FindGameObjectsWithTag(PlayerDeathHandler::kSpawnPointTag).size();
    if (points > 0)
        return call.Print("respawn point one of " + std::to_string(points) + " spawn points");
    if (const Respawn* marker = scene.FindObjectOfType<Respawn>())
        return call.Print("respawn point " + ConsoleFormat::Vector(marker->GetTransform().Position()) +
                          " (Respawn marker)");
    call.Print("respawn point none");
}

void PrintPlayer(ConsoleCall& call, PlayerEventHandler& player)
{
    const engine::Transform& body = player.GetTransform();
    const MouseLook* look = OnPlayer<MouseLook>(player);
    call.Print("position " + ConsoleFormat::Vector(body.Position()));
    // MouseLook's own angle is preferred, as this is the value the look command sets; the body's
    // rotation serves a player without that component.
    const float yaw = look ? look->Yaw() : body.EulerAngles().y;
    std::string shownYaw = ConsoleFormat::Number(Yaw360(yaw));
    // A yaw such as 359.9999 lies below 360 but is rounded up in the text, so it is shown as the
    // same direction, 0.
    if (shownYaw == "360.000")
        shownYaw = "0.000";
    call.Print("yaw " + shownYaw);
    call.Print("pitch " + ConsoleFormat::Number(look ? look->Pitch() : 0.f));
    call.Print("velocity " + ConsoleFormat::Vector(player.Velocity.Get()));
    call.Print("grounded " + ConsoleFormat::Bool(player.IsGrounded.Get()));

    // The order of this table is the order in which active names are printed.
    const std::pair<const char*, const Activity*> activities[] = {
        {"Swim", &player.Swim}, {"Sleep", &player.Sleep},
        {"Walk", &player.Walk}, {"SelectBuildable", &player.SelectBuildable},
        {"Run", &player.Run},   {"Crouch", &player.Crouch},
        {"Jump", &player.Jump}, {"Aim", &player.Aim}};
    // Each name brings its own leading space, so a walking and crouching player gives "activities
    // Walk Crouch".
    std::string active;
    for (const auto& [name, activity] : activities)
        if (activity->Active())
            active += std::string(" ") + name;
    call.Print("activities" + (active.empty() ? std::string(" none") : active));
    call.Print("movement input " + Pair(player.MovementInput.Get()));
    call.Print("look input " + Pair(player.LookInput.Get()));

    const RaycastDataPtr ray = player.RaycastData.Get();
    // Missing ray data and ray data without an object both end in "ray nothing".
    if (const engine::GameObject* hit = ray ? ray->GameObject.Get() : nullptr)
        call.Print("ray " + hit->Path() + " distance " + ConsoleFormat::Number(ray->HitInfo.distance) +
                   " interactable " + ConsoleFormat::Bool(ray->ObjectIsInteractable));
    else
        call.Print("ray nothing");

    call.Print("health " + ConsoleFormat::Number(player.Health.Get()));
    call.Print("thirst " + ConsoleFormat::Number(player.Thirst.Get()));
    call.Print("hunger " + ConsoleFormat::Number(player.Hunger.Get()));
    call.Print("stamina " + ConsoleFormat::Number(player.Stamina.Get()));
    call.Print("defense " + std::to_string(player.Defense.Get()));
    call.Print("movement speed factor " + ConsoleFormat::Number(player.MovementSpeedFactor.Get()));
    const auto& item = player.EquippedItem.Get();
    call.Print(item ? "equipped \"" + item->Name() + "\"" : std::string("equipped nothing"));
    const InventoryController* inventory = call.GetEngine().ActiveScene().Singleton<InventoryController>();
    // "none" means the scene has no inventory at all, while "closed" is a state of an existing
    // one.
    call.Print(std::string("inventory ") + (inventory ? StateName(inventory->State.Get()) : "none"));
    // These three lines appear only for a player with a swim component, so the number of printed
    // lines varies.
    if (const KR_Swim* swim = OnPlayer<KR_Swim>(player))
    {
        call.Print("oxygen " + ConsoleFormat::Number(swim->Oxygen));
        call.Print("in water " + ConsoleFormat::Bool(swim->inWater));
        call.Print("under water " + ConsoleFormat::Bool(swim->IsUnderWater()));
    }
    call.Print("sleeping " + ConsoleFormat::Bool(player.Sleep.Active()));
    // Dead means that the hub's Respawning flag is set, the same flag that keeps MouseLook from
    // saving the view at quit.
    call.Print("dead " + ConsoleFormat::Bool(player.Respawning.Get()));
    PrintRespawnPoint(call, player);
}

ConsoleResult Teleport(ConsoleCall& call)
{
    engine::Vector3 feet(0.f);
    ConsoleResult error = ConsoleResult::Ok();
    // All three coordinates are read before the player is moved, so a bad Z doesn't leave it at a
    // new X and Y.
    for (std::size_t i = 0; i < 3; ++i)
        if (!ReadInRange(call, i, -kFarthest, kFarthest, feet[static_cast<int>(i)], error))
            return error;
    PlayerEventHandler* player = FindPlayer(call.GetEngine());
    if (!player)
        return NoPlayer();
    // A player with a movement controller is moved by that controller; the transform is written
    // directly only when there is none.
    if (CCDrivenController* controller = OnPlayer<CCDrivenController>(*player))
        controller->Teleport(feet);
    else
        player->GetTransform().SetPosition(feet);
    return ConsoleResult::Ok();
}

ConsoleResult Look(ConsoleCall& call)
{
    float yaw = 0.f, pitch = 0.f;
    ConsoleResult error = ConsoleResult::Ok();
    // The pitch is read only if the yaw was accepted, so error describes the first bad argument.
    // SetLook clamps further to the component's limits: with the default -60 to 90, a pitch of -80
    // is accepted here and ends at -60.
    if (!ReadInRange(call, 0, -360.f, 360.f, yaw, error) || !ReadInRange(call, 1, -90.f, 90.f, pitch, error))
        return error;
    PlayerEventHandler* player = FindPlayer(call.GetEngine());
    if (!player)
        return NoPlayer();
    MouseLook* look = OnPlayer<MouseLook>(*player);
    // Without a look root Apply returns early, and the command would report success although
    // nothing turned.
    if (!look || !look->m_LookRoot)
        return ConsoleResult::Error("the player has no look root to turn");
    look->SetLook(yaw, pitch);
    return ConsoleResult::Ok();
}

ConsoleResult SetValue(ConsoleCall& call)
{
    std::size_t chosen = 0;
    // chosen is the position in this list. The comparisons with 4 and 5 and the switch below rely
    // on that order, so a new name has to be added in all these places.
    if (!call.ReadChoice(0, {"Health", "Thirst", "Hunger", "Stamina", "Defense", "MovementSpeedFactor"}, chosen))
        return call.ArgumentError();
    float value = 0.f;
    ConsoleResult error = ConsoleResult::Ok();
    // Defense is a whole number in the hub and is read as one; the float it passes through holds 0
    // to 100 exactly. MovementSpeedFactor may go up to 10, the other values up to 100.
    if (chosen == 4)
    {
        int defense = 0;
        if (!call.Read(1, defense))
            return call.ArgumentError();
        if (defense < 0 || defense > 100)
            return call.BadArgument(1, "must be between 0 and 100");
        value = static_cast<float>(defense);
    }
    else if (!ReadInRange(call, 1, 0.f, chosen == 5 ? 10.f : 100.f, value, error))
        return error;
    PlayerEventHandler* player = FindPlayer(call.GetEngine());
    if (!player)
        return NoPlayer();
    switch (chosen)
    {
    case 0:
        player->Health.Set(value);
        break;
    case 1:
        player->Thirst.Set(value);
        break;
    case 2:
        player->Hunger.Set(value);
        break;
    case 3:
        player->Stamina.Set(value);
        break;
    case 4:
        player->Defense.Set(static_cast<int>(value));
        break;
    // Only index 5, MovementSpeedFactor, is left for this case.
    default:
        player->MovementSpeedFactor.Set(value);
        break;
    }
    return ConsoleResult::Ok();
}

ConsoleResult CallOperation(ConsoleCall& call)
{
    constexpr const char* type = "PlayerInputHandler";
    const std::string& name = call.Arg(0);
    // Only operations registered for PlayerInputHandler can be reached; those of other types, such
    // as MouseLook's LockCursor, are not found here.
    const engine::OperationRegistry::Operation* operation = engine::OperationRegistry::Instance().Find(type, name);
    if (!operation)
        return ConsoleResult::Error(std::string(type) + " has no operation '" + name + "' (see docs/console.md)");
    int argument = 0;
    // The operation itself says whether it takes a number. A missing number is an error, and so is
    // a superfluous one, rather than being silently dropped.
    if (operation->takesNumber && !call.Read(1, argument))
        return call.ArgumentError();
    if (!operation->takesNumber && call.Has(1))
        return ConsoleResult::Error(name + " takes no number");
    PlayerEventHandler* player = FindPlayer(call.GetEngine());
    if (!player)
        return NoPlayer();
    PlayerInputHandler* handler = OnPlayer<PlayerInputHandler>(*player);
    if (!handler)
        return ConsoleResult::Error("the player has no input handler");
    // The operation was looked up by type name, so the object handed to it must be of that same
    // type. For an operation without a number, argument is still 0.
    operation->call(*handler, argument);
    return ConsoleResult::Ok();
}

// hurt TARGET AMOUNT [X Y Z] (sign -1) and heal TARGET AMOUNT (sign +1): one request through the entity's
// ChangeHealth, as a hit or a remedy would make it.
ConsoleResult ChangeHealth(ConsoleCall& call, float sign)
{
    float amount = 0.f;
    ConsoleResult error = ConsoleResult::Ok();
    // The amount can't be negative, so the sign alone decides between harm and healing: hurt with
    // 25 asks for a change of -25, heal with 25 for +25.
    if (!ReadInRange(call, 1, 0.f, 1000.f, amount, error))
        return error;
    // The count includes the target and the amount, so a complete point makes five arguments;
    // three or four mean an incomplete one.
    const bool hasPoint = call.ArgCount() > 2;
    if (hasPoint && call.ArgCount() != 5)
        return ConsoleResult::Error("a hit point takes three numbers X Y Z");
    engine::Vector3 point(0.f);
    // The loop condition includes hasPoint, so without a point nothing is read and point stays
    // unused.
    for (std::size_t i = 0; hasPoint && i < 3; ++i)
        if (!ReadInRange(call, 2 + i, -kFarthest, kFarthest, point[static_cast<int>(i)], error))
            return error;
    engine::GameObject* target = nullptr;
    // A null target is the sign of a failed search, and found then holds the message to return.
    if (ConsoleResult found = ConsoleTarget::Find(call, 0, target); target == nullptr)
        return found;
    // The named object may be a part of the entity, so the search goes upwards first; only then
    // does it look below, for a target that merely contains the entity.
    EntityEventHandler* entity = target->GetComponentInParent<EntityEventHandler>();
    if (!entity)
        entity = target->GetComponentInChildren<EntityEventHandler>(true);
    if (!entity)
        return ConsoleResult::Error("'" + target->Path() + "' has no health");
    HealthEventData data(sign * amount);
    if (hasPoint)
    {
        data.HitPoint = point;
        // A unit vector from the hit point towards the entity's position: a hit at (2, 0, 0) on an
        // entity at (5, 0, 0) gives (1, 0, 0).
        data.HitDirection = engine::Math::Normalized(entity->GetTransform().Position() - point);
    }
    // A refusal is a valid answer of the entity, so it is printed and the command still succeeds.
    call.Print(entity->ChangeHealth.Try(data) ? "approved" : "refused");
    return ConsoleResult::Ok();
}

ConsoleResult StartOver(ConsoleCall& call)
{
    PlayerEventHandler* player = FindPlayer(call.GetEngine());
    if (!player)
        return NoPlayer();
    PlayerDeathHandler* death = OnPlayer<PlayerDeathHandler>(*player);
    if (!death)
        return ConsoleResult::Error("the player has no death handler");
    // The same method is registered as the operation Restart, so the command and a call by name
    // take one path.
    death->Restart();
    return ConsoleResult::Ok();
}

ConsoleResult DeathSpawn(ConsoleCall& call)
{
    InventoryController* inventory = call.GetEngine().ActiveScene().Singleton<InventoryController>();
    if (!inventory)
        return ConsoleResult::Error("the scene has no inventory");
    // Asks the inventory directly; this command itself changes neither the player's health nor its
    // Respawning flag.
    const engine::GameObject* bag = inventory->DeathSpawn();
    if (!bag)
        return ConsoleResult::Error("no death bag was made (see the log)");
    call.Print("spawned " + bag->Path());
    return ConsoleResult::Ok();
}

ConsoleResult Use(ConsoleCall& call)
{
    engine::GameObject* target = nullptr;
    if (ConsoleResult found = ConsoleTarget::Find(call, 0, target); target == nullptr)
        return found;
    PlayerEventHandler* player = FindPlayer(call.GetEngine());
    if (!player)
        return NoPlayer();
    RaycastManager* ray = OnPlayer<RaycastManager>(*player);
    if (!ray)
        return ConsoleResult::Error("the player has no interaction ray");
    // The named target is handed over directly instead of the object the ray currently reports. A
    // false result becomes an error, so a use without effect doesn't pass for a success.
    if (!ray->InteractWith(*target))
        return ConsoleResult::Error("'" + target->Path() + "' has nothing to use");
    return ConsoleResult::Ok();
}
} // namespace

void RegisterPlayerCommands(Console& console)
{
    // Gives target lookups the player's position as their origin. The player is searched for at
    // each call, because the scene may have changed since registration; without a player the
    // result is false and origin is left alone.
    ConsoleTarget::SetOrigin([](engine::Engine& engine, engine::Vector3& origin) {
        const PlayerEventHandler* player = FindPlayer(engine);
        if (player)
            origin = player->GetTransform().Position();
        return player != nullptr;
    });
    console.Register("tp", "tp X Y Z", Teleport);
    console.Register("look", "look YAW PITCH", Look);
    console.Register("set", "set NAME VALUE", SetValue);
    console.Register("player", "player OPERATION [N]", CallOperation);
    console.Register("use", "use TARGET", Use);
    // hurt and heal share one function and differ only in the sign, so their limits and target
    // search stay the same.
    console.Register("hurt", "hurt TARGET AMOUNT [X Y Z]", [](ConsoleCall& call) { return ChangeHealth(call, -1.f); });
    console.Register("heal", "heal TARGET AMOUNT", [](ConsoleCall& call) { return ChangeHealth(call, 1.f); });
    console.Register("startover", "startover", StartOver);
    console.Register("deathspawn", "deathspawn", DeathSpawn);
    console.Register("print distance", "print distance TARGET X Y Z", [](ConsoleCall& call) {
        engine::Vector3 point(0.f);
        // The point starts at argument 1, after the target, and is read first, so a bad number is
        // reported before an unknown target.
        if (!call.ReadVector(1, point))
            return call.ArgumentError();
        engine::GameObject* target = nullptr;
        if (ConsoleResult found = ConsoleTarget::Find(call, 0, target); target == nullptr)
            return found;
        // Measured to the position of the target's transform, not to its surface, so a large
        // object can be touched at a distance well above 0.
        call.Print("distance " + ConsoleFormat::Number(glm::length(target->GetTransform().Position() - point)));
        return ConsoleResult::Ok();
    });
    console.Register("print player", "print player", [](ConsoleCall& call) {
        PlayerEventHandler* player = FindPlayer(call.GetEngine());
        if (!player)
            return NoPlayer();
        PrintPlayer(call, *player);
        return ConsoleResult::Ok();
    });
}

} // namespace vh
