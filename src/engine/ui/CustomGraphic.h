#pragma once

#include "engine/ui/Graphic.h"

#include <vector>

namespace vh::engine
{

struct UiDrawCommand;

// A graphic that lists its own draw commands (a map with its markers) instead of being one image or text.
// It is asked only while its rectangle has a size, so a graphic scaled to 0 costs nothing.
class CustomGraphic : public Graphic
{
public:
    // `base` carries the laid-out rectangle, clip, colour (with the canvas groups' alpha), source and sort
    // order; append commands made from it.
    virtual void AddDrawCommands(const UiDrawCommand& base, std::vector<UiDrawCommand>& out) const = 0;
};

} // namespace vh::engine
