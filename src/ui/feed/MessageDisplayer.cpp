/*
 * Shows short notices as copies of a hidden template line, each with its own fade. PushMessage
 * refuses everything until C_Start has set Started; then it copies the template, fills in text,
 * colour and height, records the line in m_Lines and starts C_FadeLine for it. That routine waits,
 * lowers the opacity frame by frame and destroys the line at the end. References in m_Lines can go
 * empty when a line is destroyed elsewhere, so the code that reads or prunes the list passes over
 * or drops empty ones.
 */
#include "ui/feed/MessageDisplayer.h"

#include "engine/core/Config.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <limits>

namespace vh
{

// Started, m_Lines, LineShown and m_TemplateWarned are not copied; with m_Lines copied, the new
// feed would report lines it never showed.
MessageDisplayer::MessageDisplayer(const MessageDisplayer& other)
    : MessageFeed(other), m_MessageTemplate(other.m_MessageTemplate), m_BaseMessageColor(other.m_BaseMessageColor),
      m_FadeDelay(other.m_FadeDelay), m_FadeSpeed(other.m_FadeSpeed)
{
}

void MessageDisplayer::Configure(const engine::Config& config)
{
    config.ReadRef("m_MessageTemplate", m_MessageTemplate);
    config.Read("m_BaseMessageColor", m_BaseMessageColor);
    config.Read("m_FadeDelay", m_FadeDelay);
    config.Read("m_FadeSpeed", m_FadeSpeed);
}

void MessageDisplayer::Start()
{
    if (engine::GameObject* line = m_MessageTemplate.Get())
        line->SetActive(false);
    else
        engine::Log::Error("MessageDisplayer: no message template is set; messages will not be shown");
    StartRoutine(C_Start());
}

MessageDisplayer* MessageDisplayer::Instance()
{
    engine::Engine* engine = engine::Engine::CurrentOrNull();
    return engine ? engine->ActiveScene().Singleton<MessageDisplayer>() : nullptr;
}

engine::Routine MessageDisplayer::C_Start()
{
    co_await engine::Wait(StartDelay);
    Started = true;
}

bool MessageDisplayer::PushMessage(std::string_view message, const engine::Color& color, float lineHeight)
{
    if (!Started)
        return false;
    engine::GameObject* original = m_MessageTemplate.Get();
    engine::Text* originalText = original ? original->GetComponentInChildren<engine::Text>(true) : nullptr;
    if (!originalText)
    {
        // Logged once per feed, as each later notice would repeat the same error; the call still
        // returns false every time.
        if (!m_TemplateWarned)
            engine::Log::Error("MessageDisplayer: the message template is missing or has no Text; \"" +
                               std::string(message) + "\" is not shown");
        m_TemplateWarned = true;
        return false;
    }
    const engine::Color shown = color == engine::Color::Clear() ? m_BaseMessageColor : color;

    engine::Transform* list = original->GetTransform().Parent();
    engine::GameObject* line = engine::ContentLoader::Instantiate(*original, original->GetTransform().Position(),
                                                                  original->GetTransform().Rotation(), list);
    if (!line)
        return false;
    // The template was hidden in Start, so its copy is switched on here.
    line->SetActive(true);
    line->GetTransform().SetAsLastSibling();

    engine::Text* text = line->GetComponentInChildren<engine::Text>(true);
    if (!text)
    {
        // A copy only carries registered component types; without the UI types the line has no text.
        engine::Log::Error("MessageDisplayer: the copied message line has no Text; \"" + std::string(message) +
                           "\" is not shown");
        GetScene().GetEngine().Destroy(line);
        return false;
    }
    text->SetText(std::string(message));
    // The text itself stays opaque and the CanvasGroup carries the alpha, so the fade has one
    // value to change. A colour with alpha 0.5 starts the line at half opacity.
    text->SetColor(engine::Color(shown.r, shown.g, shown.b, 1.f));
    engine::RectTransform* rect = line->GetComponent<engine::RectTransform>();
    if (!rect)
        rect = line->AddComponent<engine::RectTransform>();
    // The width is kept as it is; only the height changes.
    rect->SetSizeDelta({rect->m_SizeDelta.x, lineHeight});
    engine::CanvasGroup* group = line->GetComponent<engine::CanvasGroup>();
    if (!group)
        group = line->AddComponent<engine::CanvasGroup>();
    group->SetAlpha(shown.a);

    // C_FadeLine returns without calling Forget when a line was destroyed elsewhere, so such empty
    // references are cleared here before the next line is added.
    std::erase_if(m_Lines, [](const engine::Ref<engine::GameObject>& r) { return !r; });
    m_Lines.emplace_back(line);
    StartRoutine(C_FadeLine(engine::Ref<engine::GameObject>(line)));
    // Headless runs have no screen: the log is where a player of the demo or a script sees the feed.
    engine::Log::Info("Feed: " + text->GetText());
    LineShown.Send(text->GetText(), shown);
    return true;
}

engine::Routine MessageDisplayer::C_FadeLine(engine::Ref<engine::GameObject> line)
{
    co_await engine::Wait(m_FadeDelay);
    while (true)
    {
        engine::GameObject* go = line.Get();
        // Destroyed by someone else (the menus clear the notices when they open).
        if (!go || go->IsDestroying())
            co_return;
        engine::CanvasGroup* group = go->GetComponent<engine::CanvasGroup>();
        // Written as a negated comparison, the test also ends the loop for a NaN alpha. With the
        // default settings a line at alpha 1 waits 3 s and then loses 0.3 per second, so it lasts
        // about 3 + 1 / 0.3 = 6.3 s.
        if (!group || !(group->m_Alpha > std::numeric_limits<float>::denorm_min()))
            break;
        group->SetAlpha(engine::Math::MoveTowards(group->m_Alpha, 0.f, engine::Time::Delta() * m_FadeSpeed));
        co_await engine::NextFrame();
    }
    if (engine::GameObject* go = line.Get())
    {
        Forget(go);
        GetScene().GetEngine().Destroy(go);
    }
}

void MessageDisplayer::Forget(const engine::GameObject* line)
{
    std::erase_if(m_Lines, [line](const engine::Ref<engine::GameObject>& r) { return !r || r.Get() == line; });
}

std::vector<engine::GameObject*> MessageDisplayer::LineObjects() const
{
    std::vector<engine::GameObject*> out;
    // A line already marked for destruction can still be reached through its reference, so it is
    // left out here.
    for (const auto& line : m_Lines)
        if (engine::GameObject* go = line.Get(); go && !go->IsDestroying())
            out.push_back(go);
    return out;
}

std::vector<std::string> MessageDisplayer::Lines() const
{
    std::vector<std::string> out;
    for (engine::GameObject* go : LineObjects())
        if (const engine::Text* text = go->GetComponentInChildren<engine::Text>(true))
            out.push_back(text->GetText());
    return out;
}

} // namespace vh
