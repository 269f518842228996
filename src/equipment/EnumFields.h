#pragma once

#include "engine/core/Config.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace vh
{

// An enumeration field written by name ("FullAuto") or by number (2); `parse` maps a name to a value.
template <class Enum, class Parse>
void ReadEnumField(const engine::Config& config, std::string_view field, Enum& out, Parse parse,
                   std::string_view expected)
{
    const nlohmann::json* raw = config.Raw(field);
    if (!raw)
        return;
    std::optional<Enum> parsed;
    if (raw->is_string())
        parsed = parse(raw->get<std::string>());
    else if (raw->is_number_integer())
        parsed = parse(std::to_string(raw->get<int>()));
    if (parsed)
        out = *parsed;
    else
        config.Fail(field, std::string("expected ") + std::string(expected));
}

} // namespace vh
