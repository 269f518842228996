/*
 * Finds the content folder and reads files below it as text or JSON. One process-wide string holds
 * the folder, and Path puts it in front of the relative names that Exists and ReadText receive.
 * ReadJson chains ReadText and ParseJson: the first one to fail leaves its reason in a shared
 * error string, which is then logged after the file's name. Changing the folder affects later
 * calls only.
 */
#include "engine/core/Content.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#ifndef VH_SOURCE_CONTENT_DIR
#define VH_SOURCE_CONTENT_DIR "content"
#endif

namespace vh::engine
{
namespace
{
std::string& Dir()
{
    // Runs once, on the first use of the folder, so changing the environment variable afterwards
    // has no effect. A variable set to an empty string counts as not set.
    static std::string dir = [] {
        if (const char* env = std::getenv("VH_CONTENT_DIR"); env && *env)
            return std::string(env);
        return std::string(VH_SOURCE_CONTENT_DIR);
    }();
    return dir;
}
} // namespace

const std::string& Content::Directory() { return Dir(); }
void Content::SetDirectory(std::string directory) { Dir() = std::move(directory); }

std::string Content::Path(std::string_view relative) { return Dir() + "/" + std::string(relative); }

bool Content::Exists(std::string_view relative)
{
    // With an error code the check answers false on a file system error instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(Path(relative), ec);
}

std::optional<std::string> Content::ReadText(std::string_view relative, std::string& error)
{
    const std::string path = Path(relative);
    // Binary mode keeps line endings as they are in the file on every platform.
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        error = "couldn't be opened (" + path + ")";
        return std::nullopt;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

std::optional<nlohmann::json> Content::ParseJson(std::string_view text, std::string& error)
{
    // With exceptions turned off, a failed parse comes back as a discarded value.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_discarded())
        return j;
    // Parse again with exceptions only to learn where it broke.
    try
    {
        nlohmann::json unused = nlohmann::json::parse(text);
        error = "is not valid JSON";
    }
    // Not only parse_error: a number too large for any number type is an out_of_range.
    catch (const nlohmann::json::exception& e)
    {
        error = std::string("is not valid JSON: ") + e.what();
    }
    return std::nullopt;
}

std::optional<nlohmann::json> Content::ReadJson(std::string_view relative)
{
    std::string error;
    std::optional<nlohmann::json> j;
    if (const auto text = ReadText(relative, error))
        j = ParseJson(*text, error);
    if (!j)
        Log::Error(std::string(relative) + ": " + error);
    return j;
}

} // namespace vh::engine
