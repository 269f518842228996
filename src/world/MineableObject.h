#pragma once

#include "core/Message.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "world/LootItem.h"
#include "world/ToolPurpose.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vh::engine
{
class BoxCollider;
class GameObject;
class MeshCollider;
class MeshRenderer;
} // namespace vh::engine

namespace vh
{

// A tree or rock the player hits with a tool: every hit by a tool of the right purpose costs it health and
// yields loot straight into the inventory; when its health is used up it is destroyed. A destroyed tree is
// replaced by its falling trunk and gone for good; a destroyed rock hides and comes back 120 s later unless
// something of `layermask2` now stands in its place (and waits while the player stands in it). Nothing of a
// resource is saved: the next start has every tree and rock back.
class MineableObject : public engine::Component
{
public:
    // Sent when it is felled or broken, after its destroyed object was created.
    Message<> Destroyed;
    // Sent with the destroyed object (the trunk) just after it was created, before Destroyed.
    Message<engine::GameObject&> DestroyedObjectCreated;

    ToolPurpose m_RequiredToolPurpose = ToolPurpose::CutWood;
    // The share of each hit's damage that is ignored.
    float m_Resistance = 0.5f;
    // Template made where it stood when it is destroyed; empty: none.
    std::string m_DestroyedObject;
    // In the resource's own axes.
    engine::Vector3 m_DestroyedObjectOffset{0.f};
    std::vector<LootItem> m_Loot;
    bool m_ShowGatherMessage = true;
    engine::Color m_MessageColor{0.5f, 0.5f, 0.5f, 1.f};
    engine::Color m_LootNameColor{1.f, 0.922f, 0.016f, 1.f};
    float m_CurrentHealth = 100.f;
    // The health it had when it started; a returning rock gets it back.
    float m_StartHealth = 100.f;
    // The kind: "Tree" and "Rock" are counted when destroyed; "Tree", "Stone", "Sulfur Ore" and "Metal Ore"
    // show a gather line.
    std::string name = "Unnamed";
    // The visible mesh and its collider (every kind but trees) and the box collider (trees); found on the
    // object and its children when not configured.
    engine::Ref<engine::MeshRenderer> meshre;
    engine::Ref<engine::MeshCollider> meshco;
    engine::Ref<engine::BoxCollider> boxco;
    // Layers whose colliders take a resource's place (content: a list of layer names; only "Building").
    std::uint32_t layermask2 = 0;
    // The player who hits it: the fall of its trunk follows that player's facing. Unset: the local player.
    engine::Ref<engine::GameObject> HittingPlayer;

    static constexpr float RespawnDelay = 120.f;     // seconds of game time a destroyed rock stays away
    static constexpr float PlayerRecheckDelay = 1.f; // seconds between checks while the player is in the way
    static constexpr float BlockRadius = 1.f;        // metres around it that layermask2 must leave free
    static constexpr float MessageLineHeight = 16.f;
    // The only layer content may block resources with (see Configure).
    static constexpr const char* BlockingLayer = "Building";

    MineableObject() = default;
    // A copy takes the configured fields; it is alive, and finds its own mesh and colliders.
    MineableObject(const MineableObject& other);

    void Configure(const engine::Config& config) override;
    void Awake() override;
    void Start() override;

    float Health() const { return m_CurrentHealth; }
    // From the hit that destroyed it until it is back (rocks) or gone (trees).
    bool IsDestroyed() const { return m_Destroyed; }
    // Seconds of game time until a destroyed rock tries to come back; 0 when alive or when it never returns.
    float SecondsToRespawn() const;

    // A hit by a tool with these purposes: at the first purpose equal to the required one, damage, then loot
    // (with `efficiency` as the amount factor). Any other tool, or a hit while destroyed, does nothing.
    void OnToolHit(const std::vector<ToolPurpose>& toolPurposes, float damage, float efficiency);
    // Health falls by (1 − m_Resistance) × damage; at 0 or below the resource is destroyed.
    void ReceiveDamage(float damage);
    // One weighted choice of m_Loot, twice amountFactor of it added to the inventory, and the gather line.
    void GiveLootToPlayer(float amountFactor);
    // Counts it, makes the destroyed object, starts the respawn routine, sends Destroyed.
    void DestroyObject();

    // The gather line of a kind in a language ("12 <color=#FFEB04>Log</color>"), empty for kinds without one.
    static std::string GatherMessage(std::string_view kind, bool turkish, const engine::Color& nameColor, int added);
    // Why these layer names cannot be layermask2, or empty.
    static std::string BlockingLayersProblem(const std::vector<std::string>& layers);

private:
    engine::Routine RespawnBaslat();
    bool Blocked() const;
    bool PlayerInTheWay() const;
    void Show(bool shown);

    bool m_Destroyed = false;
    double m_RespawnAt = 0.0;
};

} // namespace vh
