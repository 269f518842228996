/*
 * Builds store page addresses from the service settings and hands links to the run's LinkOpener.
 * Settings are read again on each call, and nothing is cached here.
 */
#include "ui/feedback/FeedbackLinks.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "persistence/ServiceSettings.h"
#include "platform/links/LinkOpener.h"

namespace vh
{
namespace
{
constexpr const char* kLinkKeys[] = {"StoreLink",    "BundleId",    "OtherGameId",   "InstagramApp",
                                     "InstagramWeb", "FacebookApp", "FacebookWeb",   "TwitterApp",
                                     "TwitterWeb",   "WebSite",     "LinkAppSchemes"};

std::vector<std::string> SplitSchemes(const std::string& list)
{
    std::vector<std::string> schemes;
    std::string word;
    // The added comma ends the last word, so no push is needed after the loop. "a, b" is walked as
    // "a, b,": the space after the first comma meets an empty word and adds nothing, which gives
    // {"a", "b"}. An empty list gives no schemes.
    for (const char c : list + ",")
        if (c == ',' || c == ' ')
        {
            if (!word.empty())
                schemes.push_back(word);
            word.clear();
        }
        else
            word += c;
    return schemes;
}
} // namespace

std::string FeedbackLinks::GameStorePage()
{
    return ServiceSettings::String("StoreLink") + ServiceSettings::String("BundleId");
}

std::string FeedbackLinks::OtherGameStorePage()
{
    return ServiceSettings::String("StoreLink") + ServiceSettings::String("OtherGameId");
}

std::vector<std::pair<std::string, std::string>> FeedbackLinks::All()
{
    std::vector<std::pair<std::string, std::string>> all;
    for (const char* key : kLinkKeys)
        all.emplace_back(key, ServiceSettings::String(key));
    return all;
}

bool FeedbackLinks::Open(engine::Engine& engine, const std::string& url)
{
    platform::LinkOpener* opener = platform::LinkOpener::Of(engine);
    if (!opener)
    {
        engine::Log::Warning("Link: this run has no link opener; nothing opened");
        return false;
    }
    // The schemes go in before Open, so this link is judged by the current setting.
    opener->SetAppSchemes(SplitSchemes(ServiceSettings::String("LinkAppSchemes")));
    return opener->Open(url);
}

} // namespace vh
