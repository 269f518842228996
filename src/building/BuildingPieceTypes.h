#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace vh
{

// The socket pieces' sixteen types in the order they are matched, written and restored: the object name the
// placed pieces carry and the key prefix of their records.
struct BuildingPieceType
{
    std::string_view ObjectName;
    std::string_view KeyPrefix;
};

class BuildingPieceTypes
{
public:
    static constexpr std::size_t kCount = 16;
    static const std::array<BuildingPieceType, kCount>& All();
    // The first type whose object name is `name`, or that followed by "(Clone)" or "(Clone)(Clone)".
    static std::optional<std::size_t> Match(std::string_view name);
};

} // namespace vh
