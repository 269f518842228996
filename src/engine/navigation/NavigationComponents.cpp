/*
 * Enters the navigation surface and agent types in the component registry, each under the name
 * that content uses for it.
 */
#include "engine/navigation/NavigationComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"

namespace vh::engine
{
void RegisterNavigationComponents()
{
    auto& r = ComponentRegistry::Instance();
    r.Register<NavMeshSurface>("NavMeshSurface");
    r.Register<NavMeshAgent>("NavMeshAgent");
}
} // namespace vh::engine
