#pragma once

#include <cstdint>
#include <string_view>

namespace vh::engine
{
class Config;
}

namespace vh
{

// A layer mask as content writes it: a list of layer names (["Default", "Terrain"]). An unknown name is a
// content error; an absent field keeps the mask.
void ReadLayerMask(const engine::Config& config, std::string_view field, std::uint32_t& mask);

} // namespace vh
