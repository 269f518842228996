#pragma once

namespace vh
{

// AmmoDragHandler and ItemUnload, by their own names.
void RegisterAmmoComponents();

} // namespace vh
