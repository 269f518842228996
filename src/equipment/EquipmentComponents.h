#pragma once

namespace vh
{
// The held objects and their manager, the damage receivers and damage areas, by their own names.
void RegisterEquipmentComponents();
} // namespace vh
