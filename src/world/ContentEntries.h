#pragma once

#include "engine/core/Config.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace vh
{

// Reads the list in `field` one entry at a time: readOne(entry config, index). A field that is not a list,
// and fields of an entry that nothing read, are content errors naming the field and the entry.
template <class ReadOne>
void ReadContentEntries(const engine::Config& config, std::string_view field, std::string_view expected,
                        ReadOne&& readOne)
{
    const nlohmann::json* list = config.Raw(field);
    if (!list)
        return;
    if (!list->is_array())
    {
        config.Fail(field, "expected " + std::string(expected));
        return;
    }
    for (std::size_t i = 0; i < list->size(); ++i)
    {
        const std::string label = std::string(field) + "[" + std::to_string(i) + "]";
        const engine::Config entry = config.Element((*list)[i], label);
        readOne(entry, i);
        for (const std::string& unread : entry.UnreadFields())
            config.Fail(field, "entry " + std::to_string(i) + " has no field '" + unread + "'");
    }
}

} // namespace vh
