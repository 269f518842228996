#include "ui/scenes/LoadingScreen.h"

#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "platform/scenes/SceneLoader.h"

namespace vh
{

void LoadingScreen::Configure(const engine::Config& c)
{
    c.Read("level", level);
    c.ReadRef("LoadingObject", LoadingObject);
    c.ReadRef("KapatObject", KapatObject);
    c.Read("loadToColor", loadToColor);
    c.Read("async", async);
    if (!platform::SceneLoader::Exists(c.Context().GetScene().GetEngine(), level))
        c.Fail("level", "names no scene ('" + level + "')");
}

void LoadingScreen::LoadGame()
{
    // Coming back from a paused game leaves the clock slowed down.
    engine::Time::SetTimeScale(1.f);
    // A scene that cannot be loaded leaves the menu on the screen.
    if (!platform::SceneLoader::LoadScene(GetScene().GetEngine(), level))
        return;
    if (engine::GameObject* close = KapatObject.Get())
        close->SetActive(false);
    if (engine::GameObject* view = LoadingObject.Get())
        view->SetActive(true);
}

} // namespace vh
