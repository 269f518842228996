#pragma once

#include "core/Message.h"
#include "core/MessageFeed.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace vh
{

// The on-screen message feed: one line of text per notice, each fading out on its own a few seconds after it
// appeared. Lines are copies of the template under the template's parent (a vertical list), newest last; each
// carries a Text (the message), a CanvasGroup (its opacity) and a RectTransform (its height in the list).
// The scene's one feed is reached with Instance().
class MessageDisplayer : public MessageFeed
{
public:
    engine::Ref<engine::GameObject> m_MessageTemplate;         // hidden at start
    engine::Color m_BaseMessageColor{1.f, 0.92f, 0.016f, 1.f}; // for callers passing (0, 0, 0, 0)
    float m_FadeDelay = 3.f;                                   // seconds a line stays fully visible
    float m_FadeSpeed = 0.3f;                                  // opacity lost per second afterwards

    static constexpr float StartDelay = 2.f; // seconds after the start during which messages are dropped

    // True from StartDelay seconds of game time after the feed started.
    bool Started = false;

    // Sent for every line shown, with its text as written and the colour it was shown in.
    Message<const std::string&, const engine::Color&> LineShown;

    MessageDisplayer() = default;
    // A copy takes the configured fields and starts with no lines, closed for its first two seconds.
    MessageDisplayer(const MessageDisplayer& other);

    void Configure(const engine::Config& config) override;
    void Start() override;

    // The current scene's feed, or nullptr.
    static MessageDisplayer* Instance();

    // Shows `message` (rich text) in `color`'s red, green and blue, at `color`'s alpha as the line's opacity, with
    // a list height of `lineHeight`. The fully transparent black (0, 0, 0, 0) stands for m_BaseMessageColor.
    // Dropped (false) before Started, or when the template cannot make a line (logged).
    bool PushMessage(std::string_view message, const engine::Color& color, float lineHeight) override;

    // The lines on screen, oldest first, rich text as written.
    std::vector<std::string> Lines() const;
    // Their objects, oldest first.
    std::vector<engine::GameObject*> LineObjects() const;

private:
    engine::Routine C_Start();
    engine::Routine C_FadeLine(engine::Ref<engine::GameObject> line);
    void Forget(const engine::GameObject* line);

    std::vector<engine::Ref<engine::GameObject>> m_Lines;
    bool m_TemplateWarned = false;
};

} // namespace vh
