#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace vh::engine
{

// Where authored data lives: $VH_CONTENT_DIR, else the source tree's content/ folder, unless set explicitly.
class Content
{
public:
    static const std::string& Directory();
    static void SetDirectory(std::string directory);
    static std::string Path(std::string_view relative);
    static bool Exists(std::string_view relative);

    // The text of a file of the content folder; nullopt and `error` when it cannot be read.
    static std::optional<std::string> ReadText(std::string_view relative, std::string& error);
    // nullopt and `error` (with the line and column) when `text` is not valid JSON.
    static std::optional<nlohmann::json> ParseJson(std::string_view text, std::string& error);
    // Both; on failure logs one error line naming the file and what went wrong.
    static std::optional<nlohmann::json> ReadJson(std::string_view relative);
};

} // namespace vh::engine
