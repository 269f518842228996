#pragma once

#include "engine/core/Engine.h"

#include <functional>
#include <map>
#include <string>

namespace vh::platform
{

// The advertising service: the application keys, the user's consent, and rewarded videos (fetch one, ask
// whether one is ready, show it, and hear when one was watched to its end). An engine system, so it takes
// part in the frame; the program adds one, and the game finds it with Of().
class AdService : public engine::EngineSystem
{
public:
    using ListenerId = int;

    // The service of `engine`, or nullptr when the program has none.
    static AdService* Of(engine::Engine& engine) { return engine.GetSystem<AdService>(); }

    virtual void SetAppKeys(const std::string& android, const std::string& ios) = 0;
    // Asks for the user's consent: the service shows its question when the user has not answered it yet.
    virtual void RequestConsent() = 0;
    // Shows the question again so the user may change the answer.
    virtual void EditConsent() = 0;

    virtual bool IsRewardedVideoReady() const = 0;
    virtual void FetchRewardedVideo() = 0;
    // Shows the ready video; without one nothing is shown and no event follows.
    virtual void ShowRewardedVideo() = 0;

    // Called on the frame loop, once for each video watched to its end.
    ListenerId AddCompletedListener(std::function<void()> listener);
    void RemoveCompletedListener(ListenerId id);

protected:
    void SendCompleted();

private:
    std::map<ListenerId, std::function<void()>> m_Completed;
    ListenerId m_Next = 1;
};

} // namespace vh::platform
