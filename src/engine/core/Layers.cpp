/*
 * Maps layer names to numbers through one table shared by the whole program. The table starts with
 * built-in names, and the first lookup loads layers.json over them.
 */
#include "engine/core/Layers.h"

#include "engine/core/Content.h"
#include "engine/core/Log.h"

#include <array>
#include <nlohmann/json.hpp>

namespace vh::engine
{
namespace
{
// Slots without a name here, such as 3, stay empty and count as unnamed.
std::array<std::string, Layers::kCount>& Names()
{
    static std::array<std::string, Layers::kCount> names = [] {
        std::array<std::string, Layers::kCount> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}

bool& Loaded()
{
    static bool loaded = false;
    return loaded;
}

void EnsureLoaded()
{
    if (!Loaded())
        Layers::Load();
}
} // namespace

void Layers::Load()
{
    // Set before reading, so a missing or broken file is not tried again on every lookup.
    Loaded() = true;
    if (!Content::Exists("layers.json"))
        return;
    auto j = Content::ReadJson("layers.json");
    if (!j || !j->is_object())
        return;
    for (auto it = j->begin(); it != j->end(); ++it)
    {
        int index = -1;
        // The number is read only once the value is known to be an integer. 31 passes; 32, -1 and
        // 2.5 are logged and skipped, and the other entries still load.
        if (!it.value().is_number_integer() || (index = it.value().get<int>()) < 0 || index >= kCount)
        {
            Log::Error("layers.json: layer '" + it.key() + "' needs a number from 0 to 31");
            continue;
        }
        // Replaces a built-in name in the same slot.
        Names()[static_cast<std::size_t>(index)] = it.key();
    }
}

// The match is case-sensitive, and -1 means no layer has the name.
int Layers::NameToLayer(std::string_view name)
{
    EnsureLoaded();
    for (int i = 0; i < kCount; ++i)
        if (!Names()[static_cast<std::size_t>(i)].empty() && Names()[static_cast<std::size_t>(i)] == name)
            return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer)
{
    EnsureLoaded();
    // Gives numbers out of range a lasting string to refer to.
    static const std::string none;
    return layer >= 0 && layer < kCount ? Names()[static_cast<std::size_t>(layer)] : none;
}

std::uint32_t Layers::GetMask(std::initializer_list<std::string_view> names)
{
    std::uint32_t mask = 0;
    for (std::string_view n : names)
        mask |= Bit(NameToLayer(n));
    return mask;
}

} // namespace vh::engine
