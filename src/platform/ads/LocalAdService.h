#pragma once

#include "engine/core/Object.h"
#include "platform/ads/AdService.h"

#include <optional>
#include <string>
#include <vector>

namespace vh::engine
{
class GameObject;
}

namespace vh::platform
{

class LocalAdVideo;

// The advertising service built into the game: nothing leaves the device. A fetch makes a video ready one
// second of real time later; showing it uses it up, fetches the next one, and opens a modal panel over every
// canvas with a drawn five-second "video" on real time (it plays on at time scale 0.01 and 0 and halts while
// the application is paused). "Skip" closes it at once with no reward; after five seconds "Close" ends it and
// sends the completion event once. A scene change during a video ends it with no reward. The consent
// question is shown until it is answered; the answer is kept as "AdConsent" (1 accepted, 0 declined) in the
// platform store. Texts follow the device's language.
class LocalAdService final : public AdService
{
public:
    static constexpr float FetchSeconds = 1.f;
    static constexpr float VideoSeconds = 5.f;
    static constexpr int VideoSortOrder = 32000;
    static constexpr int ConsentSortOrder = 32001;

    explicit LocalAdService(engine::Engine& engine);

    static LocalAdService* Of(engine::Engine& engine);

    void SetAppKeys(const std::string& android, const std::string& ios) override;
    void RequestConsent() override;
    void EditConsent() override;
    bool IsRewardedVideoReady() const override { return m_Ready; }
    void FetchRewardedVideo() override;
    void ShowRewardedVideo() override;

    void BeginFrame(engine::Engine& engine) override;

    // The stored answer: true accepted, false declined, none while unanswered.
    std::optional<bool> Consent() const;
    bool IsConsentShown() const;
    // Answers the question on the screen as its button would; false when none is shown.
    bool AnswerConsent(bool accept);
    bool IsShowingVideo() const;
    // Seconds of the video watched, 0 when none is showing.
    float VideoSecondsWatched() const;
    // For the console: consent, question, video, showing, keys, one line each.
    std::vector<std::string> Describe() const;

    // The video panel calls these.
    void VideoEnded(bool watched);

private:
    void ShowConsent();

    engine::Engine& m_Engine;
    std::string m_AndroidKey;
    std::string m_IosKey;
    bool m_Ready = false;
    std::optional<double> m_FetchDue;
    engine::Ref<engine::GameObject> m_Consent;
    engine::Ref<LocalAdVideo> m_Video;
};

} // namespace vh::platform
