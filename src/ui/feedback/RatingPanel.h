#pragma once

#include "engine/core/Object.h"
#include "engine/ui/Sprite.h"
#include "platform/net/NetResult.h"
#include "ui/feedback/MailSender.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace vh::engine
{
class Button;
class Component;
class Config;
class GameObject;
class Image;
class InputField;
class Text;
} // namespace vh::engine

namespace vh::engine
{
class Scene;
}

namespace vh
{

// The rating panel both menu controllers own (`Menu`, `ExtraMenu`), publishing its handlers under their
// names: the stars (RatePick), the confirmation (RateUs), the feedback mail (SendMail) and the store page
// (StoreAc, OtherGames). The panel's parts are the controller's own fields; the stars, the message field,
// the send button and the status line are read here, by their field names.
class RatingPanel
{
public:
    enum class MailState
    {
        Idle,
        Sending,
        Sent,
        Failed,
    };

    struct Parts
    {
        engine::Ref<engine::GameObject>* rateObject;
        engine::Ref<engine::GameObject>* feedbackRated;
        engine::Ref<engine::GameObject>* feedbackStorePage;
        engine::Ref<engine::GameObject>* alreadyRated;
    };

    // `rated` and `ratePuan` are the controller's fields "Rated" and "RatePuan".
    RatingPanel(engine::Component& owner, int& rated, int& ratePuan, Parts parts);

    // "Rate1" ... "Rate5", "RateOn", "RateOff", "userMessage", "SendButton", "MailStatus".
    void Configure(const engine::Config& config);
    // When the controller starts: the operator's password file is taken in, the stars show RatePuan.
    void Start();
    // Every frame of the controller: hands a finished mail back. One atomic load while one is in flight.
    void Update();

    void RatePick(int selectedStars);
    void RateUs();
    void SendMail();
    void StoreAc();
    void OtherGames();

    // Called after RateUs wrote "Rated" and before the flush (the main menu writes "Coins" there).
    std::function<void()> m_OnRatedWrite;

    int Picked() const { return m_RatePuan; }
    int Rated() const { return m_Rated; }
    MailState State() const { return m_State; }
    // The line under the form, in the current language ("" when none).
    const std::string& StatusLine() const { return m_Status; }
    platform::NetFailure LastFailure() const { return m_LastFailure; }
    engine::InputField* Message() const;
    engine::Button* SendButton() const;
    const engine::Sprite& StarOn() const { return m_RateOn; }
    // The picture star N (1 … 5) shows, or null.
    const engine::Image* Star(int n) const;

    // The status line for a failure kind, in `turkish` or English.
    static std::string_view FailureText(platform::NetFailure failure, bool turkish);
    static std::string_view SendingText(bool turkish);

    // For tests: the time limits of the next sends (10 s and 30 s).
    void SetTimeLimits(std::chrono::milliseconds connect, std::chrono::milliseconds total);

private:
    void ShowStatus(std::string text);
    void Finish(const platform::NetResult& result);
    void SetSendEnabled(bool enabled);

    engine::Component& m_Owner;
    int& m_Rated;
    int& m_RatePuan;
    Parts m_Parts;
    std::array<engine::Ref<engine::Image>, 5> m_Stars;
    engine::Sprite m_RateOn{"circle", engine::Color{0.95f, 0.76f, 0.31f, 1.f}, engine::Color{0.78f, 0.56f, 0.12f, 1.f}};
    engine::Sprite m_RateOff{"circle", engine::Color{0.29f, 0.33f, 0.38f, 1.f},
                             engine::Color{0.16f, 0.19f, 0.22f, 1.f}};
    engine::Ref<engine::InputField> m_Message;
    engine::Ref<engine::Button> m_SendButton;
    engine::Ref<engine::Text> m_StatusText;

    MailSender m_Sender;
    MailState m_State = MailState::Idle;
    std::string m_Status;
    std::string m_Body;
    std::string m_Password;
    platform::NetFailure m_LastFailure = platform::NetFailure::None;
    std::chrono::milliseconds m_ConnectLimit{10000};
    std::chrono::milliseconds m_TotalLimit{30000};
};

// What a menu controller that owns a rating panel is for the console.
class RatingPanelOwner
{
public:
    virtual ~RatingPanelOwner() = default;
    virtual RatingPanel& Rating() = 0;
    // The name its operations are registered under.
    virtual const char* RatingOwnerType() const = 0;

    // The owner in the scene (the main menu's or the game's controller), or nullptr.
    static RatingPanelOwner* Find(engine::Scene& scene);
};

} // namespace vh
