#pragma once

#include "engine/core/Component.h"

namespace vh
{

// The start scene's one component: when it starts it asks the scene loader for "Main Menu".
class Load : public engine::Component
{
public:
    void Start() override;

    // Quits the game.
    void CloseGame();
};

} // namespace vh
