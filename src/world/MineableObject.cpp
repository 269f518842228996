/*
 * Runs the life of a mineable resource: hit, loot, destruction, and return or removal. OnToolHit
 * filters by tool purpose, then calls ReceiveDamage and GiveLootToPlayer; when health runs out,
 * DestroyObject creates the replacement object and starts the RespawnBaslat routine. m_Destroyed
 * is the shared guard: it is set first on destruction and cleared just before a rock is shown
 * again, so hits in between are ignored. The string `name` picks the behaviour, with "Tree" taking
 * its own path in Awake, DestroyObject and the routine.
 */
#include "world/MineableObject.h"

#include "core/GameController.h"
#include "core/MessageFeed.h"
#include "core/PlayerEventHandler.h"
#include "engine/core/Config.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "persistence/SettingsStore.h"
#include "ui/menus/ExtraMenu.h"
#include "world/CollisionMeshLibrary.h"
#include "world/ContentEntries.h"
#include "world/Fall.h"
#include "world/RandomChoiceFollowingDistribution.h"

#include <algorithm>
#include <limits>

namespace vh
{

namespace
{
// One row per kind with a gather line; `kind` has to equal the object's name exactly.
struct GatherFormat
{
    std::string_view kind;
    std::string_view turkish;
    std::string_view english;
};

// The word inside the colour tag; the line is "{added} <color={colour}>{word}</color>".
constexpr GatherFormat kGatherFormats[] = {
    {"Stone", "Taş", "Stone"},
    {"Sulfur Ore", "Sülfür Cevheri", "Sulfur Ore"},
    {"Metal Ore", "Metal Cevheri", "Metal Ore"},
    {"Tree", "Odun", "Log"},
};

// Keeps the order of the loot list, so an index chosen from the weights is also an index into
// m_Loot.
std::vector<float> Weights(const std::vector<LootItem>& loot)
{
    std::vector<float> weights;
    weights.reserve(loot.size());
    for (const LootItem& item : loot)
        weights.push_back(item.m_SpawnChance);
    return weights;
}
} // namespace

// Current health is taken from the other's start health, so a copy of a damaged resource begins
// whole. Message listeners, component references, HittingPlayer and the destroyed state are not
// carried over.
MineableObject::MineableObject(const MineableObject& other)
    : engine::Component(other), m_RequiredToolPurpose(other.m_RequiredToolPurpose), m_Resistance(other.m_Resistance),
      m_DestroyedObject(other.m_DestroyedObject), m_DestroyedObjectOffset(other.m_DestroyedObjectOffset),
      m_Loot(other.m_Loot), m_ShowGatherMessage(other.m_ShowGatherMessage), m_MessageColor(other.m_MessageColor),
      m_LootNameColor(other.m_LootNameColor), m_CurrentHealth(other.m_StartHealth), m_StartHealth(other.m_StartHealth),
      name(other.name), layermask2(other.layermask2)
{
}

std::string MineableObject::BlockingLayersProblem(const std::vector<std::string>& layers)
{
    // Reports the first name that does not fit; an empty list passes and means that nothing
    // blocks.
    for (const std::string& layer : layers)
        if (layer != BlockingLayer)
            return "only \"" + std::string(BlockingLayer) + "\" may block a resource, not \"" + layer +
                   "\" (a layer the resources or the ground are on would remove them at start)";
    return {};
}

void MineableObject::Configure(const engine::Config& c)
{
    if (const nlohmann::json* purpose = c.Raw("m_RequiredToolPurpose"))
    {
        std::optional<ToolPurpose> parsed;
        // Both forms go through the same parser: the number 1 is handed over as the text "1".
        if (purpose->is_string())
            parsed = ParseToolPurpose(purpose->get<std::string>());
        else if (purpose->is_number_integer())
            parsed = ParseToolPurpose(std::to_string(purpose->get<int>()));
        if (parsed)
            m_RequiredToolPurpose = *parsed;
        else
            c.Fail("m_RequiredToolPurpose", "expected \"CutWood\" or \"BreakRocks\" (0 or 1)");
    }
    c.Read("m_Resistance", m_Resistance);
    c.Read("m_DestroyedObject", m_DestroyedObject);
    if (!m_DestroyedObject.empty() && !engine::ContentLoader::TemplateExists(m_DestroyedObject))
        c.Fail("m_DestroyedObject", "no template \"" + m_DestroyedObject + "\"");
    c.Read("m_DestroyedObjectOffset", m_DestroyedObjectOffset);
    // A configured list replaces the loot already held, because the entries below are appended.
    if (c.Has("m_Loot"))
        m_Loot.clear();
    ReadContentEntries(c, "m_Loot", "a list of {m_ItemName, m_SpawnChance, m_MinAmount, m_MaxAmount}",
                       [&](const engine::Config& e, std::size_t) {
                           LootItem& item = m_Loot.emplace_back();
                           e.Read("m_ItemName", item.m_ItemName);
                           e.Read("m_SpawnChance", item.m_SpawnChance);
                           e.Read("m_MinAmount", item.m_MinAmount);
                           e.Read("m_MaxAmount", item.m_MaxAmount);
                           if (item.m_ItemName.empty())
                               e.Fail("m_ItemName", "every loot entry names an item");
                       });
    // The weights are judged together, once the whole list has been read.
    if (const std::string problem = WeightsProblem(Weights(m_Loot)); !problem.empty())
        c.Fail("m_Loot", problem);
    c.Read("m_ShowGatherMessage", m_ShowGatherMessage);
    c.Read("m_MessageColor", m_MessageColor);
    c.Read("m_LootNameColor", m_LootNameColor);
    // Copies start from m_StartHealth, so a configured health has to be stored there as well.
    if (c.Read("m_CurrentHealth", m_CurrentHealth))
        m_StartHealth = m_CurrentHealth;
    c.Read("name", name);
    c.ReadRef("meshre", meshre);
    c.ReadRef("meshco", meshco);
    c.ReadRef("boxco", boxco);
    std::vector<std::string> layers;
    if (c.Read("layermask2", layers))
    {
        if (const std::string problem = BlockingLayersProblem(layers); !problem.empty())
            c.Fail("layermask2", problem);
        else
            layermask2 = layers.empty() ? 0u : engine::Layers::GetMask({BlockingLayer});
    }
}

void MineableObject::Awake()
{
    engine::GameObject& go = GetGameObject();
    // A tree needs just its box collider. Leaving the mesh references unsearched also keeps Start
    // from giving it a mesh collider shape, unless content configured one.
    if (name == "Tree")
    {
        if (!boxco)
            boxco = go.GetComponentInChildren<engine::BoxCollider>(true);
        return;
    }
    if (!meshre)
        meshre = go.GetComponentInChildren<engine::MeshRenderer>(true);
    if (!meshco)
        meshco = go.GetComponentInChildren<engine::MeshCollider>(true);
}

void MineableObject::Start()
{
    // A collider authored without triangles takes the drawn mesh's. Not before: whoever places the copy
    // (the island generator) gives it its mesh and size first, and each change rebuilds the shape.
    if (engine::MeshCollider* collider = meshco.Get(); collider && !collider->Mesh())
        if (engine::MeshRenderer* renderer = meshre.Get())
            collider->SetMesh(CollisionMeshLibrary::Get(renderer->m_Mesh));
    // Health set on the object between Awake and Start thus counts as its full health.
    m_StartHealth = m_CurrentHealth;
    // Comes last in Start: a resource whose place is already taken is removed without loot, count
    // or messages.
    if (Blocked())
        GetScene().GetEngine().Destroy(&GetGameObject());
}

float MineableObject::SecondsToRespawn() const
{
    if (!m_Destroyed || name == "Tree")
        return 0.f;
    // Destroyed at second 50, a rock has m_RespawnAt = 170, so at second 80 this gives 90. The
    // maximum keeps the result from going negative once the time has passed but the routine has
    // not yet resumed.
    return static_cast<float>(std::max(0.0, m_RespawnAt - engine::Time::NowPrecise()));
}

void MineableObject::OnToolHit(const std::vector<ToolPurpose>& toolPurposes, float damage, float efficiency)
{
    if (m_Destroyed)
        return;
    if (std::find(toolPurposes.begin(), toolPurposes.end(), m_RequiredToolPurpose) == toolPurposes.end())
        return;
    // A player set beforehand is kept. This must come before the damage, since DestroyObject
    // passes HittingPlayer on to the falling trunk.
    if (!HittingPlayer)
        if (GameController* game = GameController::Instance())
            if (PlayerEventHandler* player = game->LocalPlayer())
                HittingPlayer = &player->GetGameObject();
    ReceiveDamage(damage);
    // Runs even if the damage has just destroyed the resource, so the last hit yields loot too.
    if (!m_Loot.empty())
        GiveLootToPlayer(efficiency);
}

void MineableObject::ReceiveDamage(float damage)
{
    // With resistance 0.5 a hit of 30 costs 15, so 100 health lasts six hits (10 left) and the
    // seventh destroys it.
    m_CurrentHealth -= (1.f - m_Resistance) * damage;
    // denorm_min is the smallest positive float, so this amounts to health at or below 0.
    if (m_CurrentHealth < std::numeric_limits<float>::denorm_min() && !m_Destroyed)
        DestroyObject();
}

void MineableObject::GiveLootToPlayer(float amountFactor)
{
    // A negative index means that nothing was chosen, and the hit then gives no loot.
    const int chosen = RandomChoiceFollowingDistribution(Weights(m_Loot));
    if (chosen < 0)
        return;
    int added = 0;
    // AddToInventory reports through `added` how many items went in; at 0 no line is shown. An
    // efficiency of 0.5 gives a factor of 1.
    m_Loot[static_cast<std::size_t>(chosen)].AddToInventory(added, 2.f * amountFactor);
    if (!m_ShowGatherMessage || added <= 0)
        return;
    const std::string line = GatherMessage(name, SettingsStore::IsTurkish(), m_LootNameColor, added);
    if (line.empty())
        return;
    if (MessageFeed* feed = MessageFeed::Instance())
        feed->PushMessage(line, m_MessageColor, MessageLineHeight);
}

std::string MineableObject::GatherMessage(std::string_view kind, bool turkish, const engine::Color& nameColor,
                                          int added)
{
    // The kind picks the row and the language picks the word; an unlisted kind falls through to
    // the empty string, which the caller takes as no message.
    for (const GatherFormat& format : kGatherFormats)
        if (format.kind == kind)
            return std::to_string(added) + " <color=" + nameColor.ToHexRGB() + ">" +
                   std::string(turkish ? format.turkish : format.english) + "</color>";
    return {};
}

void MineableObject::DestroyObject()
{
    if (m_Destroyed)
        return;
    // Set before anything is created or sent, so a listener that deals damage in response cannot
    // destroy it twice.
    m_Destroyed = true;
    engine::Scene& scene = GetScene();
    if (name == "Rock" || name == "Tree")
    {
        if (ExtraMenu* menu = ExtraMenu::Find(scene))
            menu->CountResource(name);
        else
            engine::Log::Warning("A " + name + " was destroyed, but the scene has no in-game menu on '" +
                                 ExtraMenu::ObjectName + "' to count it");
    }
    if (!m_DestroyedObject.empty())
    {
        const engine::Transform& t = GetTransform();
        // The offset turns with the resource, but the new object itself is created unrotated.
        const engine::Vector3 at = t.Position() + t.Rotation() * m_DestroyedObjectOffset;
        if (engine::GameObject* made =
                engine::ContentLoader::Instantiate(scene, m_DestroyedObject, at, engine::Math::Identity()))
        {
            // The trunk gets its player before the message goes out, so listeners see it already
            // set.
            if (name == "Tree")
                if (Fall* fall = made->GetComponent<Fall>())
                    fall->Player = HittingPlayer;
            DestroyedObjectCreated.Send(*made);
        }
    }
    StartRoutine(RespawnBaslat());
    Destroyed.Send();
}

bool MineableObject::Blocked() const
{
    // A mask of 0 skips the physics query, and triggers do not count as blocking.
    return layermask2 != 0 && engine::Physics::CheckSphere(GetTransform().Position(), BlockRadius, layermask2,
                                                           engine::QueryTriggerInteraction::Ignore);
}

// The local player's own colliders (its capsule) overlap the space the rock takes when it is shown. Their boxes are
// compared directly: a hundred rocks coming back in one frame ask no physics query for it.
bool MineableObject::PlayerInTheWay() const
{
    // The collider's bounds are preferred over the drawn mesh's; with neither, nobody can be in
    // the way.
    engine::Bounds space;
    if (engine::MeshCollider* collider = meshco.Get())
        space = collider->GetBounds();
    else if (engine::MeshRenderer* renderer = meshre.Get())
        space = renderer->WorldBounds();
    else
        return false;
    GameController* game = GameController::Instance();
    PlayerEventHandler* player = game ? game->LocalPlayer() : nullptr;
    if (!player)
        return false;
    // Disabled colliders and triggers are passed over. Since boxes are compared, a player close to
    // the rock can count as in the way without touching its surface.
    for (const engine::Collider* body : player->GetGameObject().GetComponents<engine::Collider>())
        if (body->Enabled() && !body->IsTrigger() && body->GetBounds().Intersects(space))
            return true;
    return false;
}

// Switches drawing and collision only; the object itself stays active while the rock is away.
void MineableObject::Show(bool shown)
{
    if (engine::MeshRenderer* renderer = meshre.Get())
        renderer->SetEnabled(shown);
    if (engine::MeshCollider* collider = meshco.Get())
        collider->SetEnabled(shown);
}

engine::Routine MineableObject::RespawnBaslat()
{
    engine::Engine& engine = GetScene().GetEngine();
    if (name == "Tree")
    {
        // The box is switched off explicitly, so the tree stops colliding whenever the engine
        // carries out the removal.
        if (engine::BoxCollider* box = boxco.Get())
            box->SetEnabled(false);
        engine.Destroy(&GetGameObject());
        co_return;
    }
    Show(false);
    m_RespawnAt = engine::Time::NowPrecise() + RespawnDelay;
    co_await engine::Wait(RespawnDelay);
    // Both checks are repeated each round, so something built there while the player lingers still
    // removes the rock for good.
    while (true)
    {
        if (Blocked())
        {
            engine.Destroy(&GetGameObject());
            co_return;
        }
        if (!PlayerInTheWay())
            break;
        // Moved along with the wait, so SecondsToRespawn counts down to the next check.
        m_RespawnAt = engine::Time::NowPrecise() + PlayerRecheckDelay;
        co_await engine::Wait(PlayerRecheckDelay);
    }
    // State is restored before the rock is shown, so it is never visible while still refusing
    // hits.
    m_CurrentHealth = m_StartHealth;
    m_Destroyed = false;
    m_RespawnAt = 0.0;
    Show(true);
}

} // namespace vh
