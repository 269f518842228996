/*
 * Plays the part of an ad network with timers and drawn panels. A fetch sets a due time,
 * BeginFrame turns it into a ready video once that time has come, and ShowRewardedVideo spends it
 * and opens a panel whose component counts the seconds. The panel reports back through End and
 * VideoEnded, and only a full watch goes on to SendCompleted. Consent has a panel of its own,
 * whose buttons go through AnswerConsent into the platform store.
 */
#include "platform/ads/LocalAdService.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "platform/store/PlatformStore.h"

#include <charconv>
#include <cmath>

namespace vh::platform
{

using engine::Color;
using engine::GameObject;
using engine::UiBuilder;
using engine::Vector2;

namespace
{
bool Turkish() { return engine::SystemInfo::Language() == engine::SystemLanguage::Turkish; }
const char* Say(const char* turkish, const char* english) { return Turkish() ? turkish : english; }

// Three decimals with a point whatever the locale, since to_chars ignores it: 0.25 gives "0.250".
std::string Seconds(double value)
{
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
    (void)ec;
    // to_chars writes no terminating zero, so the end pointer marks where the text stops.
    return std::string(buffer, end);
}

Color Hex(const char* text)
{
    Color c;
    Color::Parse(text, c);
    return c;
}

// The stored answer is found by this name alone; under another name players who had answered would
// be asked again.
constexpr const char* kConsentKey = "AdConsent";
} // namespace

// The modal panel of one rewarded video; it lives in the scene that was active when it opened.
class LocalAdVideo : public engine::Component
{
public:
    // Cleared by End, so one panel reports to the service at most once.
    LocalAdService* service = nullptr;
    float watched = 0.f;
    bool paused = false;
    bool ended = false;
    engine::Ref<engine::RectTransform> bar;
    engine::Ref<engine::Text> secondsLeft;
    engine::Ref<GameObject> skip;
    engine::Ref<GameObject> close;

    void Update() override
    {
        if (ended || paused)
            return;
        // Held at the full length, so the bar stops at its right end and the countdown at 0 while
        // the panel waits for "Close".
        watched = std::min(LocalAdService::VideoSeconds, watched + engine::Time::UnscaledDelta());
        // The bar runs from x = -330 to 330: after 2.5 of the 5 seconds, progress is 0.5 and x is
        // 0.
        const float progress = watched / LocalAdService::VideoSeconds;
        if (engine::RectTransform* r = bar.Get())
            r->SetAnchoredPosition({-330.f + 660.f * progress, 140.f});
        // Rounded up, so 1.2 seconds watched leaves 3.8 and shows 4, and 0 appears only when the
        // video is over.
        if (engine::Text* t = secondsLeft.Get())
            t->SetText(std::to_string(static_cast<int>(std::ceil(LocalAdService::VideoSeconds - watched))));
        // The two buttons share one place, so one goes as the other comes. Reaching the end does
        // not set `ended`; that waits for the press.
        if (watched >= LocalAdService::VideoSeconds)
        {
            if (GameObject* s = skip.Get())
                s->SetActive(false);
            if (GameObject* c = close.Get())
                c->SetActive(true);
        }
    }
    void OnApplicationPause(bool isPaused) override { paused = isPaused; }
    void OnDestroy() override
    {
        // Still not ended here means that no button closed the panel, so the service has yet to be
        // told.
        if (!ended && service)
        {
            engine::Log::Info("The rewarded video was cut short by a scene change; no reward");
            End(false);
        }
    }

    // The single way out for both buttons and for OnDestroy; later calls return at once.
    void End(bool watchedToTheEnd)
    {
        if (ended)
            return;
        // Set before anything else, because the destruction requested below leads to OnDestroy,
        // which must not report a second time.
        ended = true;
        LocalAdService* s = service;
        service = nullptr;
        if (s)
            s->VideoEnded(watchedToTheEnd);
        // Called from OnDestroy the object may already be on its way out and must not be destroyed
        // again.
        if (!GetGameObject().IsDestroying())
        {
            GetGameObject().SetActive(false);
            GetScene().GetEngine().Destroy(&GetGameObject());
        }
    }
};

LocalAdService::LocalAdService(engine::Engine& engine) : m_Engine(engine) {}

// Null when the engine has no ad service and also when it has one of another class, since
// dynamic_cast passes a null pointer through.
LocalAdService* LocalAdService::Of(engine::Engine& engine)
{
    return dynamic_cast<LocalAdService*>(AdService::Of(engine));
}

// The keys are only kept for Describe to print; fetching and showing do not use them.
void LocalAdService::SetAppKeys(const std::string& android, const std::string& ios)
{
    m_AndroidKey = android;
    m_IosKey = ios;
}

// ----- rewarded videos -----

void LocalAdService::FetchRewardedVideo()
{
    // At most one video is ready or on its way, so repeated calls neither pile up nor push the due
    // time back.
    if (m_Ready || m_FetchDue)
        return;
    m_FetchDue = m_Engine.GetTime().unscaledNow + FetchSeconds;
}

void LocalAdService::BeginFrame(engine::Engine& engine)
{
    // The small tolerance lets a frame that lands on the due time count even if rounding leaves it
    // a hair short.
    if (m_FetchDue && engine.GetTime().unscaledNow + 1e-9 >= *m_FetchDue)
    {
        m_FetchDue.reset();
        m_Ready = true;
    }
}

void LocalAdService::ShowRewardedVideo()
{
    if (!m_Ready)
    {
        engine::Log::Info("No rewarded video is ready; nothing is shown");
        return;
    }
    // The next video is ready after 1 second while this one lasts 5, so both can be true at once.
    // The ready one is kept for later.
    if (IsShowingVideo())
    {
        engine::Log::Info("A rewarded video is already showing");
        return;
    }
    // Has to come before the fetch, which returns early while a video is ready.
    m_Ready = false;
    // Real services load the next one as soon as one is used.
    FetchRewardedVideo();

    GameObject* root = UiBuilder::Overlay(m_Engine.ActiveScene(), "RewardedVideo", VideoSortOrder);
    UiBuilder::Cover(*root, "Shade", {0.f, 0.f, 0.f, 0.8f});
    GameObject* window = UiBuilder::Box(*root, "Window", {860.f, 540.f}, {0.f, 0.f}, Hex("#101820"));
    UiBuilder::Label(*window, "Title", Say("Ödüllü video", "Rewarded video"), 34, {800.f, 50.f}, {0.f, -230.f});
    const Color top = Hex("#2E6DB4"), horizon = Hex("#F4C27A");
    GameObject* screen = UiBuilder::Box(*window, "Screen", {780.f, 360.f}, {0.f, -10.f}, horizon);
    // A sky in bands that overlap a little, so that no seam shows at any scale.
    constexpr int kBands = 12;
    // Each band is 33 high and they stand 30 apart, centred from -165 to 165, which leaves an
    // overlap of 3. The colour goes from `top` at i = 0 to `horizon` at i = 11.
    for (int i = 0; i < kBands; ++i)
        UiBuilder::Box(*screen, "Sky" + std::to_string(i), {780.f, 33.f}, {0.f, -165.f + 30.f * static_cast<float>(i)},
                       Color::Lerp(top, horizon, static_cast<float>(i) / (kBands - 1)));
    // Placed on the root, because End hides and destroys the object that holds the component.
    auto* video = root->AddComponent<LocalAdVideo>();
    video->service = this;
    // The starting x is the one Update computes for a progress of 0.
    video->bar = engine::Ref<engine::RectTransform>(
        UiBuilder::Box(*screen, "Bar", {120.f, 24.f}, {-330.f, 140.f}, Color::White())
            ->GetComponent<engine::RectTransform>());
    video->secondsLeft =
        engine::Ref<engine::Text>(UiBuilder::Label(*screen, "SecondsLeft", "5", 72, {300.f, 100.f}, {0.f, -20.f}));
    // The buttons hold a reference and look it up at each press, so a press after the component is
    // gone does nothing.
    engine::Ref<LocalAdVideo> self(video);
    video->skip = engine::Ref<GameObject>(&UiBuilder::PushButton(*window, "Skip", Say("Geç", "Skip"), {240.f, 64.f},
                                                                 {0.f, 225.f}, Hex("#7A3B32"),
                                                                 [self] {
                                                                     if (LocalAdVideo* v = self.Get())
                                                                         v->End(false);
                                                                 })
                                               ->GetGameObject());
    // Sits exactly where "Skip" is and stays hidden until Update sees the full time watched, so a
    // reward cannot be claimed early through it.
    GameObject* close =
        &UiBuilder::PushButton(*window, "Close", Say("Kapat", "Close"), {240.f, 64.f}, {0.f, 225.f}, Hex("#2F8F4E"),
                               [self] {
                                   if (LocalAdVideo* v = self.Get())
                                       v->End(true);
                               })
             ->GetGameObject();
    close->SetActive(false);
    video->close = engine::Ref<GameObject>(close);
    m_Video = self;
}

void LocalAdService::VideoEnded(bool watched)
{
    // Cleared before the listeners run, so one of them may already show the next video if it is
    // ready.
    m_Video = {};
    if (watched)
        SendCompleted();
}

bool LocalAdService::IsShowingVideo() const
{
    const LocalAdVideo* video = m_Video.Get();
    return video && !video->ended;
}

float LocalAdService::VideoSecondsWatched() const
{
    const LocalAdVideo* video = m_Video.Get();
    return video ? video->watched : 0.f;
}

// ----- consent -----

std::optional<bool> LocalAdService::Consent() const
{
    KeyValueStore& store = PlatformStore::Get();
    // Anything but a stored integer counts as unanswered, so RequestConsent will ask.
    if (store.TypeOf(kConsentKey) != ValueType::Int)
        return std::nullopt;
    return store.GetInt(kConsentKey) != 0;
}

void LocalAdService::RequestConsent()
{
    if (!Consent())
        ShowConsent();
}

void LocalAdService::EditConsent() { ShowConsent(); }

// A dialog already marked for destruction counts as gone, so a new one may open in its place.
bool LocalAdService::IsConsentShown() const
{
    const GameObject* dialog = m_Consent.Get();
    return dialog && !dialog->IsDestroying();
}

void LocalAdService::ShowConsent()
{
    if (IsConsentShown())
        return;
    // One sort order above the video's, so the question lies over a video that is playing.
    GameObject* root = UiBuilder::Overlay(m_Engine.ActiveScene(), "AdConsent", ConsentSortOrder);
    UiBuilder::Cover(*root, "Shade", {0.f, 0.f, 0.f, 0.7f});
    GameObject* window = UiBuilder::Box(*root, "Window", {760.f, 420.f}, {0.f, 0.f}, Hex("#14202A"));
    UiBuilder::Label(*window, "Title", Say("Reklam tercihleri", "Ad preferences"), 36, {700.f, 56.f}, {0.f, -160.f});
    engine::Text* message = UiBuilder::Label(
        *window, "Message",
        Say("Ödüllü videolar bu cihazda oynar. Reklamlar için verilerini kullanmamıza izin veriyor musun? Hiçbir "
            "veri cihazından çıkmaz.",
            "Rewarded videos play on this device. May the ads use your data? Nothing ever leaves your device."),
        26, {680.f, 170.f}, {0.f, -30.f}, Hex("#E6EEF4"));
    // The message may shrink from size 26 down to 14 to fit its box in either language.
    message->m_Bold = false;
    message->m_BestFit = true;
    message->m_MinFontSize = 14;
    // The buttons call the service directly, so it has to outlive the dialog.
    UiBuilder::PushButton(*window, "Accept", Say("Kabul", "Accept"), {280.f, 72.f}, {-170.f, 130.f}, Hex("#2F8F4E"),
                          [this] { AnswerConsent(true); });
    UiBuilder::PushButton(*window, "Decline", Say("Reddet", "Decline"), {280.f, 72.f}, {170.f, 130.f}, Hex("#5A6670"),
                          [this] { AnswerConsent(false); });
    m_Consent = engine::Ref<GameObject>(root);
}

bool LocalAdService::AnswerConsent(bool accept)
{
    // Also stops a second press from storing another answer once the dialog has gone.
    if (!IsConsentShown())
        return false;
    KeyValueStore& store = PlatformStore::Get();
    store.SetInt(kConsentKey, accept ? 1 : 0);
    // Flushed right away rather than left to a later save.
    store.Flush();
    // The reference is emptied last, since hiding and destroying both go through it.
    m_Consent->SetActive(false);
    m_Engine.Destroy(m_Consent.Get());
    m_Consent = {};
    return true;
}

// ----- console -----

std::vector<std::string> LocalAdService::Describe() const
{
    const std::optional<bool> consent = Consent();
    std::string video = "none";
    // A due time can pass before BeginFrame next runs; the wait is then given as 0 rather than as
    // a negative number.
    if (m_Ready)
        video = "ready";
    else if (m_FetchDue)
        video = "fetching, ready in " + Seconds(std::max(0.0, *m_FetchDue - m_Engine.GetTime().unscaledNow)) + " s";
    return {
        std::string("consent ") + (consent ? (*consent ? "accepted" : "declined") : "not answered"),
        std::string("consent question ") + (IsConsentShown() ? "shown" : "hidden"),
        "video " + video,
        IsShowingVideo() ? "showing " + Seconds(VideoSecondsWatched()) + " of " + Seconds(VideoSeconds) + " s"
                         : "showing nothing",
        "app keys android \"" + m_AndroidKey + "\" ios \"" + m_IosKey + "\"",
    };
}

} // namespace vh::platform
