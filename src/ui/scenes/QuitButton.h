#pragma once

#include "engine/core/Component.h"

namespace vh
{

// STAND-IN until the main-menu controller (Menu.Exit) is bound to the menu's quit button: quits the game
// when the Button on the same object is clicked.
class QuitButton : public engine::Component
{
public:
    void Awake() override;
};

} // namespace vh
