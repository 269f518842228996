/*
 * Registers the component type first, then the operations published under the same type name.
 */
#include "ui/feedback/UiFeedbackComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "ui/feedback/SocialMedya.h"

namespace vh
{
void RegisterUiFeedbackComponents()
{
    engine::ComponentRegistry::Instance().Register<SocialMedya>(SocialMedya::TypeName);
    SocialMedya::Publish();
}
} // namespace vh
