#pragma once

#include "engine/core/Component.h"

namespace vh
{

// Asks the advertising service for the user's consent when its scene opens; the service shows its question
// only when it has no answer yet.
class GPDR : public engine::Component
{
public:
    void Start() override;
};

} // namespace vh
