#pragma once

#include "engine/core/Component.h"

namespace vh
{

// The touch screen's builder input: it only picks the kit's first template once the builder has started.
// Runs where the pointer cannot be locked (phones, and headless runs); the desktop behaviour elsewhere.
class AndroidBuilderBehaviour : public engine::Component
{
public:
    void Start() override;
};

} // namespace vh
