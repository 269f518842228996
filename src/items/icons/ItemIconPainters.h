#pragma once

namespace vh
{
// Teaches the engine's icon painter the items' shapes, every name of IconShapes (items/ItemIcon.h).
void RegisterItemIconPainters();
} // namespace vh
