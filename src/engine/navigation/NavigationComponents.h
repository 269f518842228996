#pragma once

namespace vh::engine
{
// NavMeshSurface and NavMeshAgent, by their own names.
void RegisterNavigationComponents();
} // namespace vh::engine
