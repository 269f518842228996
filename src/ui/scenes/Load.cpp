#include "ui/scenes/Load.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace vh
{

void Load::Start() { GetScene().GetEngine().Scenes().LoadScene("Main Menu"); }

void Load::CloseGame() { GetScene().GetEngine().RequestQuit(0); }

} // namespace vh
