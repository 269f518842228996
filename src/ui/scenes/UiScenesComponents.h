#pragma once

namespace vh
{

// The scene-flow components by the names content uses: "Load", "LoadingScreen", "ImageFade", "GPDR".
void RegisterUiScenesComponents();

} // namespace vh
