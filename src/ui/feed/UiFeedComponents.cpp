/*
 * Makes the message feed known to the component registry under the name "MessageDisplayer".
 */
#include "ui/feed/UiFeedComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "ui/feed/MessageDisplayer.h"

namespace vh
{
void RegisterUiFeedComponents()
{
    auto& r = engine::ComponentRegistry::Instance();
    r.Register<MessageDisplayer>("MessageDisplayer");
}
} // namespace vh
