#include "ui/scenes/LoadingScreen.h"

#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"

namespace vh
{

void LoadingScreen::Configure(const engine::Config& c)
{
    c.Read("level", level);
    c.ReadRef("LoadingObject", LoadingObject);
    c.ReadRef("KapatObject", KapatObject);
    c.Read("loadToColor", loadToColor);
    c.Read("async", async);
}

void LoadingScreen::Awake()
{
    if (auto* button = GetGameObject().GetComponent<engine::Button>())
    {
        engine::Ref<LoadingScreen> self(this);
        button->AddClickListener([self] {
            if (LoadingScreen* screen = self.Get())
                screen->LoadGame();
        });
    }
}

void LoadingScreen::LoadGame()
{
    // Coming back from a paused game leaves the clock slowed down.
    engine::Time::SetTimeScale(1.f);
    if (engine::GameObject* close = KapatObject.Get())
        close->SetActive(false);
    if (engine::GameObject* view = LoadingObject.Get())
        view->SetActive(true);
    engine::SceneManager& scenes = GetScene().GetEngine().Scenes();
    if (level.empty() || !scenes.HasScene(level))
    {
        engine::Log::Error("LoadingScreen on '" + GetGameObject().Path() + "': no scene '" + level + "' to load");
        return;
    }
    scenes.LoadScene(level);
}

} // namespace vh
