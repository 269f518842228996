#pragma once

#include "core/ListenerHandle.h"
#include "core/RaycastData.h"
#include "engine/core/Object.h"
#include "player/PlayerComponent.h"

#include <cstdint>

namespace vh::engine
{
struct RaycastHit;
}

namespace vh
{

class InteractableObject;

// The interaction ray: every frame a ray from the world camera along the centre of the view finds what the
// player looks at, publishes it on the player's RaycastData, tells interactable objects when the player
// starts, keeps or stops looking at them, and carries out the player's InteractOnce on the object hit.
class RaycastManager : public PlayerComponent
{
public:
    // The camera the ray starts from; unset: the game controller's world camera, else the main camera.
    engine::Ref<engine::GameObject> m_WorldCamera;
    float m_RayLength = 1.5f;
    float m_TooCloseThreeshold = 1.f;
    // Layers the ray can hit; content names them. Unset: every layer but "Player" and "Ignore Raycast".
    std::uint32_t m_LayerMask;

    RaycastManager();

    void Configure(const engine::Config& config) override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

    // The approver of InteractOnce: uses the object hit, if it is interactable; always approves.
    bool Try_InteractOnce();

    // A use of `target` as if the ray hit it (the console's `use`): the player's InteractOnce runs with it as
    // the published hit, which is put back afterwards. False when it has no enabled interactable component.
    bool InteractWith(engine::GameObject& target);

    engine::GameObject* WorldCamera() const;
    // What a hit of this collider publishes.
    static RaycastDataPtr MakeData(const engine::RaycastHit& hit);
    // The enabled interactable component of the object, or nullptr.
    static InteractableObject* InteractableOf(engine::GameObject& object);

private:
    void Cast(PlayerEventHandler& player);

    engine::Ref<PlayerEventHandler> m_Hooked;
    ListenerHandle m_SleepStarted;
};

} // namespace vh
