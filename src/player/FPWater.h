#pragma once

#include "engine/core/Object.h"
#include "player/PlayerComponent.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vh::engine
{
class AudioSource;
class GameObject;
class Transform;
} // namespace vh::engine

namespace vh
{

class SavableItem;

// The first-person refillable bottle (active while the player holds one): looking at drinkable water within
// reach shows the refill prompt, whose button calls Refill; water that is not drinkable shows the other
// prompt. The ray goes from the centre of the screen and hits triggers, since a body of water is one.
class FPWater : public PlayerComponent
{
public:
    static constexpr float kReach = 5.f;
    static constexpr float kFullAmount = 0.5f; // litres
    static constexpr float kMessageLineHeight = 16.f;

    // Unset: the game controller's world camera.
    engine::Ref<engine::Transform> m_WorldCamera;
    std::uint32_t m_LayerMask = 0;
    // The first-person manager whose equipped object carries the bottle; unset: the item in the player's
    // hands.
    engine::Ref<engine::GameObject> m_FPManager;
    engine::Ref<engine::AudioSource> m_AudioSource;
    std::vector<std::string> m_AttackAudio{"refill"};
    std::shared_ptr<SavableItem> m_EquippedObject;
    bool m_canUse = false;
    engine::Ref<engine::GameObject> m_RefillMessage;
    engine::Ref<engine::GameObject> m_NotMessage;

    void Configure(const engine::Config& config) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Fills the bottle to 0.5 and says so ("refilledl", or "already full"), when it can be refilled.
    void Refill();

private:
    engine::Transform* Camera() const;
    void ShowPrompt(const engine::Ref<engine::GameObject>& prompt, bool shown) const;
};

} // namespace vh
