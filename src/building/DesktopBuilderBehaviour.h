#pragma once

#include "engine/core/Component.h"
#include "engine/input/KeyCode.h"

namespace vh
{

// The desktop's builder input: mode keys, the scroll wheel stepping templates or turning the ghost, and the
// mouse buttons validating and cancelling. E, R and T are also Interact and Reload, so all of it acts only
// while the build menu holds a building item (BuildKontrol2). Runs where the pointer can be locked.
class DesktopBuilderBehaviour : public engine::Component
{
public:
    bool CreativeMode = true;
    engine::KeyCode PlacementModeKey = engine::KeyCode::E;
    engine::KeyCode DestructionModeKey = engine::KeyCode::R;
    engine::KeyCode EditionModeKey = engine::KeyCode::T;
    engine::KeyCode ValidateModeKey = engine::KeyCode::Mouse0;
    engine::KeyCode CancelModeKey = engine::KeyCode::Mouse1;

    void Configure(const engine::Config& config) override;
    void Start() override;
    void Update() override;
    // The frame's work, for the desktop run and tests: `scroll` is the wheel's step this frame.
    void Step(float scroll, bool overInterface);
};

} // namespace vh
