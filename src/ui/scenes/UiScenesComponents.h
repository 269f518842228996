#pragma once

namespace vh
{

// The scene-flow components by the names content uses: "Load", "LoadingScreen", and the stand-in
// "QuitButton".
void RegisterUiScenesComponents();

} // namespace vh
