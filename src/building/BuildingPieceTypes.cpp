/*
 * Holds the fixed table of piece types and finds the type of a placed object from its name. Match
 * tries the types in table order and returns an index into All().
 */
#include "building/BuildingPieceTypes.h"

namespace vh
{

const std::array<BuildingPieceType, BuildingPieceTypes::kCount>& BuildingPieceTypes::All()
{
    // Object names may contain spaces where the key prefix has underscores, as in "Ceiling Light"
    // and "Ceiling_Light". The table is static, so the returned reference stays valid.
    static constexpr std::array<BuildingPieceType, kCount> kTypes = {{
        {"Platform_Wood", "Platform_Wood"},
        {"Wall_Wood", "Wall_Wood"},
        {"Stairs_Wood", "Stairs_Wood"},
        {"L Shaped Stairs_Wood", "L_Shaped_Stairs_Wood"},
        {"Floor_Wood", "Floor_Wood"},
        {"Doorway_Wood", "Doorway_Wood"},
        {"Door_Wood", "Door_Wood"},
        {"Window_Wood", "Window_Wood"},
        {"Window Frame_Wood", "Window_Frame_Wood"},
        {"Anvil", "Anvil"},
        {"Campfire", "Campfire"},
        {"Ceiling Light", "Ceiling_Light"},
        {"Furnace", "Furnace"},
        {"Sleeping Bag", "Sleeping_Bag"},
        {"Wooden Bed", "Wooden_Bed"},
        {"Storage Box", "Storage_Box"},
    }};
    return kTypes;
}

std::optional<std::size_t> BuildingPieceTypes::Match(std::string_view name)
{
    constexpr std::string_view clone = "(Clone)";
    for (std::size_t i = 0; i < kCount; ++i)
    {
        const std::string_view object = All()[i].ObjectName;
        if (!name.starts_with(object))
            continue;
        std::string_view rest = name.substr(object.size());
        // "Anvil(Clone)" leaves "(Clone)" and matches, while "Anvil2" leaves "2" and does not.
        // Testing the size first keeps substr within range.
        if (rest.empty() || rest == clone ||
            (rest.size() == 2 * clone.size() && rest.starts_with(clone) && rest.substr(clone.size()) == clone))
            return i;
    }
    return std::nullopt;
}

} // namespace vh
