/*
 * Finds which colliders overlap a trigger after a physics step and turns the change since the step
 * before into enter, stay and exit events. FindTriggerPairs compares a fresh set of pairs with
 * m_Pairs, replaces that set and queues the events in m_Pending. AfterFixedStep later hands them
 * to the components on both sides. Handlers can end pairs while events are still going out, so
 * enters and stays are checked against m_Pairs again right before each call.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsState.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>

namespace vh::engine
{

using detail::Access;

namespace
{
// The colliders of two objects that overlap, from Bullet's narrow phase.
class OverlapPairs : public btCollisionWorld::ContactResultCallback
{
public:
    std::vector<std::pair<Collider*, Collider*>> found;

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override
    {
        // Bullet also reports points that are close but still apart; a positive distance is a gap,
        // while exact touching counts as overlap.
        if (point.getDistance() > 0.f)
            return 0.f;
        Collider* a = Access::Resolve(w0->getCollisionObject(), index0);
        Collider* b = Access::Resolve(w1->getCollisionObject(), index1);
        if (a && b && a != b)
        {
            // Lower id first, so ids 9 and 4 give the pair (4, 9) whichever object Bullet lists
            // first, and the key matches the one from the last step.
            if (a->Id() > b->Id())
                std::swap(a, b);
            // Two shapes can touch at several points; the pair is kept once.
            if (std::find(found.begin(), found.end(), std::make_pair(a, b)) == found.end())
                found.emplace_back(a, b);
        }
        return 0.f;
    }
};
} // namespace

void PhysicsWorld::FindTriggerPairs()
{
    std::unordered_map<PairKey, TriggerPair, PairKeyHash> now;
    btBroadphasePairArray& pairs = m_World->getPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i)
    {
        auto* a = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
        auto* b = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
        // The flags are joined, so either side may supply either one: a static trigger (1) and a
        // dynamic body (2 + 4) give 7 and pass, two static triggers give 1 and are skipped.
        const int flags = a->getUserIndex2() | b->getUserIndex2();
        // The filter let the pair in when it was made; flags may have changed since.
        if (!(flags & detail::kFlagTrigger) || !(flags & detail::kFlagMoving))
            continue;
        // Objects sharing a non-zero index 3 are not tested against each other; zero is exempt,
        // since it marks no common group.
        if (a->getUserIndex3() != 0 && a->getUserIndex3() == b->getUserIndex3())
            continue;
        OverlapPairs overlaps;
        // The broadphase only knows that the boxes overlap; this runs the exact shape test.
        m_World->contactPairTest(a, b, overlaps);
        for (auto [ca, cb] : overlaps.found)
        {
            // The flags describe whole objects, so the two colliders found are checked themselves.
            if (!ca->m_IsTrigger && !cb->m_IsTrigger)
                continue;
            if (Access::Ignores(*ca, *cb))
                continue;
            now.emplace(PairKey{ca->Id(), cb->Id()}, TriggerPair{Ref<Collider>(ca), Ref<Collider>(cb)});
        }
    }
    std::vector<TriggerEvent> events;
    // With old pairs (1,2) and (1,3) and new pairs (1,3) and (2,5), this gives an exit for (1,2),
    // then below a stay for (1,3) and an enter for (2,5).
    for (const auto& [key, pair] : m_Pairs)
        if (!now.count(key))
            events.push_back({TriggerEventKind::Exit, key, pair.a, pair.b});
    for (const auto& [key, pair] : now)
        events.push_back({m_Pairs.count(key) ? TriggerEventKind::Stay : TriggerEventKind::Enter, key, pair.a, pair.b});
    // Exits first, then by pair, so runs repeat exactly.
    std::sort(events.begin(), events.end(), [](const TriggerEvent& x, const TriggerEvent& y) {
        if ((x.kind == TriggerEventKind::Exit) != (y.kind == TriggerEventKind::Exit))
            return x.kind == TriggerEventKind::Exit;
        return x.key.a != y.key.a ? x.key.a < y.key.a : x.key.b < y.key.b;
    });
    // Appended, so events still waiting from an earlier step are kept and go out first.
    m_Pending.insert(m_Pending.end(), events.begin(), events.end());
    m_Pairs.swap(now);
}

void PhysicsWorld::AfterFixedStep(Engine&)
{
    std::vector<TriggerEvent> events;
    // Handlers may change m_Pending, so the loop runs over a list of its own.
    events.swap(m_Pending);
    for (const TriggerEvent& e : events)
    {
        Collider* a = e.a.Get();
        Collider* b = e.b.Get();
        if (!a || !b)
            continue;
        // An earlier handler may have ended the pair (its exit has been sent then).
        if (e.kind != TriggerEventKind::Exit && !m_Pairs.count(e.key))
            continue;
        Deliver(e.kind, *a, *b, &e.key);
    }
}

// Each collider is told about the other, a first. A null key switches off the check in SendTo that
// the pair still exists.
void PhysicsWorld::Deliver(TriggerEventKind kind, Collider& a, Collider& b, const PairKey* key)
{
    SendTo(kind, a, b, key);
    SendTo(kind, b, a, key);
}

// The event goes to the collider's own object and, when that is a different one, to the object of
// the body found through its parents, so no object is told twice.
void PhysicsWorld::SendTo(TriggerEventKind kind, Collider& self, Collider& other, const PairKey* key)
{
    GameObject* receivers[2] = {&self.GetGameObject(), nullptr};
    if (Rigidbody* body = self.GetGameObject().GetComponentInParent<Rigidbody>();
        body && &body->GetGameObject() != receivers[0])
        receivers[1] = &body->GetGameObject();
    Ref<Collider> keepOther(&other);
    for (GameObject* go : receivers)
    {
        if (!go || go->IsDestroying() || m_ShuttingDown || &go->GetScene() == m_UnloadingScene)
            continue;
        // A handler may add or remove components, so the loop walks references taken beforehand
        // and skips those that have become null.
        std::vector<Ref<Component>> components;
        components.reserve(go->Components().size());
        for (const auto& c : go->Components())
            components.emplace_back(c.get());
        for (const Ref<Component>& ref : components)
        {
            // A handler may have ended the pair: its exit went out then, so no more enters or stays.
            if (kind != TriggerEventKind::Exit && key && !m_Pairs.count(*key))
                return;
            Component* c = ref.Get();
            if (!c || !c->Enabled() || !keepOther)
                continue;
            switch (kind)
            {
            case TriggerEventKind::Enter:
                c->OnTriggerEnter(other);
                break;
            case TriggerEventKind::Stay:
                c->OnTriggerStay(other);
                break;
            case TriggerEventKind::Exit:
                c->OnTriggerExit(other);
                break;
            }
        }
    }
}

} // namespace vh::engine
