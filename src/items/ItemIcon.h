#pragma once

#include "engine/math/Math.h"

#include <array>
#include <string>
#include <string_view>

namespace vh
{

// Icons are drawn, not loaded: a shape from the icon painter's set (docs/content.md) in a main colour and an
// optional accent colour for the detail (a blade, a label, a cap).
struct ItemIcon
{
    std::string m_Shape;
    engine::Color m_Color = engine::Color::White();
    engine::Color m_Accent = engine::Color::Clear();
};

// Every shape the icon painter draws; content may use no other.
inline constexpr std::array<std::string_view, 53> IconShapes = {
    "anvil",    "apple",    "arrow",    "axe",      "bandage",  "bed",    "bolt",       "bone",     "boots",
    "bottle",   "bow",      "box",      "bullet",   "campfire", "can",    "chestplate", "cloth",    "club",
    "coal",     "crossbow", "fragment", "furnace",  "hammer",   "helmet", "knife",      "lamp",     "leather",
    "leggings", "log",      "mace",     "machete",  "magazine", "meat",   "medkit",     "ore",      "pickaxe",
    "pistol",   "plan",     "powder",   "revolver", "rifle",    "rock",   "shell",      "shotgun",  "sleeping_bag",
    "smg",      "snack",    "spear",    "spikes",   "table",    "tent",   "torch",      "workbench"};

} // namespace vh
