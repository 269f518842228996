#pragma once

#include "core/ListenerHandle.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace vh::engine
{
class GameObject;
}

namespace vh
{

class PlayerEventHandler;

// STAND-IN until the build menu's quick eat/drink button lands (it takes this over): shows the HUD button
// that eats or drinks what the player holds while the held item has "Can Consume" and not "Refill", and
// again when the "Eat" button is pressed; the "Quick Use" button consumes the held item directly.
class QuickEatButton : public engine::Component
{
public:
    static constexpr const char* EatButton = "Eat";
    static constexpr const char* QuickUseButton = "Quick Use";

    engine::Ref<engine::GameObject> m_Button;

    QuickEatButton() = default;
    QuickEatButton(const QuickEatButton&) = delete;

    void Configure(const engine::Config& config) override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Shown exactly while the held item can be eaten or drunk and is not a refillable container.
    void Refresh();

private:
    engine::Ref<PlayerEventHandler> m_Player;
    ListenerHandle m_Equipped;
};

} // namespace vh
