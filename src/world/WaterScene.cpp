/*
 * Reads two mini-map marker references from the configuration and shows or hides them as a pair; a
 * reference that is not set is skipped, so one lake alone works too.
 */
#include "world/WaterScene.h"

#include "engine/core/Config.h"
#include "platform/minimap/MinimapMarker.h"

namespace vh
{

void WaterScene::Configure(const engine::Config& c)
{
    c.ReadRef("Lake1", Lake1);
    c.ReadRef("Lake2", Lake2);
}

void WaterScene::ActiveIt()
{
    for (const auto& lake : {Lake1, Lake2})
        if (platform::MinimapMarker* marker = lake.Get())
            marker->Show();
}

void WaterScene::DisableIt()
{
    for (const auto& lake : {Lake1, Lake2})
        if (platform::MinimapMarker* marker = lake.Get())
            marker->Hide();
}

} // namespace vh
