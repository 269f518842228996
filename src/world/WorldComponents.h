#pragma once

namespace vh
{
// The island generator, the resources (trees, rocks, trunks, the tree manager), the loot containers and the
// small world utilities, by their own names; and LootContainerOpener's "LootAll" operation.
void RegisterWorldComponents();
} // namespace vh
