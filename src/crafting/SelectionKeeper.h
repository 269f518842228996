#pragma once

#include "engine/core/Component.h"

namespace vh::engine
{
class GameObject;
}

namespace vh
{

// Marks a part of the interface (the recipe panel with its amount and craft buttons) that keeps the selected
// recipe selected when it is pressed, so that working the panel does not close it.
class SelectionKeeper : public engine::Component
{
public:
    // `object` lies under a keeper.
    static bool Keeps(const engine::GameObject* object);
    // Some pointer of the event system is over a keeper now.
    static bool IsPointerOverKeeper();
};

} // namespace vh
