#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

#include <string_view>

namespace vh
{

// The scene's message feed as the game below the UI reaches it. The UI's MessageDisplayer is the feed; the
// items, the save cycle and whatever else sits below the UI push their notices through this instead.
class MessageFeed : public engine::Component
{
public:
    // Shows one line; the rules are MessageDisplayer::PushMessage's. False when the line was dropped.
    virtual bool PushMessage(std::string_view message, const engine::Color& color, float lineHeight) = 0;

    // The current scene's feed, or nullptr.
    static MessageFeed* Instance();
};

} // namespace vh
