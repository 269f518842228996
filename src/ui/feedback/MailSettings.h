#pragma once

#include "platform/net/SmtpClient.h"

#include <string>

namespace vh
{

// The feedback mail's settings: "mailFrom", "mailTo", "SmtpHost", "SmtpPort" and "NetCaFile" from the service
// settings (content/services.json, overridden by the settings store), and the sender's password
// "mailFromPassword", which lives only in settings.db. Every copy of the game carries that password: it must
// belong to a submission account that can send only to mailTo.
struct MailSettings
{
    static constexpr const char* kPasswordKey = "mailFromPassword";
    // What the settings hold until the operator sets them.
    static constexpr const char* kFromPlaceholder = "[Your mail from which messages will be sent]";
    static constexpr const char* kPasswordPlaceholder = "[Password to mailFrom]";
    static constexpr const char* kToPlaceholder = "[Your feedback mail]";
    // The operator's file beside content/, never in the repository, that may carry the password.
    static constexpr const char* kLocalFile = "services.local.json";

    std::string from;
    std::string to;
    std::string password;
    std::string host;
    int port = 587;
    std::string caFile;

    static MailSettings Read();

    // "" when a mail can be sent, else what is missing or unusable (never a value of the password).
    std::string Problem() const;
    // A server with the password, 10 s to connect and 30 s in all.
    platform::SmtpServer Server() const;

    static bool IsPlaceholder(const std::string& value);
    // Copies "mailFromPassword" from services.local.json into the settings store (flushed; the file is
    // owner-only) when the store has none. The value is never logged. True when a password was copied.
    static bool ProvisionPassword();
};

} // namespace vh
