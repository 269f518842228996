#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Object.h"

#include <chrono>
#include <optional>
#include <string>

namespace vh::engine
{
class GameObject;
class Image;
} // namespace vh::engine

namespace vh::platform
{

// Loads a scene by name behind its loading view: a progress bar over every canvas, drawn from the request
// until the new scene's first frame, which is drawn without it. A name that is no scene is logged and
// nothing changes.
class SceneLoader : public engine::EngineSystem
{
public:
    static constexpr int ViewSortOrder = 32100;
    // What the bar shows once a request is taken, before the scene is built.
    static constexpr float RequestedProgress = 0.1f;

    explicit SceneLoader(engine::Engine& engine) : m_Engine(engine) {}

    static SceneLoader* Of(engine::Engine& engine) { return engine.GetSystem<SceneLoader>(); }
    // Through the engine's loader, or straight through the scene manager when the program has none.
    static bool LoadScene(engine::Engine& engine, const std::string& name);
    // A scene registered by code or a file content/scenes/<name>.json.
    static bool Exists(engine::Engine& engine, const std::string& name);

    // False (and logged) when `name` is no scene or a load is already under way.
    bool Load(const std::string& name);

    bool IsLoading() const { return !m_Target.empty(); }
    const std::string& Target() const { return m_Target; }
    // RequestedProgress when asked, 1 once the scene is built.
    float Progress() const { return m_Progress; }
    // Real seconds from the last request to the end of its scene's first frame, once that has ended (also
    // logged).
    std::optional<double> LastLoadSeconds() const { return m_LastLoadSeconds; }

    void EndFrame(engine::Engine& engine) override;

private:
    void ShowProgress(float progress);

    engine::Engine& m_Engine;
    std::string m_Target;
    float m_Progress = 0.f;
    std::chrono::steady_clock::time_point m_RequestedAt;
    std::string m_Arrived;
    std::optional<double> m_LastLoadSeconds;
    engine::Ref<engine::GameObject> m_View;
    engine::Ref<engine::Image> m_Bar;
};

} // namespace vh::platform
