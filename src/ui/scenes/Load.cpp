/*
 * Moves on to the main menu as soon as its scene starts, without waiting for input.
 */
#include "ui/scenes/Load.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "platform/scenes/SceneLoader.h"

namespace vh
{

void Load::Start() { platform::SceneLoader::LoadScene(GetScene().GetEngine(), "Main Menu"); }

void Load::CloseGame() { GetScene().GetEngine().RequestQuit(0); }

} // namespace vh
