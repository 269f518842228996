/*
 * Swaps the active scene for another by name while a progress overlay covers the screen. Load
 * checks the name, builds the overlay in the current scene, keeps it alive across the swap and
 * queues the load with the scene manager. EndFrame then watches that queue: once nothing is
 * pending it compares the active scene with m_Target, drops the overlay and clears m_Target, which
 * lets the next Load in. m_Arrived carries the name to the following EndFrame, where the load time
 * is logged.
 */
#include "platform/scenes/SceneLoader.h"

#include "engine/core/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiBuilder.h"

#include <charconv>

namespace vh::platform
{

bool SceneLoader::Exists(engine::Engine& engine, const std::string& name)
{
    if (name.empty())
        return false;
    if (engine.Scenes().IsRegistered(name))
        return true;
    // A name with a slash or backslash is not tried as a content file, so "a/b" exists only when
    // it is registered.
    return name.find_first_of("/\\") == std::string::npos && engine::Content::Exists("scenes/" + name + ".json");
}

bool SceneLoader::LoadScene(engine::Engine& engine, const std::string& name)
{
    if (SceneLoader* loader = Of(engine))
        return loader->Load(name);
    if (!Exists(engine, name))
    {
        engine::Log::Error("No scene named '" + name + "' to load; staying in '" + engine.ActiveScene().Name() + "'");
        return false;
    }
    engine.Scenes().LoadScene(name);
    return true;
}

bool SceneLoader::Load(const std::string& name)
{
    if (!Exists(m_Engine, name))
    {
        engine::Log::Error("No scene named '" + name + "' to load; staying in '" + m_Engine.ActiveScene().Name() + "'");
        return false;
    }
    // m_Target, the overlay and the request time describe one load at a time, so a second request
    // is refused, even for the same name.
    if (IsLoading())
    {
        engine::Log::Warning("Already loading '" + m_Target + "'; '" + name + "' is not loaded");
        return false;
    }
    using engine::Color;
    using engine::UiBuilder;
    engine::GameObject* view = UiBuilder::Overlay(m_Engine.ActiveScene(), "SceneLoader", ViewSortOrder);
    // Light enough that the scene's own loading view shows through; it still takes every tap.
    UiBuilder::Cover(*view, "Shade", {0.f, 0.f, 0.f, 0.35f});
    UiBuilder::Box(*view, "Track", {640.f, 26.f}, {0.f, 200.f}, {1.f, 1.f, 1.f, 0.18f});
    engine::GameObject* bar = UiBuilder::Box(*view, "Bar", {640.f, 26.f}, {0.f, 200.f}, {0.95f, 0.76f, 0.30f, 1.f});
    auto* image = bar->GetComponent<engine::Image>();
    image->m_FillMethod = engine::FillMethod::Horizontal;
    // Kept across the load, gone once the new scene has drawn its first frame.
    m_Engine.Scenes().DontDestroyOnLoad(*view);
    m_View = engine::Ref<engine::GameObject>(view);
    m_Bar = engine::Ref<engine::Image>(image);
    m_Target = name;
    m_RequestedAt = std::chrono::steady_clock::now();
    m_LastLoadSeconds.reset();
    ShowProgress(RequestedProgress);
    m_Engine.Scenes().LoadScene(name);
    return true;
}

void SceneLoader::ShowProgress(float progress)
{
    m_Progress = progress;
    if (engine::Image* bar = m_Bar.Get())
        bar->SetFillAmount(progress);
}

void SceneLoader::EndFrame(engine::Engine& engine)
{
    // This stands before the arrival check below, so an arrival noted at the end of one frame is
    // timed at the end of the next, the new scene's first.
    if (!m_Arrived.empty())
    {
        m_LastLoadSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_RequestedAt).count();
        char figure[32];
        const auto [end, ec] =
            std::to_chars(figure, figure + sizeof figure, *m_LastLoadSeconds, std::chars_format::fixed, 3);
        (void)ec;
        // to_chars writes no terminator, so the text is bounded by `end`.
        engine::Log::Info("Loaded '" + m_Arrived + "' in " + std::string(figure, end) +
                          " s, to the end of its first frame");
        m_Arrived.clear();
    }
    if (!IsLoading())
        return;
    // The load runs at the end of the frame, just before this; the new scene's first frame is drawn without
    // the view.
    if (engine.Scenes().HasPendingLoad())
        return;
    // Success is judged by the active scene's name alone; on a mismatch the overlay still goes, so
    // the loader is free again.
    if (engine.ActiveScene().Name() != m_Target)
        engine::Log::Error("The scene '" + m_Target + "' couldn't be loaded (see above)");
    else
        m_Arrived = m_Target;
    ShowProgress(1.f);
    if (engine::GameObject* view = m_View.Get())
    {
        view->SetActive(false);
        engine.Destroy(view);
    }
    m_View = {};
    m_Bar = {};
    m_Target.clear();
}

} // namespace vh::platform
