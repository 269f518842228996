/*
 * Casts one ray per frame from the camera and publishes the hit as the player's RaycastData, from
 * which the InteractOnce attempt takes its target. Cast also calls the interactable's raycast
 * callbacks and sets IsCloseToAnObject. InteractWith sends a given object through the same attempt
 * by swapping RaycastData for the length of one call. All of it depends on the player hooked in
 * Start; without one nothing is cast.
 */
#include "player/RaycastManager.h"

#include "core/GameController.h"
#include "core/InteractableObject.h"
#include "core/PlayerEventHandler.h"
#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "player/LayerMaskField.h"

#include <memory>

namespace vh
{

// The player's layer is left out because the ray starts at the eye and could otherwise hit the
// player's own body. This is only the default; Configure may replace it.
RaycastManager::RaycastManager()
    : m_LayerMask(engine::Physics::kAllLayers & ~engine::Layers::Bit(engine::Layers::kIgnoreRaycast) &
                  ~engine::Layers::Bit(engine::Layers::NameToLayer("Player")))
{
}

void RaycastManager::Configure(const engine::Config& c)
{
    c.ReadRef("m_WorldCamera", m_WorldCamera);
    c.Read("m_RayLength", m_RayLength);
    c.Read("m_TooCloseThreeshold", m_TooCloseThreeshold);
    ReadLayerMask(c, "m_LayerMask", m_LayerMask);
}

void RaycastManager::Start()
{
    PlayerEventHandler* player = Player();
    if (!player)
    {
        engine::Log::Warning("RaycastManager on '" + GetGameObject().Path() + "' found no player");
        return;
    }
    m_Hooked = player;
    player->InteractOnce.SetTryer([this] { return Try_InteractOnce(); });
    m_SleepStarted = player->Sleep.AddStartListener([this] {
        if (PlayerEventHandler* p = m_Hooked.Get())
            p->RaycastData.Set(nullptr);
    });
}

void RaycastManager::OnDestroy()
{
    if (PlayerEventHandler* player = m_Hooked.Get())
    {
        // An empty tryer replaces the one that captures this object.
        player->InteractOnce.SetTryer({});
        player->Sleep.RemoveStartListener(m_SleepStarted);
    }
}

// Tries the configured camera, then the game's, then the tagged one. Nothing is cached, so a
// camera that appears or changes later is picked up by the next call.
engine::GameObject* RaycastManager::WorldCamera() const
{
    if (engine::GameObject* camera = m_WorldCamera.Get())
        return camera;
    if (GameController* game = GameController::Instance())
        if (engine::GameObject* camera = game->WorldCamera())
            return camera;
    return GetScene().FindWithTag("MainCamera");
}

// The first enabled one wins; disabled ones are passed over, and an object with none but those
// counts as not interactable.
InteractableObject* RaycastManager::InteractableOf(engine::GameObject& object)
{
    for (InteractableObject* interactable : object.GetComponents<InteractableObject>())
        if (interactable->Enabled())
            return interactable;
    return nullptr;
}

RaycastDataPtr RaycastManager::MakeData(const engine::RaycastHit& hit)
{
    // A new object for each hit, so data handed out earlier is not altered and Cast can compare
    // the previous target with the new one.
    auto data = std::make_shared<RaycastData>();
    engine::GameObject& object = hit.collider->GetGameObject();
    data->GameObject = &object;
    data->InteractableObject = InteractableOf(object);
    // Records how things stood at the hit. Cast and Try_InteractOnce still fetch the reference and
    // check it before use.
    data->ObjectIsInteractable = static_cast<bool>(data->InteractableObject);
    data->HitInfo.point = hit.point;
    data->HitInfo.normal = hit.normal;
    data->HitInfo.distance = hit.distance;
    data->HitInfo.collider = hit.collider;
    return data;
}

void RaycastManager::Update()
{
    if (PlayerEventHandler* player = m_Hooked.Get())
        Cast(*player);
}

void RaycastManager::Cast(PlayerEventHandler& player)
{
    const engine::GameObject* camera = WorldCamera();
    // Without a camera the last RaycastData and closeness stay as they were.
    if (!camera)
        return;
    const engine::Transform& view = camera->GetTransform();
    // From the eye itself rather than the near plane, so the reach is measured from where the player stands.
    const RaycastDataPtr previous = player.RaycastData.Get();
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(view.Position(), view.Forward(), hit, m_RayLength, m_LayerMask,
                                 engine::QueryTriggerInteraction::Ignore))
    {
        const RaycastDataPtr data = MakeData(hit);
        // Published before the callbacks, so an interactable that reads the player's data finds
        // itself there.
        player.RaycastData.Set(data);
        if (InteractableObject* interactable = data->InteractableObject.Get())
        {
            if (previous && previous->InteractableObject != data->InteractableObject)
                interactable->OnRaycastStart(player);
            else
                interactable->OnRaycastUpdate(player);
        }
    }
    else
    {
        // The object is told before the data is cleared, so it can still read the hit that named
        // it.
        if (previous && previous->ObjectIsInteractable)
            if (InteractableObject* interactable = previous->InteractableObject.Get())
                interactable->OnRaycastEnd(player);
        player.RaycastData.Set(nullptr);
    }
    const RaycastDataPtr now = player.RaycastData.Get();
    // A miss has just set the data to null, which counts as not close. The limit itself is not
    // close either, as the comparison is strict.
    player.IsCloseToAnObject.Set(now && now->HitInfo.distance < m_TooCloseThreeshold);
}

bool RaycastManager::Try_InteractOnce()
{
    PlayerEventHandler* player = m_Hooked.Get();
    // The attempt reports success even when there is nothing to interact with, so its result does
    // not tell whether OnInteract ran.
    if (!player)
        return true;
    const RaycastDataPtr data = player->RaycastData.Get();
    if (data && data->ObjectIsInteractable)
        if (InteractableObject* interactable = data->InteractableObject.Get())
            interactable->OnInteract(*player);
    return true;
}

bool RaycastManager::InteractWith(engine::GameObject& target)
{
    PlayerEventHandler* player = m_Hooked.Get();
    InteractableObject* interactable = InteractableOf(target);
    if (!player || !interactable)
        return false;
    // No ray was cast, so the hit is made up: the point is the target's own position and the
    // normal looks back at the camera. With the camera at the origin and the target at (3, 0, 4),
    // the distance is 5 and the normal (-0.6, 0, -0.8).
    auto data = std::make_shared<RaycastData>();
    data->GameObject = &target;
    data->InteractableObject = interactable;
    data->ObjectIsInteractable = true;
    data->HitInfo.point = target.GetTransform().Position();
    // Without a camera the distance and the normal keep their initial values.
    if (const engine::GameObject* camera = WorldCamera())
    {
        const engine::Vector3 from = camera->GetTransform().Position();
        data->HitInfo.distance = glm::length(data->HitInfo.point - from);
        data->HitInfo.normal = engine::Math::Normalized(from - data->HitInfo.point);
    }
    data->HitInfo.collider = target.GetComponent<engine::Collider>();
    // Try_InteractOnce takes its target from RaycastData, so the made-up hit has to be in place
    // during the attempt. The old data is put back afterwards, so the next Cast compares with what
    // the ray last saw.
    const RaycastDataPtr previous = player->RaycastData.Get();
    player->RaycastData.Set(data);
    player->InteractOnce.Try();
    player->RaycastData.Set(previous);
    return true;
}

} // namespace vh
