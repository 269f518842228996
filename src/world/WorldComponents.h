#pragma once

namespace vh
{
// The island generator, its map palette and the water scene; the resources (trees, rocks, trunks, the tree
// manager), the loot containers and the small world utilities, by their own names; and the operations
// LootContainerOpener.LootAll and MassiveFoliageMeshPlacer.AddDetails.
void RegisterWorldComponents();
} // namespace vh
