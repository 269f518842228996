#pragma once

#include <nlohmann/json.hpp>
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
    // Parses a JSON file of the content folder; on failure logs an error naming the file and the place.
    static std::optional<nlohmann::json> ReadJson(std::string_view relative);
};

} // namespace vh::engine
