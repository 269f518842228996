/*
 * Using a workbench asks the inventory controller to show the workbench window, which works only
 * from the closed state. The request goes to the tryer registered on OpenWorkbench, or straight to
 * the inventory state when there is none.
 */
#include "crafting/Workbench.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "items/inventory/InventoryController.h"

namespace vh
{

void Workbench::OnInteract(PlayerEventHandler& player)
{
    (void)player;
    Open();
}

bool Workbench::Open()
{
    InventoryController* inventory = InventoryController::Instance();
    if (!inventory)
    {
        engine::Log::Warning(GetGameObject().Path() + ": there is no inventory controller to open the workbench");
        return false;
    }
    if (!inventory->IsClosed())
        return false;
    if (engine::GameObject* window = GetScene().Find(InventoryWindowPath, true))
        window->SetActive(false);
    // The tryer changes the inventory state itself, so only one of the two ways may run.
    if (inventory->OpenWorkbench.HasTryer())
        return inventory->OpenWorkbench.Try(this);
    return inventory->SetState.Try(ET::InventoryState::Workbench);
}

} // namespace vh
