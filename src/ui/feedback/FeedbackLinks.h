#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vh::engine
{
class Engine;
}

namespace vh
{

// The link settings (content/services.json) and the one way the game opens a link: through the engine's
// LinkOpener, which may open only https, http and the app schemes of "LinkAppSchemes".
class FeedbackLinks
{
public:
    // The game's store page: "StoreLink" followed by "BundleId"; the other game's: "StoreLink" followed by
    // "OtherGameId".
    static std::string GameStorePage();
    static std::string OtherGameStorePage();

    // Every link setting by key, in a fixed order, for the console.
    static std::vector<std::pair<std::string, std::string>> All();

    // False when the run has no link opener or the link is refused (logged either way).
    static bool Open(engine::Engine& engine, const std::string& url);
};

} // namespace vh
