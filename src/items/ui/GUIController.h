#pragma once

#include "core/Message.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>
#include <string_view>
#include <vector>

namespace vh::engine
{
class Canvas;
}

namespace vh
{

class ItemContainer;

// The user interface's singleton: the interface canvas, every item container under it, and the sounds of
// the inventory opening and closing. The inventory controller reports every change of its state here.
class GUIController : public engine::Component
{
public:
    // None: the canvas this object sits on (or the first one below it).
    engine::Ref<engine::Canvas> m_Canvas;
    // Clip names of content/audio.json, played at volume 0.6.
    std::string m_InventoryOpenClip = "inventory_open";
    std::string m_InventoryCloseClip = "inventory_close";

    static constexpr float kInventorySoundVolume = 0.6f;

    void Configure(const engine::Config& config) override;
    void Awake() override;

    // The current scene's instance, or null.
    static GUIController* Instance();

    engine::Canvas* Canvas() const { return m_Canvas.Get(); }
    std::vector<ItemContainer*> Containers() const;
    // Lists the containers under the canvas again (after layouts were added).
    void RefreshContainers();
    // A container that woke up after the controller: listed when it sits under the interface canvas.
    void AddContainer(ItemContainer& container);
    // Sent when a container joins the list after the controller woke (a layout built while the game runs).
    Message<ItemContainer&> ContainerAdded;
    // The first container of that name; logs "No container with the name {name} found!" when none.
    ItemContainer* GetContainer(std::string_view name) const;

    // Called on every change of the inventory state: plays the close clip when it became closed, the open
    // clip otherwise.
    void OnChanged_InventoryState(bool isClosed);
    // Until the inventory reports otherwise, it is closed (its starting state).
    bool IsInventoryClosed() const { return m_InventoryClosed; }

private:
    std::vector<engine::Ref<ItemContainer>> m_Containers;
    bool m_InventoryClosed = true;
};

} // namespace vh
