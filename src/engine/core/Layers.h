#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace vh::engine
{

// The 32 object layers, named in content/layers.json, and masks built from the names.
class Layers
{
public:
    static constexpr int kCount = 32;
    static constexpr std::uint32_t kEverything = 0xFFFFFFFFu;
    static constexpr int kDefault = 0;
    static constexpr int kIgnoreRaycast = 2;

    // -1 when no layer has the name.
    static int NameToLayer(std::string_view name);
    static const std::string& LayerToName(int layer);
    static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
    static std::uint32_t Bit(int layer) { return layer >= 0 && layer < kCount ? 1u << layer : 0u; }
    // Reads content/layers.json; the built-in names stay where the file is missing or leaves a gap.
    static void Load();
};

} // namespace vh::engine
