#pragma once

#include "engine/core/Component.h"

namespace vh
{

// Marks an object meant for the iOS build only: this build is the Android one, so when it starts it logs
// "Android" and switches its object off.
class OnlyIOS : public engine::Component
{
public:
    void Start() override;
};

} // namespace vh
