/*
 * Turns keys and the scroll wheel into calls on the Builder that sits on the same object. Update
 * samples the wheel and whether the pointer is over the interface, then hands both to Step, which
 * reads the keys itself. Within Step the order matters: creative-mode keys may change the mode
 * first, then the resulting mode decides what the validate key and the wheel do, and cancel comes
 * last.
 */
#include "building/DesktopBuilderBehaviour.h"

#include "building/CustomBuildingMenu.h"
#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"
#include "platform/buildkit/BuildManager.h"
#include "platform/buildkit/Builder.h"

namespace vh
{

void DesktopBuilderBehaviour::Configure(const engine::Config& c)
{
    c.Read("CreativeMode", CreativeMode);
    c.Read("PlacementModeKey", PlacementModeKey);
    c.Read("DestructionModeKey", DestructionModeKey);
    c.Read("EditionModeKey", EditionModeKey);
    c.Read("ValidateModeKey", ValidateModeKey);
    c.Read("CancelModeKey", CancelModeKey);
}

void DesktopBuilderBehaviour::Start()
{
    // Without a lockable pointer the component switches itself off, so Update no longer drives the
    // builder.
    const engine::InputSystem* input = engine::Input::System();
    if (!input || !input->PointerLockAvailable())
        SetEnabled(false);
}

void DesktopBuilderBehaviour::Update()
{
    const float scroll = engine::Input::GetAxisRaw("Scroll");
    const engine::EventSystem* events = engine::EventSystem::Current();
    // With no event system the pointer counts as being off the interface, so clicks still reach
    // the builder.
    Step(scroll, events && events->IsPointerOverGameObject());
}

void DesktopBuilderBehaviour::Step(float scroll, bool overInterface)
{
    const CustomBuildingMenu* menu = GetScene().FindObjectOfType<CustomBuildingMenu>(true);
    platform::Builder* builder = GetGameObject().GetComponent<platform::Builder>();
    if (!menu || !menu->BuildKontrol2 || !builder)
        return;
    using engine::Input;
    using platform::BuildMode;
    if (CreativeMode)
    {
        if (Input::GetKeyDown(PlacementModeKey))
            builder->ChangeMode(BuildMode::Placement);
        if (Input::GetKeyDown(DestructionModeKey))
            builder->ChangeMode(BuildMode::Destruction);
        if (Input::GetKeyDown(EditionModeKey))
            builder->ChangeMode(BuildMode::Edition);
        // Placement is excluded because there the wheel turns the preview instead.
        if (builder->Mode() != BuildMode::Placement && scroll != 0.f)
            if (const platform::BuildManager* manager = platform::BuildManager::Instance(GetScene());
                manager && !manager->m_Parts.empty())
            {
                const int count = int(manager->m_Parts.size());
                const int current = builder->SelectedIndex();
                // Wraps at both ends. With 5 parts, scrolling up from 4 gives 0 and scrolling down
                // from 0 gives 4; a negative index also goes to 4 on the way down. The check for
                // an empty list above keeps the modulo from dividing by zero.
                const int next = scroll > 0.f ? (current + 1) % count : (current <= 0 ? count - 1 : current - 1);
                builder->SelectPrefab(next);
            }
        if (Input::GetKeyDown(CancelModeKey))
            builder->ChangeMode(BuildMode::None);
    }
    // Read only now, so a mode key pressed this frame is taken into account.
    const BuildMode mode = builder->Mode();
    if ((mode == BuildMode::Edition || mode == BuildMode::Destruction) && !overInterface &&
        Input::GetKeyDown(ValidateModeKey))
    {
        if (mode == BuildMode::Edition)
            builder->EditPrefab();
        else
            builder->DestroyPrefab();
    }
    if (mode == BuildMode::Placement && !overInterface)
    {
        if (Input::GetKeyDown(ValidateModeKey))
            builder->PlacePrefab();
        // Only the wheel's sign counts: a step of 3 still passes 1.
        if (scroll > 0.f)
            builder->RotatePreview(1.f);
        else if (scroll < 0.f)
            builder->RotatePreview(-1.f);
    }
    if (Input::GetKeyDown(CancelModeKey))
        builder->ChangeMode(BuildMode::None);
}

} // namespace vh
