#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vh
{

// What a tool is for; a resource yields only to a tool with its purpose. The numbers are the game's own.
enum class ToolPurpose : std::int32_t
{
    CutWood = 0,
    BreakRocks = 1,
};

// "CutWood" or "BreakRocks", as content and the console write them.
constexpr std::string_view ToolPurposeName(ToolPurpose purpose)
{
    return purpose == ToolPurpose::CutWood ? "CutWood" : "BreakRocks";
}

constexpr std::optional<ToolPurpose> ParseToolPurpose(std::string_view text)
{
    if (text == "CutWood" || text == "0")
        return ToolPurpose::CutWood;
    if (text == "BreakRocks" || text == "1")
        return ToolPurpose::BreakRocks;
    return std::nullopt;
}

} // namespace vh
