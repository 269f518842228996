/*
 * Gathers the feedback mail's settings and decides whether they are complete enough to send with.
 * ProvisionPassword has to run before Read for a password from the local file to be seen. The
 * caller then asks Problem and uses Server only when the answer is empty. caFile is not part of
 * Server; the caller applies it separately.
 */
#include "ui/feedback/MailSettings.h"

#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "persistence/ServiceSettings.h"
#include "persistence/SettingsStore.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace vh
{

MailSettings MailSettings::Read()
{
    MailSettings s;
    s.from = ServiceSettings::String("mailFrom");
    s.to = ServiceSettings::String("mailTo");
    s.host = ServiceSettings::String("SmtpHost");
    s.port = ServiceSettings::Int("SmtpPort");
    s.caFile = ServiceSettings::String("NetCaFile");
    SettingsStore& settings = SettingsStore::Get();
    // A value of another type counts as no password: it stays empty here and Problem reports it.
    if (settings.TypeOf(kPasswordKey) == platform::ValueType::String)
        s.password = settings.GetString(kPasswordKey);
    return s;
}

bool MailSettings::IsPlaceholder(const std::string& value)
{
    return value.empty() || value == kFromPlaceholder || value == kToPlaceholder || value == kPasswordPlaceholder ||
           (value.front() == '[' && value.back() == ']');
}

std::string MailSettings::Problem() const
{
    if (IsPlaceholder(from))
        return "mailFrom is not set";
    if (IsPlaceholder(to))
        return "mailTo is not set";
    if (IsPlaceholder(password))
        return std::string(kPasswordKey) + " is not set";
    if (!platform::SmtpClient::IsSafeAddress(from) || from.find('@') == std::string::npos)
        return "mailFrom is not a usable address";
    if (!platform::SmtpClient::IsSafeAddress(to) || to.find('@') == std::string::npos)
        return "mailTo is not a usable address";
    std::string why;
    // An empty URL means the host or port cannot be used, and UrlFor has put the reason in why.
    if (platform::SmtpClient::UrlFor(Server(), why).empty())
        return why;
    return {};
}

platform::SmtpServer MailSettings::Server() const
{
    platform::SmtpServer server;
    server.host = host;
    server.port = port;
    // Port 465 is the one where TLS starts with the connection; 587, for example, leaves this
    // false.
    server.implicitTls = port == 465;
    server.user = from;
    server.password = password;
    server.connectTimeout = std::chrono::seconds(10);
    server.totalTimeout = std::chrono::seconds(30);
    return server;
}

bool MailSettings::ProvisionPassword()
{
    SettingsStore& settings = SettingsStore::Get();
    // A password already stored wins, so a later edit of the local file changes nothing.
    if (settings.TypeOf(kPasswordKey) == platform::ValueType::String && !settings.GetString(kPasswordKey).empty())
        return false;
    namespace fs = std::filesystem;
    fs::path content(engine::Content::Directory());
    // "game/content/" has no file name, so parent_path first only drops the slash and leaves
    // "game/content". Without this step the file would be looked for inside content instead of
    // beside it.
    if (!content.has_filename())
        content = content.parent_path();
    const fs::path file = content.parent_path() / kLocalFile;
    std::error_code ec;
    if (!fs::is_regular_file(file, ec))
        return false;
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, broken JSON yields a discarded value, which the test below catches.
    const nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
    const auto found = json.is_object() ? json.find(kPasswordKey) : json.end();
    if (json.is_discarded() || !json.is_object() || found == json.end() || !found->is_string())
    {
        engine::Log::Warning(file.string() + ": expected one object with the string \"" + kPasswordKey + "\"");
        return false;
    }
    const std::string password = found->get<std::string>();
    if (IsPlaceholder(password))
        return false;
    settings.SetString(kPasswordKey, password);
    if (!settings.Flush())
    {
        engine::Log::Warning(std::string("The mail password could not be written to the settings store"));
        return false;
    }
    engine::Log::Info(std::string("Feedback: the mail password was taken from ") + kLocalFile);
    return true;
}

} // namespace vh
