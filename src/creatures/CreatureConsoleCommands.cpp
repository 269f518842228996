/*
 * Console commands that inspect the navigation mesh, the creatures and their spawning groups, and
 * change a few things for testing. RegisterCreatureCommands ties each command text to a handler,
 * which reads its arguments from the ConsoleCall by index, prints through it and returns a
 * ConsoleResult. The nav handlers share FirstSurface, while those that take a path resolve it
 * through FindHub or FindGroup. Nothing is kept here between calls; the mesh view is found again
 * in the scene by its name.
 */
#include "creatures/CreatureConsoleCommands.h"

#include "console/Console.h"
#include "console/ConsoleCall.h"
#include "console/ConsoleFormat.h"
#include "console/ConsoleTarget.h"
#include "core/AIEventHandler.h"
#include "core/GameController.h"
#include "core/HealthEventData.h"
#include "core/PlayerEventHandler.h"
#include "creatures/AIDeathHandler.h"
#include "creatures/Detection.h"
#include "creatures/GoalPlanner.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/NumberText.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "world/AIGroup.h"

#include <algorithm>
#include <limits>

namespace vh
{
namespace
{
using engine::Vector3;

// Doubles as the key by which a later call finds the view and removes it, so creation and lookup
// must use the same name.
constexpr const char* kNavViewName = "Navigation Mesh View";

// Picks the first baked surface, so with several of them the rest are not reported. Callers
// dereference Mesh() without a test and rely on the baked check made here; nullptr means no
// navigation system or no baked surface.
engine::NavMeshSurface* FirstSurface(ConsoleCall& call)
{
    engine::NavigationSystem* system = engine::NavigationSystem::Of(call.GetEngine());
    if (!system)
        return nullptr;
    for (engine::NavMeshSurface* s : system->Surfaces())
        if (s->IsBaked())
            return s;
    return nullptr;
}

ConsoleResult NoMesh() { return ConsoleResult::Error("the scene has no baked navigation mesh"); }

ConsoleResult NavInfo(ConsoleCall& call)
{
    engine::NavMeshSurface* surface = FirstSurface(call);
    if (!surface)
        return NoMesh();
    const engine::NavMesh& mesh = *surface->Mesh();
    call.Print("surface " + surface->GetGameObject().Path());
    // Bytes are divided by 1024 twice, so 3145728 bytes print as 3.0 MB.
    call.Print("tiles " + engine::NumberText::Whole(mesh.TileCount()) + ", polygons " +
               engine::NumberText::Whole(mesh.PolygonCount()) + ", " +
               ConsoleFormat::Number(double(mesh.DataBytes()) / (1024.0 * 1024.0), 1) + " MB");
    call.Print(std::string("from ") + (surface->LoadedFromCache() ? "the cache" : "a bake"));
    call.Print("agents " + engine::NumberText::Whole(surface->Agents().size()) + ", node pool " +
               engine::NumberText::Whole(mesh.NodePool()));
    call.Print("rebuild pending " + ConsoleFormat::Bool(surface->RebuildPending()));
    return ConsoleResult::Ok();
}

ConsoleResult NavSample(ConsoleCall& call)
{
    Vector3 at;
    float radius = 2.f;
    // A position takes three arguments, 0 to 2, which puts the optional radius at index 3. Left
    // out, it stays 2; given but unreadable, it is an error and not the default.
    if (!call.ReadVector(0, at) || (call.Has(3) && !call.Read(3, radius)))
        return call.ArgumentError();
    engine::NavMeshSurface* surface = FirstSurface(call);
    if (!surface)
        return NoMesh();
    engine::NavMeshHit hit;
    // Finding no point is a valid answer to the question, so the command still ends with Ok.
    if (!surface->Mesh()->SamplePosition(at, radius, hit))
        call.Print("no point of the mesh within " + ConsoleFormat::Number(radius));
    else
        call.Print("nearest " + ConsoleFormat::Vector(hit.position) + " at " + ConsoleFormat::Number(hit.distance));
    return ConsoleResult::Ok();
}

ConsoleResult NavPath(ConsoleCall& call)
{
    Vector3 from, to;
    // The two points take arguments 0 to 2 and 3 to 5.
    if (!call.ReadVector(0, from) || !call.ReadVector(3, to))
        return call.ArgumentError();
    engine::NavMeshSurface* surface = FirstSurface(call);
    if (!surface)
        return NoMesh();
    engine::NavMeshPath path;
    surface->Mesh()->CalculatePath(from, to, path);
    const char* status = path.status == engine::NavMeshPathStatus::Complete  ? "complete"
                         : path.status == engine::NavMeshPathStatus::Partial ? "partial"
                                                                             : "invalid";
    // Adds up the straight pieces between neighbouring corners, starting at the second one, so a
    // path with no corner or a single one has length 0. Corners (0,0,0), (3,0,0), (3,0,4) give 3 +
    // 4 = 7.
    float length = 0.f;
    for (std::size_t i = 1; i < path.corners.size(); ++i)
        length += glm::length(path.corners[i] - path.corners[i - 1]);
    call.Print(std::string("path ") + status + ", " + engine::NumberText::Whole(path.corners.size()) + " corners, " +
               ConsoleFormat::Number(length, 1) + " m");
    for (const Vector3& c : path.corners)
        call.Print("  " + ConsoleFormat::Vector(c));
    return ConsoleResult::Ok();
}

ConsoleResult NavShow(ConsoleCall& call)
{
    std::size_t choice = 0;
    if (!call.ReadChoice(0, {"on", "off"}, choice))
        return call.ArgumentError();
    engine::Scene& scene = call.GetEngine().ActiveScene();
    // The old view goes first for both choices: "off" then has nothing left to do, and a repeated
    // "on" replaces the view instead of stacking a second one. It also goes when the mesh turns
    // out to be missing below.
    if (engine::GameObject* old = scene.Find(kNavViewName, true))
        call.GetEngine().DestroyImmediate(old);
    if (choice == 1)
        return ConsoleResult::Ok();
    engine::NavMeshSurface* surface = FirstSurface(call);
    if (!surface)
        return NoMesh();
    std::vector<Vector3> triangles;
    surface->Mesh()->Triangles(triangles);
    auto mesh = std::make_shared<engine::Mesh>();
    const std::uint32_t colour = 0xFFFFFFFFu;
    // Raises the view slightly above the mesh so that it does not lie in the same plane as the
    // ground and flicker with it.
    const Vector3 lift(0.f, 0.08f, 0.f);
    // The list is flat, three points to a triangle. The bound skips an incomplete rest: 7 points
    // give 2 triangles, which agrees with the whole division in the printed count.
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3)
        mesh->AddFlatTriangle(triangles[i] + lift, triangles[i + 1] + lift, triangles[i + 2] + lift, colour);
    mesh->Changed();
    engine::GameObject* view = scene.CreateObject(kNavViewName);
    auto* renderer = view->AddComponent<engine::MeshRenderer>();
    renderer->SetMesh(mesh);
    renderer->SetMaterial(engine::MaterialKind::Blended);
    // The vertices are all white, so the tint and the 0.45 opacity are set in this one place for
    // the whole view.
    renderer->SetColor(engine::Color(0.1f, 0.75f, 1.f, 0.45f));
    renderer->m_CastShadows = false;
    call.Print("showing " + engine::NumberText::Whole(triangles.size() / 3) + " triangles");
    return ConsoleResult::Ok();
}

// Builds the one-line summary used by both print commands. `from` may be nullptr, and then the
// distance is left out.
std::string Describe(const AIEventHandler& hub, const Vector3* from)
{
    const engine::GameObject& go = hub.GetGameObject();
    std::string line = go.Path() + " '" + go.Name() + "' at " + ConsoleFormat::Vector(go.GetTransform().Position()) +
                       " health " + ConsoleFormat::Number(hub.Health.Get(), 1);
    const GoalPlanner* planner = go.GetComponent<GoalPlanner>();
    const AIAction* action = planner ? planner->CurrentAction() : nullptr;
    // A running action wins; without one, "none" means the object is active but idle and "off"
    // that it is inactive in the hierarchy.
    line += std::string(" action ") + (action ? action->ActionName() : go.ActiveInHierarchy() ? "none" : "off");
    const Detection* detection = go.GetComponent<Detection>();
    // The first target stands for all of them. Its reference may have gone empty since the last
    // check, which prints as "none" too.
    const EntityEventHandler* target =
        detection && detection->HasTarget() ? detection->Targets().front().Get() : nullptr;
    line += " target " + (target ? target->GetGameObject().Name() : std::string("none"));
    if (from)
        line += " distance " + ConsoleFormat::Number(glm::length(go.GetTransform().Position() - *from), 1);
    return line;
}

ConsoleResult PrintCreatures(ConsoleCall& call)
{
    // Infinity as the default lets every finite distance pass the comparison below, so no separate
    // case without a radius is needed.
    float radius = std::numeric_limits<float>::infinity();
    if (call.Has(0) && !call.Read(0, radius))
        return call.ArgumentError();
    GameController* controller = GameController::Instance();
    const PlayerEventHandler* player = controller ? controller->LocalPlayer() : nullptr;
    // Without a local player the radius is measured from the world's origin, and Describe gets no
    // point, so no misleading distance is printed.
    const Vector3 from = player ? player->GetTransform().Position() : Vector3(0.f);
    std::vector<std::pair<float, const AIEventHandler*>> found;
    for (const AIEventHandler* hub : call.GetEngine().ActiveScene().FindObjectsOfType<AIEventHandler>(true))
    {
        const float d = glm::length(hub->GetTransform().Position() - from);
        if (d <= radius)
            found.emplace_back(d, hub);
    }
    // Nearest first. Comparing the distance alone keeps pointer values out of the order; creatures
    // equally far away come in no particular order.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [d, hub] : found)
        call.Print(Describe(*hub, player ? &from : nullptr));
    call.Print(engine::NumberText::Whole(found.size()) + " creatures");
    return ConsoleResult::Ok();
}

// Callers decide by `hub` and not by the result, so they must pass it in as nullptr: it stays null
// when the path does not resolve, and the returned result then carries the error to show.
ConsoleResult FindHub(ConsoleCall& call, AIEventHandler*& hub)
{
    engine::GameObject* target = nullptr;
    if (ConsoleResult found = ConsoleTarget::Find(call, 0, target); !target)
        return found;
    hub = target->GetComponent<AIEventHandler>();
    if (!hub)
        return ConsoleResult::Error("'" + target->Path() + "' is not a creature");
    return ConsoleResult::Ok();
}

// Prints a block for each component the creature has; a missing planner, detection, agent or death
// handler just leaves its lines out.
ConsoleResult PrintCreature(ConsoleCall& call)
{
    AIEventHandler* hub = nullptr;
    if (ConsoleResult r = FindHub(call, hub); !hub)
        return r;
    call.Print(Describe(*hub, nullptr));
    const engine::GameObject& go = hub->GetGameObject();
    call.Print("active " + ConsoleFormat::Bool(go.ActiveInHierarchy()));
    if (const GoalPlanner* planner = go.GetComponent<GoalPlanner>())
    {
        call.Print("goal " + (planner->CurrentGoal() ? planner->CurrentGoal()->name : std::string("none")));
        std::string state = "state";
        for (const auto& [key, value] : planner->State())
            state += " \"" + key + "\"=" + ConsoleFormat::Bool(value);
        call.Print(state);
    }
    call.Print("activities patrol " + ConsoleFormat::Bool(hub->Patrol.Active()) + " chase " +
               ConsoleFormat::Bool(hub->Chase.Active()) + " attack " + ConsoleFormat::Bool(hub->Attack.Active()) +
               " run away " + ConsoleFormat::Bool(hub->RunAway.Active()));
    call.Print("hungry " + ConsoleFormat::Bool(hub->IsHungry.Get()));
    GameController* controller = GameController::Instance();
    const PlayerEventHandler* player = controller ? controller->LocalPlayer() : nullptr;
    // Tests sight at this moment, while the target in the summary comes from memory. A creature
    // can thus show a target and "sees the player" false until that memory runs out.
    if (const Detection* detection = go.GetComponent<Detection>(); detection && player)
        call.Print("sees the player " + ConsoleFormat::Bool(detection->CanSee(*player)));
    // Without a path the remaining distance is not asked for and prints as 0.
    if (const engine::NavMeshAgent* agent = go.GetComponent<engine::NavMeshAgent>())
        call.Print("agent on mesh " + ConsoleFormat::Bool(agent->IsOnNavMesh()) + " speed " +
                   ConsoleFormat::Number(glm::length(agent->Velocity()), 2) + " remaining " +
                   ConsoleFormat::Number(agent->HasPath() ? agent->RemainingDistance() : 0.f, 1));
    if (const AIDeathHandler* death = go.GetComponent<AIDeathHandler>())
        call.Print("kill name " + death->name + " dead " + ConsoleFormat::Bool(death->Dead()));
    return ConsoleResult::Ok();
}

ConsoleResult Kill(ConsoleCall& call)
{
    AIEventHandler* hub = nullptr;
    if (ConsoleResult r = FindHub(call, hub); !hub)
        return r;
    // A dead creature is turned away before the blow, so the command does not send a second one.
    if (hub->Health.Get() <= 0.f)
        return ConsoleResult::Error("'" + hub->GetGameObject().Path() + "' is dead already");
    // The amount is a change of health, hence negative. It goes through ChangeHealth, as a
    // creature's attack does, instead of writing Health directly, so the request can be refused,
    // and that is reported.
    HealthEventData blow(-1e6f);
    if (!hub->ChangeHealth.Try(blow))
        return ConsoleResult::Error("the blow was refused");
    return ConsoleResult::Ok();
}

// Works like FindHub: `group` must come in as nullptr, and it is what callers test.
ConsoleResult FindGroup(ConsoleCall& call, AIGroup*& group)
{
    engine::GameObject* target = nullptr;
    if (ConsoleResult found = ConsoleTarget::Find(call, 0, target); !target)
        return found;
    group = target->GetComponent<AIGroup>();
    if (!group)
        return ConsoleResult::Error("'" + target->Path() + "' is not a creature group");
    return ConsoleResult::Ok();
}

// The distance is the value stored in the group, not measured here, so it is only as fresh as the
// group's last update of it. An empty reference prints "none" without a distance.
std::string ChildLine(const char* label, const engine::Ref<engine::GameObject>& child, float distance)
{
    const engine::GameObject* c = child.Get();
    if (!c)
        return std::string(label) + " none";
    return std::string(label) + " " + c->Name() + (AIGroup::IsDead(c) ? " dead" : " alive") +
           (c->ActiveSelf() ? " on" : " off") + " distance " + ConsoleFormat::Number(distance, 1);
}

ConsoleResult PrintGroup(ConsoleCall& call)
{
    AIGroup* group = nullptr;
    if (ConsoleResult r = FindGroup(call, group); !group)
        return r;
    call.Print("group " + group->GetGameObject().Path() + (group->isGroup ? " (camp)" : "") + " mode " +
               AIGroup::ModeName(group->m_SpawnMode));
    call.Print("EnableSpawn " + ConsoleFormat::Bool(group->EnableSpawn) + " SpawnBool " +
               ConsoleFormat::Bool(group->SpawnBool) + " countdown " +
               ConsoleFormat::Number(group->m_SpawnInterval, 2));
    call.Print("children " + engine::NumberText::Whole(group->GetTransform().ChildCount()) + ", spawn points " +
               engine::NumberText::Whole(group->m_SpawnPoints.size()) + ", checks " +
               engine::NumberText::Whole(group->Checks()));
    call.Print(ChildLine("Child1", group->Child1, group->dist));
    // The second child is printed only for a group marked isGroup.
    if (group->isGroup)
        call.Print(ChildLine("Child2", group->Child2, group->dist2));
    return ConsoleResult::Ok();
}

ConsoleResult GroupSpawn(ConsoleCall& call)
{
    AIGroup* group = nullptr;
    if (ConsoleResult r = FindGroup(call, group); !group)
        return r;
    // Must be counted before TrySpawn, since the comparison below is what shows whether a child
    // was added.
    const std::size_t before = group->GetTransform().ChildCount();
    if (!group->TrySpawn())
        return ConsoleResult::Error("nothing was spawned (mode " + std::string(AIGroup::ModeName(group->m_SpawnMode)) +
                                    "; see the log)");
    engine::Transform& t = group->GetTransform();
    // Takes the last child as the new one: with 4 before and 5 after, that is index 4. If the
    // count did not grow, there is no such child to name and the plain message is printed.
    if (t.ChildCount() > before)
        call.Print("spawned " + t.GetChild(t.ChildCount() - 1)->GetGameObject().Path());
    else
        call.Print("spawned");
    return ConsoleResult::Ok();
}

ConsoleResult GroupCountdown(ConsoleCall& call)
{
    AIGroup* group = nullptr;
    if (ConsoleResult r = FindGroup(call, group); !group)
        return r;
    float seconds = 0.f;
    if (!call.Read(1, seconds))
        return call.ArgumentError();
    // Overwrites the value that "print group" shows as the countdown.
    group->m_SpawnInterval = seconds;
    return ConsoleResult::Ok();
}
} // namespace

void RegisterCreatureCommands(Console& console)
{
    // Each entry has the command's words, the usage text and the handler. Argument indices start
    // after the command's words, so in "group countdown" PATH is 0 and SECONDS is 1; usage and
    // handler must be changed together.
    console.Register("nav info", "nav info", NavInfo);
    console.Register("nav sample", "nav sample X Y Z [R]", NavSample);
    console.Register("nav path", "nav path X Y Z X2 Y2 Z2", NavPath);
    console.Register("nav show", "nav show on|off", NavShow);
    console.Register("print creatures", "print creatures [RADIUS]", PrintCreatures);
    console.Register("print creature", "print creature PATH", PrintCreature);
    console.Register("kill", "kill PATH", Kill);
    console.Register("print group", "print group PATH", PrintGroup);
    console.Register("group spawn", "group spawn PATH", GroupSpawn);
    console.Register("group countdown", "group countdown PATH SECONDS", GroupCountdown);
}

} // namespace vh
