#pragma once

namespace vh::engine
{

// Whether a query sees trigger colliders.
enum class QueryTriggerInteraction
{
    UseGlobal = 0, // PhysicsWorld::m_QueriesHitTriggers (false unless changed)
    Ignore = 1,
    Collide = 2,
};

} // namespace vh::engine
