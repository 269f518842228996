/*
 * Filters links before they reach the system. Open asks Refusal for a reason and stops if there is
 * one; otherwise it notes the link, then logs it or hands it to SDL, depending on the mode.
 */
#include "platform/links/LinkOpener.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <algorithm>

namespace vh::platform
{
namespace
{
// Changes only A to Z, so the result does not depend on the locale.
std::string AsciiLower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool IsSchemeCharacter(char c, bool first)
{
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    return letter || (!first && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
}
} // namespace

// Replaces the earlier list. Schemes are stored in lower case because Refusal compares them that
// way.
void LinkOpener::SetAppSchemes(std::vector<std::string> schemes)
{
    m_AppSchemes.clear();
    for (const std::string& scheme : schemes)
        if (!scheme.empty())
            m_AppSchemes.push_back(AsciiLower(scheme));
}

std::string LinkOpener::Refusal(std::string_view url) const
{
    if (url.empty())
        return "no link is set";
    // Nothing that could end the argument or the line it is handed over in.
    for (const char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F || c == '"' || c == '\'' || c == '\\' || c == '`')
            return "the link holds a space, quote or control character";
    // The first colon ends the scheme; later ones, as before a port, do not matter.
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0)
        return "the link has no scheme";
    for (std::size_t i = 0; i < colon; ++i)
        if (!IsSchemeCharacter(url[i], i == 0))
            return "the link has no scheme";
    const std::string scheme = AsciiLower(url.substr(0, colon));
    if (scheme == "https" || scheme == "http")
        return url.substr(colon).rfind("://", 0) == 0 && url.size() > colon + 3 ? "" : "the link names no host";
    if (std::find(m_AppSchemes.begin(), m_AppSchemes.end(), scheme) != m_AppSchemes.end())
        return "";
    return "the scheme '" + scheme + "' is not one the game opens";
}

bool LinkOpener::Open(const std::string& url)
{
    if (const std::string why = Refusal(url); !why.empty())
    {
        // Quoted from the first refused character on would be unsafe in a log line; the reason is enough.
        engine::Log::Warning("Link refused: " + why);
        return false;
    }
    // Noted before SDL is tried, so a link that SDL fails to open is listed too.
    m_Opened.push_back(url);
    m_Last = url;
    if (m_Mode == Mode::Record)
    {
        engine::Log::Info("Link: " + url);
        return true;
    }
    if (SDL_OpenURL(url.c_str()) != 0)
    {
        engine::Log::Warning("Link: " + url + " could not be opened: " + SDL_GetError());
        return false;
    }
    engine::Log::Info("Link: " + url);
    return true;
}

} // namespace vh::platform
