#pragma once

namespace vh::engine
{
class Scene;
}

namespace vh
{

// Starting over: every furnace, campfire and anvil of the scene (by their tags) is destroyed and its slot
// records deleted, so that at the next launch no station of the old game comes back with its items. Returns
// how many were removed. The save's "Saved" flag and the buildings are the start-over's own business.
int DestroyStationsAndRecords(engine::Scene& scene);

} // namespace vh
