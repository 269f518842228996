/*
 * Declares the one call that registers the build kit's components.
 */
#pragma once

namespace vh::platform
{
void RegisterBuildKitComponents();
}
