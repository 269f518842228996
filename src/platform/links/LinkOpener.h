#pragma once

#include "engine/core/Engine.h"

#include <string>
#include <string_view>
#include <vector>

namespace vh::platform
{

// Hands links to the system (the store app, a social app, the browser). Only https and http links and the
// app schemes the game configures are ever handed over; anything else is refused and logged. A recorder
// (headless runs, tests) logs "Link: URL" and opens nothing, so no run without a window can start a browser.
class LinkOpener final : public engine::EngineSystem
{
public:
    enum class Mode
    {
        Record,
        Open, // SDL_OpenURL
    };

    explicit LinkOpener(Mode mode) : m_Mode(mode) {}

    static LinkOpener* Of(engine::Engine& engine) { return engine.GetSystem<LinkOpener>(); }

    Mode GetMode() const { return m_Mode; }
    // Schemes besides https and http that may be opened ("market", "instagram"), lower case.
    void SetAppSchemes(std::vector<std::string> schemes);
    const std::vector<std::string>& AppSchemes() const { return m_AppSchemes; }

    // False when the link is refused or the system could not open it. SDL on Linux reports success once it
    // has started xdg-open, whether or not anything takes the link.
    bool Open(const std::string& url);

    // Why `url` may not be opened, or "" when it may.
    std::string Refusal(std::string_view url) const;
    // Every link handed over (or recorded), oldest first.
    const std::vector<std::string>& Opened() const { return m_Opened; }
    const std::string& Last() const { return m_Last; }

private:
    Mode m_Mode;
    std::vector<std::string> m_AppSchemes;
    std::vector<std::string> m_Opened;
    std::string m_Last;
};

} // namespace vh::platform
