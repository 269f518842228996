/*
 * Keeps the list of item containers below one canvas, finds them by name and plays a sound when
 * the inventory changes state. Awake settles the canvas first and then scans below it; containers
 * that turn up later come in through AddContainer, which announces them. References that have gone
 * null are skipped when the list is read.
 */
#include "items/ui/GUIController.h"

#include "engine/audio/Audio.h"
#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "items/ui/ItemContainer.h"

namespace vh
{

void GUIController::Configure(const engine::Config& c)
{
    c.ReadRef("m_Canvas", m_Canvas);
    c.Read("m_InventoryOpenClip", m_InventoryOpenClip);
    c.Read("m_InventoryCloseClip", m_InventoryCloseClip);
}

void GUIController::Awake()
{
    if (!m_Canvas)
        m_Canvas = GetGameObject().GetComponentInParent<engine::Canvas>();
    if (!m_Canvas)
        m_Canvas = GetGameObject().GetComponentInChildren<engine::Canvas>(true);
    RefreshContainers();
}

GUIController* GUIController::Instance()
{
    engine::Engine* engine = engine::Engine::CurrentOrNull();
    return engine ? engine->ActiveScene().Singleton<GUIController>() : nullptr;
}

void GUIController::RefreshContainers()
{
    const engine::GameObject& root = m_Canvas ? m_Canvas->GetGameObject() : GetGameObject();
    // Rebuilt silently: ContainerAdded is not sent for what this scan finds.
    m_Containers.clear();
    for (ItemContainer* container : root.GetComponentsInChildren<ItemContainer>(true))
        m_Containers.emplace_back(container);
}

void GUIController::AddContainer(ItemContainer& container)
{
    // A container the scan already found is neither listed twice nor announced.
    for (const engine::Ref<ItemContainer>& c : m_Containers)
        if (c.Get() == &container)
            return;
    // The same root as in RefreshContainers, including the fallback to this object, so both agree
    // on which containers belong.
    const engine::GameObject& root = m_Canvas ? m_Canvas->GetGameObject() : GetGameObject();
    if (!container.GetTransform().IsChildOf(root.GetTransform()))
        return;
    m_Containers.emplace_back(&container);
    ContainerAdded.Send(container);
}

std::vector<ItemContainer*> GUIController::Containers() const
{
    // A fresh copy, so m_Containers may change while a caller walks the result.
    std::vector<ItemContainer*> out;
    for (const engine::Ref<ItemContainer>& c : m_Containers)
        if (c)
            out.push_back(c.Get());
    return out;
}

ItemContainer* GUIController::GetContainer(std::string_view name) const
{
    for (ItemContainer* container : Containers())
        if (container->ContainerName() == name)
            return container;
    engine::Log::Warning("No container with the name " + std::string(name) + " found!");
    return nullptr;
}

void GUIController::OnChanged_InventoryState(bool isClosed)
{
    // Stored before the clip is chosen, so an empty clip name only silences the sound.
    m_InventoryClosed = isClosed;
    const std::string& clip = isClosed ? m_InventoryCloseClip : m_InventoryOpenClip;
    if (!clip.empty())
        engine::Audio::PlayOneShot2D(clip, kInventorySoundVolume);
}

} // namespace vh
