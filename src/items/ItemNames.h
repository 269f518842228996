#pragma once

#include <array>
#include <string_view>

// Item names that game code refers to directly. Code uses these instead of writing the names again, and the
// content check proves that every one of them exists in content/items.json.
namespace vh::ItemNames
{

inline constexpr std::string_view Log = "Log";
inline constexpr std::string_view Coal = "Coal";
inline constexpr std::string_view Stone = "Stone";
inline constexpr std::string_view MetalOre = "Metal Ore";
inline constexpr std::string_view SulfurOre = "Sulfur Ore";
inline constexpr std::string_view MetalFragment = "Metal Fragment";
inline constexpr std::string_view Cloth = "Cloth";
inline constexpr std::string_view Leather = "Leather";
inline constexpr std::string_view Bone = "Bone";
inline constexpr std::string_view RawMeat = "Raw Meat";
inline constexpr std::string_view CookedMeat = "Cooked Meat";
inline constexpr std::string_view WaterBottle = "Water Bottle";
inline constexpr std::string_view RefillableBottle = "Refillable Bottle";
inline constexpr std::string_view BigFoodCan = "Big Food Can";
inline constexpr std::string_view AmmoMagazine = "Ammo Magazine";
inline constexpr std::string_view HuntingBow = "Hunting Bow";
inline constexpr std::string_view PistolBullet = "Pistol Bullet";
inline constexpr std::string_view MetalHatchet = "Metal Hatchet";
inline constexpr std::string_view MetalPickaxe = "Metal Pickaxe";
inline constexpr std::string_view Pistol = "Pistol";
inline constexpr std::string_view IronSpear = "Iron Spear";
inline constexpr std::string_view BuildingPlan = "Building Plan";
inline constexpr std::string_view BuildingHammer = "Building Hammer";
inline constexpr std::string_view Workbench = "Workbench";
inline constexpr std::string_view Campfire = "Campfire";
inline constexpr std::string_view Furnace = "Furnace";
inline constexpr std::string_view Anvil = "Anvil";
inline constexpr std::string_view StorageBox = "Storage Box";
inline constexpr std::string_view MetalStorageBox = "Metal Storage Box";
inline constexpr std::string_view SleepingBag = "Sleeping Bag";
inline constexpr std::string_view Revolver = "Revolver";

struct NamedCount
{
    std::string_view m_Name;
    int m_Count;
};

// The fixed kit of a new game and of every respawn: one each into "Hotbar" in this order, then the stacks
// into "Inventory".
inline constexpr std::array<std::string_view, 6> KitHotbar = {MetalHatchet, MetalPickaxe, Pistol,
                                                              IronSpear,    BuildingPlan, RefillableBottle};
inline constexpr std::array<NamedCount, 3> KitInventory = {{
    {PistolBullet, 30},
    {CookedMeat, 20},
    {WaterBottle, 20},
}};

// The only recipes the player's own inventory screen offers; a workbench offers every craftable item.
inline constexpr std::array<std::string_view, 8> InventoryRecipes = {
    Workbench, Campfire, "Stone Hatchet", "Stone Pickaxe", "Wooden Spear", "Torch", BuildingPlan, "Bandage"};

// Materials whose names the recipe rows show translated in Turkish.
struct Translation
{
    std::string_view m_Name;
    std::string_view m_Turkish;
};
inline constexpr std::array<Translation, 6> TranslatedMaterials = {{
    {Log, "Odun"},
    {Stone, "Taş"},
    {MetalFragment, "Metal Parçası"},
    {Cloth, "Kumaş"},
    {Leather, "Deri"},
    {Bone, "Kemik"},
}};

} // namespace vh::ItemNames
