/*
 * Turns sight, running steps and gunshots into a list of targets for the creature's actions. Signs
 * go into m_Memory through Remember, each with an expiry time. CheckNow drops stale entries and
 * rebuilds m_Targets, the list that HasTarget, Targets and RandomTarget read. Update runs it at
 * intervals, and a gunshot brings the next check forward.
 */
#include "creatures/Detection.h"

#include "core/GameController.h"
#include "core/PlayerEventHandler.h"
#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

namespace vh
{

// Copies settings only. Memory, mask and listener start fresh and Awake fills in the last two; a
// shared listener handle would let one object's OnDestroy remove the other's listener.
Detection::Detection(const Detection& other)
    : engine::Component(other), m_SightRange(other.m_SightRange), m_SightAngle(other.m_SightAngle),
      m_NoticeDistance(other.m_NoticeDistance), m_EyeHeight(other.m_EyeHeight),
      m_GunshotHearingRange(other.m_GunshotHearingRange), m_RunningHearingRange(other.m_RunningHearingRange),
      m_CheckInterval(other.m_CheckInterval), m_MemoryTime(other.m_MemoryTime), m_SightBlockers(other.m_SightBlockers)
{
}

void Detection::Configure(const engine::Config& c)
{
    c.Read("m_SightRange", m_SightRange);
    c.Read("m_SightAngle", m_SightAngle);
    c.Read("m_NoticeDistance", m_NoticeDistance);
    c.Read("m_EyeHeight", m_EyeHeight);
    c.Read("m_GunshotHearingRange", m_GunshotHearingRange);
    c.Read("m_RunningHearingRange", m_RunningHearingRange);
    c.Read("m_CheckInterval", m_CheckInterval);
    c.Read("m_MemoryTime", m_MemoryTime);
    c.Read("m_SightBlockers", m_SightBlockers);
    // Refused here because Awake turns each index into a bit of the mask, and a negative index has
    // none.
    for (const std::string& layer : m_SightBlockers)
        if (engine::Layers::NameToLayer(layer) < 0)
            c.Fail("m_SightBlockers", "no layer named '" + layer + "'");
    // Written as a negation so that NaN is refused as well.
    if (!(m_CheckInterval > 0.f))
        c.Fail("m_CheckInterval", "must be more than 0");
}

void Detection::Awake()
{
    m_BlockMask = 0;
    for (const std::string& layer : m_SightBlockers)
        m_BlockMask |= engine::Layers::Bit(engine::Layers::NameToLayer(layer));
    if (GameController* controller = GameController::Instance())
    {
        // Kept so that OnDestroy can tell whether the controller still exists before it removes
        // the listener. Without a controller at this point, no gunshot listener is added.
        m_GunshotSource = controller;
        m_GunshotListener = controller->LastGunshot.AddChangeListener([this] { OnGunshot(); });
    }
}

void Detection::OnEnable()
{
    // Spread the checks of creatures switched on together over the interval.
    m_NextCheck = engine::Time::Now() + engine::Random::Range(0.f, m_CheckInterval);
}

void Detection::OnDestroy()
{
    if (auto* controller = static_cast<GameController*>(m_GunshotSource.Get()))
        controller->LastGunshot.RemoveChangeListener(m_GunshotListener);
}

void Detection::Update()
{
    const float now = engine::Time::Now();
    if (now < m_NextCheck)
        return;
    m_NextCheck = now + m_CheckInterval;
    CheckNow();
}

bool Detection::CanSee(const EntityEventHandler& target) const
{
    const engine::Transform& self = GetTransform();
    const engine::Vector3 eye = self.Position() + engine::Vector3(0.f, m_EyeHeight, 0.f);
    const engine::Vector3 aim = target.GetTransform().Position() + engine::Vector3(0.f, 1.f, 0.f);
    const engine::Vector3 toTarget = aim - eye;
    const float distance = glm::length(toTarget);
    if (distance > m_SightRange)
        return false;
    // Up to 0.5 away the target counts as seen without cone or ray. This also keeps the division
    // by distance and the shortened ray length below well above zero.
    if (distance > 0.5f)
    {
        engine::Vector3 flat(toTarget.x, 0.f, toTarget.z);
        const engine::Vector3 forward = self.Forward();
        // A target almost straight above or below has no horizontal direction to normalize, so the
        // cone is skipped for it.
        if (distance > m_NoticeDistance && glm::length(flat) > 1e-3f)
        {
            flat = glm::normalize(flat);
            const float cosine = glm::dot(flat, glm::normalize(engine::Vector3(forward.x, 0.f, forward.z)));
            // The angle is the whole cone, so half of it is compared: 140 gives 70 degrees, cosine
            // 0.342. A target 80 degrees off (0.174) is missed, one at 60 degrees (0.5) passes.
            if (cosine < std::cos(glm::radians(m_SightAngle * 0.5f)))
                return false;
        }
        // The ray stops 0.3 short, so a blocker right at the aim point does not hide the target.
        if (engine::Physics::Raycast(eye, toTarget / distance, distance - 0.3f, m_BlockMask))
            return false;
    }
    return true;
}

// Keeps one entry per target: a new sign at time 10 with 6 s of memory moves the expiry to 16
// instead of adding a duplicate.
void Detection::Remember(EntityEventHandler& target, float now)
{
    for (Memory& m : m_Memory)
        if (m.target.Get() == &target)
        {
            m.until = now + m_MemoryTime;
            return;
        }
    m_Memory.push_back({engine::Ref<EntityEventHandler>(&target), now + m_MemoryTime});
}

void Detection::CheckNow()
{
    const float now = engine::Time::Now();
    GameController* controller = GameController::Instance();
    PlayerEventHandler* player = controller ? controller->LocalPlayer() : nullptr;
    if (player && player->Health.Get() > 0.f && player->GetGameObject().ActiveInHierarchy())
    {
        const float distance = glm::length(player->GetTransform().Position() - GetTransform().Position());
        // Hearing a runner needs neither a clear line nor the right facing, only the distance.
        if (CanSee(*player) || (player->Run.Active() && distance <= m_RunningHearingRange))
            Remember(*player, now);
    }
    std::erase_if(m_Memory, [&](const Memory& m) {
        const EntityEventHandler* t = m.target.Get();
        return !t || m.until < now || t->Health.Get() <= 0.f;
    });
    // Rebuilt after the clean-up, so expired, destroyed and dead targets leave the list together.
    m_Targets.clear();
    for (const Memory& m : m_Memory)
        m_Targets.push_back(m.target);
}

void Detection::OnGunshot()
{
    // The listener stays registered while the component is switched off, so the test is made here.
    if (!IsActiveAndEnabled())
        return;
    auto* controller = static_cast<GameController*>(m_GunshotSource.Get());
    if (!controller)
        return;
    const Gunshot& shot = controller->LastGunshot.Get();
    EntityEventHandler* shooter = shot.Shooter.Get();
    if (!shooter || shooter->Health.Get() <= 0.f ||
        glm::length(shot.Position - GetTransform().Position()) > m_GunshotHearingRange)
        return;
    Remember(*shooter, engine::Time::Now());
    m_NextCheck = 0.f; // take it in at the next frame
}

EntityEventHandler* Detection::RandomTarget() const
{
    if (m_Targets.empty())
        return nullptr;
    // Relies on the upper bound being exclusive: three targets give 0 to 2. The result can still
    // be nullptr if that target has gone since the last check.
    return m_Targets[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(m_Targets.size())))].Get();
}

void Detection::Forget()
{
    // Both lists must go: with the memory left, the next check would bring the targets back.
    m_Memory.clear();
    m_Targets.clear();
}

} // namespace vh
