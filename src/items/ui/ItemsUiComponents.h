#pragma once

namespace vh
{

// Slot, ItemContainer, GUIController and ItemDragHandler, by their own names.
void RegisterItemsUiComponents();

} // namespace vh
