/*
 * Drives the rating flow: RatePick stores the stars, RateUs sends high ratings to the store page
 * and low ones to the feedback form, and SendMail mails what was typed there. A send moves m_State
 * to Sending and leaves the work to MailSender's thread; Update polls it each frame, and Finish
 * settles the state, the button, the status line and the panel's parts. The rating itself lives in
 * the owner's fields, which this class changes through references.
 */
#include "ui/feedback/RatingPanel.h"

#include "engine/core/Component.h"
#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "persistence/SaveStore.h"
#include "persistence/SettingsStore.h"
#include "platform/net/NetPolicy.h"
#include "ui/feedback/FeedbackLinks.h"
#include "ui/feedback/FeedbackMail.h"
#include "ui/feedback/MailSettings.h"
#include "ui/localisation/Language.h"

#include <ctime>

namespace vh
{
namespace
{
void SetActive(engine::Ref<engine::GameObject>* object, bool active)
{
    // Both the pointer and the object it refers to may be missing, so a scene without one of the
    // parts still works.
    if (object && object->Get())
        object->Get()->SetActive(active);
}

void ReadSprite(const engine::Config& c, const char* field, engine::Sprite& sprite)
{
    if (!c.Has(field))
        return;
    const engine::Config child = c.Child(field);
    child.Read("shape", sprite.m_Shape);
    child.Read("color", sprite.m_Color);
    child.Read("accent", sprite.m_Accent);
}

bool IsTurkish() { return CurrentLanguage() == Language::Turkish; }

// Whatever a server or curl says, the password is not repeated.
std::string WithoutSecret(std::string text, const std::string& secret)
{
    // An empty string is found at every position, so without this return the loop would never end.
    if (secret.empty())
        return text;
    for (std::size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at))
        text.replace(at, secret.size(), "<hidden>");
    return text;
}
} // namespace

// Keeps references and pointers to the controller's fields, not copies: picks and the rated flag
// land there at once, and the controller must outlive the panel.
RatingPanel::RatingPanel(engine::Component& owner, int& rated, int& ratePuan, Parts parts)
    : m_Owner(owner), m_Rated(rated), m_RatePuan(ratePuan), m_Parts(parts)
{
}

void RatingPanel::Configure(const engine::Config& c)
{
    static constexpr const char* kStars[] = {"Rate1", "Rate2", "Rate3", "Rate4", "Rate5"};
    for (std::size_t i = 0; i < m_Stars.size(); ++i)
        c.ReadRef(kStars[i], m_Stars[i]);
    ReadSprite(c, "RateOn", m_RateOn);
    ReadSprite(c, "RateOff", m_RateOff);
    c.ReadRef("userMessage", m_Message);
    c.ReadRef("SendButton", m_SendButton);
    c.ReadRef("MailStatus", m_StatusText);
}

void RatingPanel::Start()
{
    // Done at start so that the password is in the settings store before SendMail reads it.
    MailSettings::ProvisionPassword();
    for (int n = 1; n <= 5; ++n)
        if (engine::Image* star = m_Stars[static_cast<std::size_t>(n - 1)].Get())
            star->SetSprite(n <= m_RatePuan ? m_RateOn : m_RateOff);
    ShowStatus("");
}

engine::InputField* RatingPanel::Message() const { return m_Message.Get(); }
engine::Button* RatingPanel::SendButton() const { return m_SendButton.Get(); }

const engine::Image* RatingPanel::Star(int n) const
{
    return n >= 1 && n <= 5 ? m_Stars[static_cast<std::size_t>(n - 1)].Get() : nullptr;
}

void RatingPanel::SetTimeLimits(std::chrono::milliseconds connect, std::chrono::milliseconds total)
{
    m_ConnectLimit = connect;
    m_TotalLimit = total;
}

void RatingPanel::RatePick(int selectedStars)
{
    // An out of range number is refused, not clamped, and the earlier pick stays as it was.
    if (selectedStars < 1 || selectedStars > 5)
    {
        engine::Log::Warning("RatePick: " + std::to_string(selectedStars) + " is not a number of stars (1 to 5)");
        return;
    }
    for (int n = 1; n <= 5; ++n)
        if (engine::Image* star = m_Stars[static_cast<std::size_t>(n - 1)].Get())
            star->SetSprite(n <= selectedStars ? m_RateOn : m_RateOff);
    m_RatePuan = selectedStars;
}

void RatingPanel::RateUs()
{
    // 4 and 5 go to the store page; 0 to 3 go to the feedback form, so confirming without a pick
    // counts as low.
    if (m_RatePuan < 4)
    {
        SetActive(m_Parts.rateObject, false);
        SetActive(m_Parts.feedbackRated, true);
        SetActive(m_Parts.feedbackStorePage, true);
    }
    else
    {
        StoreAc();
        SetActive(m_Parts.rateObject, false);
        SetActive(m_Parts.alreadyRated, true);
    }
    // Only the first confirmation is recorded. Later ones still switch the panel's parts but write
    // nothing.
    if (m_Rated == 0)
    {
        m_Rated = 1;
        SaveStore::Get().SetInt("Rated", 1);
        // Runs before the flush so that what the owner writes here goes to disk together with
        // "Rated".
        if (m_OnRatedWrite)
            m_OnRatedWrite();
        // Both flushes run before either result is tested; joining them with && would skip the
        // settings whenever the save failed.
        const bool save = SaveStore::Get().Flush();
        const bool settings = SettingsStore::Get().Flush();
        if (!save || !settings)
            engine::Log::Warning("RateUs: the rating could not be written (see above)");
    }
}

void RatingPanel::StoreAc() { FeedbackLinks::Open(m_Owner.GetScene().GetEngine(), FeedbackLinks::GameStorePage()); }

void RatingPanel::OtherGames()
{
    FeedbackLinks::Open(m_Owner.GetScene().GetEngine(), FeedbackLinks::OtherGameStorePage());
}

void RatingPanel::SendMail()
{
    // One mail at a time: m_Body and m_Password belong to the mail in flight, and Finish still
    // needs them.
    if (m_State == MailState::Sending)
    {
        engine::Log::Info("SendMail: a mail is already being sent");
        return;
    }
    // Read afresh on each attempt, so corrected settings count on the next press.
    const MailSettings settings = MailSettings::Read();
    if (const std::string problem = settings.Problem(); !problem.empty())
    {
        engine::Log::Warning("Mail not sent: feedback is not set up (" + problem + ")");
        // Nothing has been started at this point, so the state goes straight to Failed and the
        // button stays enabled.
        m_LastFailure = platform::NetFailure::NotConfigured;
        m_State = MailState::Failed;
        ShowStatus(std::string(FailureText(m_LastFailure, IsTurkish())));
        return;
    }
    // Without a message field the mail still goes out, with an empty message and the stars.
    const std::string typed = m_Message ? m_Message->GetText() : std::string();
    const FeedbackMailInfo info = FeedbackMailInfo::Current();
    m_Body = FeedbackMail::Body(info, typed, m_RatePuan);
    // One reading of the clock serves both the Date header and the message id.
    const std::time_t now = std::time(nullptr);
    platform::MailMessage message;
    message.from = settings.from;
    message.to = {settings.to};
    message.text = FeedbackMail::Compose(settings.from, settings.to, FeedbackMail::Subject(info), m_Body, now,
                                         FeedbackMail::NewMessageId(settings.from, now));
    platform::NetPolicy::SetExtraCaFile(settings.caFile);
    platform::SmtpServer server = settings.Server();
    // The panel's limits replace the ones Server filled in, which is how SetTimeLimits takes
    // effect.
    server.connectTimeout = m_ConnectLimit;
    server.totalTimeout = m_TotalLimit;
    // Kept until Finish, which needs it to strike the password out of the failure detail before
    // logging.
    m_Password = settings.password;
    if (!m_Sender.Start(std::move(server), std::move(message)))
        return;
    // Set only once the sender has accepted the mail, since Update polls in this state alone. Were
    // it set after a refused start, no result would come and the button would stay disabled.
    m_State = MailState::Sending;
    SetSendEnabled(false);
    ShowStatus(std::string(SendingText(IsTurkish())));
}

void RatingPanel::Update()
{
    if (m_State != MailState::Sending)
        return;
    platform::NetResult result;
    if (m_Sender.Poll(result))
        Finish(result);
}

void RatingPanel::Finish(const platform::NetResult& result)
{
    // Enabled after success and failure alike, so a failed mail can be tried again; the typed text
    // is not cleared here.
    SetSendEnabled(true);
    m_LastFailure = result.failure;
    if (result.Ok())
    {
        m_State = MailState::Sent;
        engine::Log::Info("Mail send:\n" + m_Body);
        ShowStatus("");
        // A sent mail closes the form and shows the same part as a high rating does. After a
        // failure the form stays open with the reason below it.
        SetActive(m_Parts.feedbackRated, false);
        SetActive(m_Parts.feedbackStorePage, false);
        SetActive(m_Parts.alreadyRated, true);
    }
    else
    {
        m_State = MailState::Failed;
        engine::Log::Warning("Mail not sent: " + std::string(platform::NetFailureName(result.failure)) + " (" +
                             WithoutSecret(result.detail, m_Password) + ")");
        ShowStatus(std::string(FailureText(result.failure, IsTurkish())));
    }
    // The log line above was its last use, so the copy does not outlive the send.
    m_Password.clear();
}

void RatingPanel::SetSendEnabled(bool enabled)
{
    if (engine::Button* button = m_SendButton.Get())
        button->SetInteractable(enabled);
}

void RatingPanel::ShowStatus(std::string text)
{
    // Stored even when there is no text object to show it, so StatusLine stays correct.
    m_Status = std::move(text);
    if (engine::Text* line = m_StatusText.Get())
        line->SetText(m_Status);
}

std::string_view RatingPanel::SendingText(bool turkish) { return turkish ? "Gönderiliyor..." : "Sending..."; }

std::string_view RatingPanel::FailureText(platform::NetFailure failure, bool turkish)
{
    // There is no default case, so a compiler with switch warnings on can point out a new failure
    // kind that has no text. The views refer to string literals and never dangle.
    switch (failure)
    {
    case platform::NetFailure::None:
        return "";
    case platform::NetFailure::NotConfigured:
        return turkish ? "Geri bildirim ayarlı değil" : "Feedback is not set up";
    case platform::NetFailure::Unreachable:
    case platform::NetFailure::TimedOut:
        return turkish ? "Gönderilemedi: bağlantı yok" : "Not sent: no connection";
    case platform::NetFailure::Refused:
    case platform::NetFailure::BadAnswer:
        return turkish ? "Gönderilemedi: sunucu reddetti" : "Not sent: the server refused";
    case platform::NetFailure::Certificate:
        return turkish ? "Gönderilemedi: güvenli bağlantı yok" : "Not sent: no secure connection";
    }
    return "";
}

RatingPanelOwner* RatingPanelOwner::Find(engine::Scene& scene)
{
    // The search is by this interface, so the caller need not know which controller class the
    // scene holds.
    return scene.FindObjectOfType<RatingPanelOwner>(true);
}

} // namespace vh
