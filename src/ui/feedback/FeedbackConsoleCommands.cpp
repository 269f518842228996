/*
 * Adds console commands that drive and inspect the rating panel, the feedback mail, the social
 * links and text fields. The handlers look their target up anew on each call, so a scene change
 * leaves them no stale pointer, and a missing panel, field or SocialMedya becomes an error result.
 * The acting commands call methods of those objects, while the print commands only report state.
 * Only "feedback send" outlives its call: it returns a pending step that polls the mail state
 * until sending has ended.
 */
#include "ui/feedback/FeedbackConsoleCommands.h"

#include "console/Console.h"
#include "console/ConsoleCall.h"
#include "console/ConsoleTarget.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "platform/links/LinkOpener.h"
#include "ui/feedback/FeedbackLinks.h"
#include "ui/feedback/MailSettings.h"
#include "ui/feedback/RatingPanel.h"
#include "ui/feedback/SocialMedya.h"

namespace vh
{
namespace
{
// Gives 0 to 15 for a hex digit in either case and -1 for other characters, so UnescapeTypedText
// can test and convert with the same function.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

const char* StateName(RatingPanel::MailState state)
{
    switch (state)
    {
    case RatingPanel::MailState::Idle:
        return "idle";
    case RatingPanel::MailState::Sending:
        return "sending";
    case RatingPanel::MailState::Sent:
        return "sent";
    case RatingPanel::MailState::Failed:
        return "failed";
    }
    return "?";
}

// Null when the active scene has no rating panel; the callers turn that into NoPanel().
RatingPanelOwner* Owner(ConsoleCall& call) { return RatingPanelOwner::Find(call.GetEngine().ActiveScene()); }

ConsoleResult NoPanel() { return ConsoleResult::Error("the scene has no rating panel"); }

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Counted in bytes, so a cut at this length can fall inside a UTF-8 character; "print mail" moves
// it back.
constexpr std::size_t kShownMessageBytes = 200;
} // namespace

std::string UnescapeTypedText(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '\\' || i + 1 == text.size())
        {
            out += text[i];
            continue;
        }
        const char next = text[i + 1];
        // In these branches the comma expression also steps over the second character, so it is
        // not read again as plain text.
        if (next == 'n')
            out += '\n', ++i;
        else if (next == 't')
            out += '\t', ++i;
        else if (next == '\\')
            out += '\\', ++i;
        else if (next == 'x' && i + 3 < text.size() + 0 && HexDigit(text[i + 2]) >= 0 && HexDigit(text[i + 3]) >= 0)
        {
            // For example, \x41 gives 4 * 16 + 1 = 65, the letter A. Moving on by 3 here and by 1
            // in the loop passes all four characters.
            out += static_cast<char>(HexDigit(text[i + 2]) * 16 + HexDigit(text[i + 3]));
            i += 3;
        }
        else
            out += text[i];
    }
    return out;
}

void RegisterFeedbackCommands(Console& console)
{
    // The same path as the window's text input: the field is focused and takes the text as typed.
    console.Register("type", "type PATH TEXT...", [](ConsoleCall& call) {
        engine::GameObject* object = nullptr;
        if (ConsoleResult found = ConsoleTarget::Find(call, 0, object); found.GetKind() == ConsoleResult::Kind::Error)
            return found;
        engine::InputField* field = object->GetComponent<engine::InputField>();
        if (!field)
            return ConsoleResult::Error("'" + object->Path() + "' has no text field");
        if (!field->IsInteractable())
            return ConsoleResult::Error("the text field '" + object->Path() + "' cannot be typed in now");
        // Argument 0 is the path; the others are joined with single spaces and unescaped only once
        // they are whole.
        std::string text;
        for (std::size_t i = 1; i < call.ArgCount(); ++i)
            text += (i > 1 ? " " : "") + call.Arg(i);
        field->Focus();
        field->TypeText(UnescapeTypedText(text));
        return ConsoleResult::Ok();
    });

    console.Register("rate", "rate pick|confirm|store|othergames [N]", [](ConsoleCall& call) {
        // Becomes the index into the choices: 0 pick, 1 confirm, 2 store, 3 othergames. The
        // branches below depend on that order.
        std::size_t which = 0;
        if (!call.ReadChoice(0, {"pick", "confirm", "store", "othergames"}, which))
            return call.ArgumentError();
        RatingPanelOwner* owner = Owner(call);
        if (!owner)
            return NoPanel();
        RatingPanel& panel = owner->Rating();
        if (which == 0)
        {
            int stars = 0;
            // Tested before Read so that a missing number gets its own message.
            if (!call.Has(1))
                return ConsoleResult::Error("rate pick needs N, the number of stars");
            if (!call.Read(1, stars))
                return call.ArgumentError();
            panel.RatePick(stars);
        }
        else if (call.Has(1))
            return ConsoleResult::Error("only rate pick takes N");
        else if (which == 1)
            panel.RateUs();
        else if (which == 2)
            panel.StoreAc();
        else if (std::string(owner->RatingOwnerType()) != "Menu")
            return ConsoleResult::Error("OtherGames is the main menu's only");
        else
            panel.OtherGames();
        return ConsoleResult::Ok();
    });

    console.Register("feedback send", "feedback send", [](ConsoleCall& call) {
        RatingPanelOwner* owner = Owner(call);
        if (!owner)
            return NoPanel();
        owner->Rating().SendMail();
        engine::Engine* engine = &call.GetEngine();
        // The scene can change between steps, so the step keeps only the engine and finds the
        // owner again each time. While the state is Sending it asks to be called again. A failed
        // mail also ends in Ok, so the outcome has to be read from the printed state.
        return ConsoleResult::Pending([engine](ConsoleCall& step) {
            RatingPanelOwner* o = RatingPanelOwner::Find(engine->ActiveScene());
            if (!o)
                return ConsoleResult::Error("the rating panel is gone");
            const RatingPanel& panel = o->Rating();
            if (panel.State() == RatingPanel::MailState::Sending)
                return ConsoleResult::Continue();
            step.Print(std::string("mail ") + StateName(panel.State()) +
                       (panel.StatusLine().empty() ? "" : " " + Quoted(panel.StatusLine())));
            return ConsoleResult::Ok();
        });
    });

    console.Register("print rate", "print rate", [](ConsoleCall& call) {
        RatingPanelOwner* owner = Owner(call);
        if (!owner)
            return NoPanel();
        RatingPanel& panel = owner->Rating();
        // One mark per star: * for lit, . for unlit, ? for no image, so three lit stars read
        // "***..". Lit is judged by the sprite the image holds, which shows the display itself
        // beside the Picked() and Rated() numbers.
        std::string stars;
        for (int n = 1; n <= 5; ++n)
        {
            const engine::Image* star = panel.Star(n);
            stars += !star ? '?' : (star->GetSprite() == panel.StarOn() ? '*' : '.');
        }
        call.Print(std::string("rating ") + owner->RatingOwnerType() + " stars " + stars + " picked " +
                   std::to_string(panel.Picked()) + " rated " + std::to_string(panel.Rated()));
        return ConsoleResult::Ok();
    });

    console.Register("print mail", "print mail", [](ConsoleCall& call) {
        RatingPanelOwner* owner = Owner(call);
        if (!owner)
            return NoPanel();
        const RatingPanel& panel = owner->Rating();
        call.Print(std::string("mail ") + StateName(panel.State()));
        call.Print("status " + Quoted(panel.StatusLine()));
        call.Print("last " + std::string(platform::NetFailureName(panel.LastFailure())));
        const engine::InputField* field = panel.Message();
        if (!field)
            call.Print("message none");
        else if (field->GetText().size() <= kShownMessageBytes)
            call.Print("message " + Quoted(field->GetText()));
        else
        {
            // Cut between code points, and say how long the whole text is.
            std::size_t cut = kShownMessageBytes;
            // Bytes of the form 10xxxxxx continue a UTF-8 character. If a two-byte character fills
            // bytes 199 and 200, cut goes from 200 to 199 and the whole character is left out. The
            // text is longer than 200 bytes in this branch, so the first index exists.
            while (cut > 0 && (static_cast<unsigned char>(field->GetText()[cut]) & 0xC0) == 0x80)
                --cut;
            call.Print("message " + Quoted(field->GetText().substr(0, cut)) + "... (" +
                       std::to_string(field->Length()) + " characters)");
        }
        const engine::Button* send = panel.SendButton();
        call.Print(std::string("send button ") + (!send ? "none" : (send->IsInteractable() ? "on" : "off")));
        const MailSettings settings = MailSettings::Read();
        // Empty means that no problem was found, which prints as "ready"; otherwise the problem
        // text itself is printed.
        const std::string problem = settings.Problem();
        call.Print("server " + settings.host + ":" + std::to_string(settings.port));
        call.Print("setup " + (problem.empty() ? std::string("ready") : problem));
        return ConsoleResult::Ok();
    });

    console.Register("links", "links instagram|facebook|twitter|web", [](ConsoleCall& call) {
        std::size_t which = 0;
        if (!call.ReadChoice(0, {"instagram", "facebook", "twitter", "web"}, which))
            return call.ArgumentError();
        // The search takes in inactive objects, so a hidden SocialMedya gets its own error below
        // instead of being reported as missing.
        SocialMedya* social = call.GetEngine().ActiveScene().FindObjectOfType<SocialMedya>(true);
        if (!social)
            return ConsoleResult::Error("the scene has no SocialMedya");
        if (!social->IsActiveAndEnabled())
            return ConsoleResult::Error("the social links are not on screen now");
        // Not waited for: the console may lose the focus meanwhile (focus lost), as an app taking the link does.
        switch (which)
        {
        case 0:
            social->Instagram();
            break;
        case 1:
            social->Facebook();
            break;
        case 2:
            social->Twitter();
            break;
        // ReadChoice lets four words through, so this is index 3: the word "web" runs
        // GooglePlus().
        default:
            social->GooglePlus();
            break;
        }
        return ConsoleResult::Ok();
    });

    console.Register("print links", "print links [opened]", [](ConsoleCall& call) {
        if (call.Has(0) && call.Arg(0) != "opened")
            return ConsoleResult::Error("expected nothing or 'opened', not '" + call.Arg(0) + "'");
        // May be null. That is an error for "opened", which then has no list to show, while the
        // plain form still prints the links and ends with "opener none".
        const platform::LinkOpener* opener = platform::LinkOpener::Of(call.GetEngine());
        if (call.Has(0))
        {
            if (!opener)
                return ConsoleResult::Error("this run has no link opener");
            for (const std::string& link : opener->Opened())
                call.Print("opened " + link);
            return ConsoleResult::Ok();
        }
        for (const auto& [key, value] : FeedbackLinks::All())
            call.Print(key + " " + value);
        call.Print("store page " + FeedbackLinks::GameStorePage());
        call.Print("other game " + FeedbackLinks::OtherGameStorePage());
        if (!opener)
            call.Print("opener none");
        else
        {
            call.Print(std::string("opener ") +
                       (opener->GetMode() == platform::LinkOpener::Mode::Open ? "system" : "recorder"));
            call.Print("opened " + std::to_string(opener->Opened().size()) + " last " +
                       (opener->Last().empty() ? std::string("none") : opener->Last()));
        }
        return ConsoleResult::Ok();
    });
}

} // namespace vh
