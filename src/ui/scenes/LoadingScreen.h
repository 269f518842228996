#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

#include <string>

namespace vh
{

// The main menu's way into the game, bound to the play button: LoadGame sets the clock to normal speed,
// hides `KapatObject`, shows the loading view `LoadingObject` and asks the scene loader for the scene
// `level`. A `level` that names no scene is bad content.
class LoadingScreen : public engine::Component
{
public:
    // The scene to load.
    std::string level;
    engine::Ref<engine::GameObject> LoadingObject;
    // Hidden when loading starts ("kapat": close).
    engine::Ref<engine::GameObject> KapatObject;
    // Not read by the game.
    engine::Color loadToColor = engine::Color::White();
    // Not used.
    bool async = false;

    void Configure(const engine::Config& config) override;

    void LoadGame();
};

} // namespace vh
