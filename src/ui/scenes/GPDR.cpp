/*
 * Requests the advertising consent at scene start; without an advertising service nothing happens.
 */
#include "ui/scenes/GPDR.h"

#include "engine/core/Scene.h"
#include "platform/ads/AdService.h"

namespace vh
{

void GPDR::Start()
{
    if (platform::AdService* ads = platform::AdService::Of(GetScene().GetEngine()))
        ads->RequestConsent();
}

} // namespace vh
