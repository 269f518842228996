/*
 * Ties a quit request to the click of the button on the same object; without a button nothing is
 * bound.
 */
#include "ui/scenes/QuitButton.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"

namespace vh
{

void QuitButton::Awake()
{
    auto* button = GetGameObject().GetComponent<engine::Button>();
    if (!button)
        return;
    // The listener holds a reference and not `this`, so a click after the component is gone does
    // nothing.
    engine::Ref<QuitButton> self(this);
    button->AddClickListener([self] {
        if (QuitButton* quit = self.Get())
            quit->GetScene().GetEngine().RequestQuit(0);
    });
}

} // namespace vh
