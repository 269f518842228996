/*
 * Gives the ammunition code one place for property names and for reading and writing them on an
 * item. The yes/no readers test whether a property exists, except MagazineInserted, which reads
 * the stored flag. The number readers return 0 when the property is missing, so callers that must
 * tell "missing" from "empty" check IsLoadable or HasProperty first.
 */
#pragma once

#include "items/SavableItem.h"

#include <string>
#include <string_view>

// The properties ammunition, magazines and weapons are described by, and their readers.
namespace vh::AmmoProperties
{

inline constexpr std::string_view AmmoTypeName = "Ammo Type";
inline constexpr std::string_view IsAmmo = "Is Ammo";
inline constexpr std::string_view Ammo = "Ammo";
inline constexpr std::string_view AmmoCapacity = "Ammo Capacity";
inline constexpr std::string_view IsAmmoMag = "Is Ammo Mag";
inline constexpr std::string_view RequiresAmmoMag = "Requires Ammo Mag";
inline constexpr std::string_view HasAmmoMag = "Has Ammo Mag";

// The calibre text, or null without "Ammo Type".
inline const std::string* AmmoType(const SavableItem& item)
{
    // The returned pointer leads into the item's own values, so it must not outlive them.
    const ItemProperty::Value* type = item.GetPropertyValue(AmmoTypeName);
    return type ? &type->m_String : nullptr;
}
inline bool IsMagazine(const SavableItem& item) { return item.HasProperty(IsAmmoMag); }
inline bool IsLoadable(const SavableItem& item) { return item.HasProperty(AmmoCapacity) && item.HasProperty(Ammo); }
inline bool IsMagazineFed(const SavableItem& item)
{
    // A magazine is excluded even if it has the other properties, so it can never be asked for a
    // magazine itself.
    return IsLoadable(item) && item.HasProperty(RequiresAmmoMag) && !IsMagazine(item);
}
inline int Loaded(const SavableItem& item)
{
    const ItemProperty::Value* v = item.GetPropertyValue(Ammo);
    return v ? v->m_Int.Current() : 0;
}
inline int Capacity(const SavableItem& item)
{
    const ItemProperty::Value* v = item.GetPropertyValue(AmmoCapacity);
    return v ? v->m_Int.Current() : 0;
}
inline bool MagazineInserted(const SavableItem& item)
{
    const ItemProperty::Value* v = item.GetPropertyValue(HasAmmoMag);
    return v && v->m_Bool;
}
// Only the current value changes; the default stays.
inline void SetInt(SavableItem& item, std::string_view name, int value)
{
    // A missing property is skipped silently; callers that need the write to happen check for it
    // beforehand.
    if (ItemProperty::Value* v = item.GetPropertyValue(name))
        v->SetValue(ItemProperty::Type::Int, ItemProperty::Int(value, v->m_Int.Default()));
}
inline void SetLoaded(SavableItem& item, int rounds) { SetInt(item, Ammo, rounds); }

} // namespace vh::AmmoProperties
