/*
 * Turns a list of layer names from the config into a bit mask, one bit for each layer, and hands
 * it over only after the whole list has been resolved.
 */
#include "player/LayerMaskField.h"

#include "engine/core/Config.h"
#include "engine/core/Layers.h"

#include <string>
#include <vector>

namespace vh
{

void ReadLayerMask(const engine::Config& config, std::string_view field, std::uint32_t& mask)
{
    std::vector<std::string> names;
    if (!config.Read(field, names))
        return;
    std::uint32_t read = 0;
    for (const std::string& name : names)
    {
        const int layer = engine::Layers::NameToLayer(name);
        if (layer < 0)
        {
            config.Fail(field, "there is no layer '" + name + "' (content/layers.json)");
            return;
        }
        read |= engine::Layers::Bit(layer);
    }
    // Reached only when no name failed, so an error halfway through the list never leaves the
    // caller with half a mask.
    mask = read;
}

} // namespace vh
