/*
 * Takes a creature from its killing blow to the removal of its corpse. Awake listens to the hub
 * twice: Health reaching 0 runs Die, and the ChangeHealth event of the blow then runs Push. Die
 * shuts down the creature's behaviour, hands its body to physics, reports the death and starts the
 * routine that waits to remove the carcass. The flags m_Dead and m_Pushed let each of the two
 * happen once.
 */
#include "creatures/AIDeathHandler.h"

#include "core/AIEventHandler.h"
#include "core/HealthEventData.h"
#include "creatures/AIMovement.h"
#include "creatures/CreatureParts.h"
#include "creatures/Detection.h"
#include "creatures/GoalPlanner.h"
#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "items/inventory/InventoryController.h"
#include "ui/menus/ExtraMenu.h"
#include "world/AIGroup.h"
#include "world/LootContainerOpener.h"
#include "world/LootObject.h"

namespace vh
{

// The death flags, hub and listeners stay out of the copy, so a copy starts as not dead and
// registers for itself in Awake.
AIDeathHandler::AIDeathHandler(const AIDeathHandler& other)
    : engine::Component(other), name(other.name), Parasite(other.Parasite), m_CorpseTime(other.m_CorpseTime),
      m_Body(other.m_Body), m_DeathAudio(other.m_DeathAudio.m_Clips)
{
}

void AIDeathHandler::Configure(const engine::Config& c)
{
    c.ReadRequired("name", name);
    c.Read("Parasite", Parasite);
    c.Read("m_CorpseTime", m_CorpseTime);
    c.ReadRef("m_Body", m_Body);
    c.Read("m_DeathAudio", m_DeathAudio.m_Clips);
    // Written as a negation so that NaN fails too; a plain test for less than 0 would let it
    // through.
    if (!(m_CorpseTime >= 0.f))
        c.Fail("m_CorpseTime", "must be 0 or more");
}

void AIDeathHandler::Awake()
{
    m_Hub = GetGameObject().GetComponentInParent<AIEventHandler>();
    AIEventHandler* hub = m_Hub.Get();
    if (!hub)
    {
        engine::Log::Warning("AIDeathHandler on '" + GetGameObject().Path() + "' found no creature hub above it");
        return;
    }
    if (!m_Body)
        m_Body = GetGameObject().GetComponentInChildren<engine::Rigidbody>(true);
    // The health reaches 0 inside the approval of the blow, before the blow's listeners hear it: the push
    // comes after, from the blow.
    m_Hit = hub->ChangeHealth.AddListener([this](const HealthEventData& blow) {
        // A blow that does not kill finds m_Dead false, and later hits on the carcass find
        // m_Pushed true, so neither pushes.
        if (m_Dead && !m_Pushed)
            Push(blow);
    });
    m_HealthChanged = hub->Health.AddChangeListener([this](float health) {
        if (!m_Dead && health <= 0.f)
            Die();
    });
}

void AIDeathHandler::OnDestroy()
{
    if (AIEventHandler* hub = m_Hub.Get())
    {
        hub->ChangeHealth.RemoveListener(m_Hit);
        hub->Health.RemoveChangeListener(m_HealthChanged);
    }
}

void AIDeathHandler::Push(const HealthEventData& blow)
{
    // Set before the body is looked up, so a creature without a body uses up its push as well.
    m_Pushed = true;
    engine::Rigidbody* body = m_Body.Get();
    if (!body)
        return;
    // A blow with no direction throws the creature backwards. The length test also keeps normalize
    // away from a zero vector.
    const engine::Vector3 direction = glm::dot(blow.HitDirection, blow.HitDirection) > 1e-6f
                                          ? glm::normalize(blow.HitDirection)
                                          : -GetTransform().Forward();
    // Scaling by mass gives bodies of different weight the same change of speed: for a mass of 50
    // the impulse is 4 × 50 = 200, which is again 4 once divided by the mass.
    const float impulse = blow.HitImpulse > 0.f ? blow.HitImpulse : kKillPush * body->m_Mass;
    // A hit point of exactly zero counts as not given; the push then acts half a unit above the
    // body's position.
    const engine::Vector3 at = glm::dot(blow.HitPoint, blow.HitPoint) > 0.f
                                   ? blow.HitPoint
                                   : body->GetTransform().Position() + engine::Vector3(0.f, 0.5f, 0.f);
    body->AddForceAtPosition(direction * impulse, at, engine::ForceMode::Impulse);
}

void AIDeathHandler::Die()
{
    // Set first, so that a health change caused by a step below cannot start Die again.
    m_Dead = true;
    engine::GameObject& creature = GetGameObject();
    if (auto* planner = creature.GetComponent<GoalPlanner>())
    {
        planner->Halt();
        planner->SetEnabled(false);
    }
    if (auto* detection = creature.GetComponent<Detection>())
    {
        detection->Forget();
        detection->SetEnabled(false);
    }
    // The path is cleared while the agent is still enabled. The agent is then switched off so that
    // it does not steer a body that physics moves.
    if (auto* movement = creature.GetComponent<AIMovement>())
        movement->Stop();
    if (auto* agent = creature.GetComponent<engine::NavMeshAgent>())
        agent->SetEnabled(false);
    if (engine::Animator* animator = CreatureParts::FindAnimator(*this))
    {
        animator->SetBool("Run", false);
        animator->SetBool("Walk", false);
        animator->SetTrigger("Die");
    }
    // A kinematic body ignores forces, so it must be freed here, before the blow's listener calls
    // Push.
    if (engine::Rigidbody* body = m_Body.Get())
    {
        body->SetIsKinematic(false);
        body->SetUseGravity(true);
    }
    CreatureParts::Play(m_DeathAudio, *this);
    if (AIEventHandler* hub = m_Hub.Get())
        hub->Death.Send();
    if (ExtraMenu* menu = ExtraMenu::Find(GetScene()))
        menu->CountKill(name);
    // Only the direct parent is asked, so the group must sit on the object right above this one.
    if (Parasite)
        if (engine::Transform* parent = GetTransform().Parent())
            if (auto* group = parent->GetGameObject().GetComponent<AIGroup>())
                group->CheckGroup();
    StartRoutine(C_RemoveCorpse());
}

bool AIDeathHandler::LootShown() const
{
    const LootObject* loot = GetGameObject().GetComponentInChildren<LootObject>(true);
    const InventoryController* inventory = InventoryController::Instance();
    // The state test comes before the search through the scene's openers, which is then made only
    // while loot is open.
    if (!loot || !inventory || !inventory->State.Is(ET::InventoryState::Loot))
        return false;
    for (const LootContainerOpener* opener : GetScene().FindObjectsOfType<LootContainerOpener>(true))
        if (opener->m_CurLootObject.Get() == loot)
            return true;
    return false;
}

engine::Routine AIDeathHandler::C_RemoveCorpse()
{
    co_await engine::Wait(m_CorpseTime);
    // With 90 s the first look is at 90 s, then one each second: a panel closed at 95.4 s lets the
    // corpse go at about 96 s.
    while (LootShown())
        co_await engine::Wait(1.f);
    GetScene().GetEngine().Destroy(&GetGameObject());
}

} // namespace vh
