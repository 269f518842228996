/*
 * Runs console lines from two sources, a played script and the typed queue, each through its own
 * ScriptRunner over one shared command table. What the runners print goes through Write to each
 * registered output. EndFrame ticks both, so a typed line can run while the script is still
 * waiting. The view is built on demand.
 */
#include "console/ConsoleSystem.h"

#include "console/ConsoleView.h"
#include "engine/core/Content.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/UiComponents.h"

#include <cstdio>
#include <nlohmann/json.hpp>

namespace vh
{

ConsoleSystem::ConsoleSystem(engine::Engine& engine) : m_Console(engine)
{
    // The runner owns the queue from here on; m_Typed only points into it so that Submit can push
    // lines, and is valid while m_Interactive keeps this runner.
    auto typed = std::make_unique<QueuedLines>();
    m_Typed = typed.get();
    m_Interactive =
        std::make_unique<ScriptRunner>(m_Console, std::move(typed), [this](std::string_view line) { Write(line); });
}

void ConsoleSystem::AddOutput(ConsoleOutput output) { m_Outputs.push_back(std::move(output)); }

void ConsoleSystem::PrintToStdout(std::string_view line)
{
    // One write per line, so log lines printed from other threads never land inside it.
    std::string text(line);
    text += '\n';
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

void ConsoleSystem::Write(std::string_view line) const
{
    for (const ConsoleOutput& output : m_Outputs)
        output(line);
}

void ConsoleSystem::Play(std::unique_ptr<LineSource> source)
{
    // An earlier runner is destroyed here, so a script still playing ends.
    m_Script =
        std::make_unique<ScriptRunner>(m_Console, std::move(source), [this](std::string_view line) { Write(line); });
}

void ConsoleSystem::Submit(std::string line) { m_Typed->Push(std::move(line)); }

ConsoleView* ConsoleSystem::CreateView()
{
    // Reusing the live view also keeps Attach from adding a second output, which would show each
    // line twice.
    if (ConsoleView* existing = m_View.Get())
        return existing;
    engine::RegisterUiComponents();
    const std::optional<nlohmann::json> layout = engine::Content::ReadJson("ui/Console.json");
    if (!layout)
        return nullptr;
    engine::Engine& engine = m_Console.GetEngine();
    engine::GameObject* root = engine::ContentLoader::BuildFromJson(engine.ActiveScene(), *layout, "ui/Console.json");
    if (!root)
        return nullptr;
    engine.Scenes().DontDestroyOnLoad(*root);
    ConsoleView* view = root->AddComponent<ConsoleView>();
    view->Attach(*this);
    m_View = view;
    return view;
}

ConsoleView* ConsoleSystem::View() const { return m_View.Get(); }

void ConsoleSystem::EndFrame(engine::Engine&)
{
    if (m_Script)
        m_Script->Tick();
    m_Interactive->Tick();
}

} // namespace vh
