/*
 * Follows the game from one scene to the next: the start scene's jump to the main menu, the play
 * button's loading views and scene change, and the fade that covers a newly opened scene. The
 * fixture registers two tiny scenes with the engine and adds the real scene loader, so a request
 * travels from a component through the loader to the engine's scene list. Requests take effect on
 * the next step, which lets the tests look at the state between the click and the change. Drawing
 * is checked through the UI draw list, without a renderer.
 */
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiDrawList.h"
#include "platform/ads/LocalAdService.h"
#include "platform/scenes/SceneLoader.h"
#include "platform/store/PlatformStore.h"
#include "support/TestWorld.h"
#include "ui/scenes/ImageFade.h"
#include "ui/scenes/LoadingScreen.h"
#include "ui/scenes/UiScenesComponents.h"

#include <gtest/gtest.h>
#include <memory>

namespace vh::test
{
namespace
{

using namespace engine;
using platform::SceneLoader;

class SceneFlowTest : public ::testing::Test
{
protected:
    SceneFlowTest()
    {
        RegisterUiComponents();
        RegisterUiScenesComponents();
        Canvas::SetScreenSize({1280, 720});
        platform::PlatformStore::UseMemory();
        // The engine owns the loader; the pointer stays good for as long as the world does.
        loader = world.GetEngine().AddSystem(std::make_unique<SceneLoader>(world.GetEngine()));
        // Each builder leaves one object as evidence of which scene was built. Both names have to
        // be registered before BuildMenu, because a level field is checked against the known
        // scenes while its content is built.
        world.GetEngine().Scenes().RegisterScene("Main Menu", [](Scene& scene) {
            scene.CreateObject("Menu Marker");
            return true;
        });
        world.GetEngine().Scenes().RegisterScene("NewMap", [](Scene& scene) {
            scene.CreateObject("Island");
            return true;
        });
    }
    ~SceneFlowTest() override { platform::PlatformStore::Close(); }

    // A menu with a play button in the middle of the screen that loads `level`.
    bool BuildMenu(const std::string& level)
    {
        // Scaling is off, so sizes are screen pixels: the 200 by 80 button in the middle of 1280
        // by 720 covers x 540 to 740 and y 320 to 400, and a click at 640, 360 lands on it.
        const bool built = world.BuildScene(R"({"objects": [
          {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
          {"name": "Canvas", "components": [{"type": "Canvas", "m_ScaleWithScreenSize": false}], "children": [
            {"name": "Screen", "children": [
              {"name": "Play", "components": [
                {"type": "RectTransform", "m_SizeDelta": [200, 80]}, {"type": "Image"},
                {"type": "Button", "m_OnClick": [{"m_Target": "/Canvas/Screen/Play", "m_Component": "LoadingScreen",
                                                  "m_Operation": "LoadGame"}]},
                {"type": "LoadingScreen", "level": ")" +
                                            level + R"(", "LoadingObject": "/Canvas/Loading",
                 "KapatObject": "/Canvas/Screen"}]}]},
            {"name": "Loading", "active": false}]}
        ]})");
        world.Step();
        return built;
    }

    // Recognises the loader's view by its sort order, so no canvas in these test scenes may use
    // the same one. The draw list is built anew on each call and shows the current state without a
    // step.
    bool LoaderViewDrawn()
    {
        for (const UiDrawCommand& cmd : UiDrawList::Build(world.GetScene()))
            if (cmd.canvasSortOrder == SceneLoader::ViewSortOrder)
                return true;
        return false;
    }

    TestWorld world;
    SceneLoader* loader = nullptr;
};

TEST_F(SceneFlowTest, TheStartSceneMovesOnToTheMainMenuThroughTheLoader)
{
    ASSERT_TRUE(world.BuildScene(R"({"objects": [{"name": "Start", "components": [{"type": "Load"}]}]})"));
    world.Step();
    EXPECT_EQ(world.GetScene().Name(), "Main Menu");
    EXPECT_TRUE(world.GetScene().Find("Menu Marker"));
}

TEST_F(SceneFlowTest, ThePlayButtonShowsTheLoadingViewsAndLoadsTheLevelAtNormalSpeed)
{
    ASSERT_TRUE(BuildMenu("NewMap"));
    // Back from a paused game the clock still runs slow.
    Time::SetTimeScale(0.01f);
    // No step follows before the checks: clock, panels and loading view all have to change during
    // the click itself, while the old scene is still the current one.
    EventSystem::Current()->SimulateClick({640, 360});
    EXPECT_EQ(Time::TimeScale(), 1.f);
    EXPECT_FALSE(world.GetScene().Find("/Canvas/Screen")->ActiveSelf());
    EXPECT_TRUE(world.GetScene().Find("/Canvas/Loading")->ActiveSelf());
    EXPECT_TRUE(loader->IsLoading());
    EXPECT_TRUE(LoaderViewDrawn()) << "from the request";
    // A single step replaces the scene and also takes the loading view away.
    world.Step();
    EXPECT_EQ(world.GetScene().Name(), "NewMap");
    EXPECT_FALSE(LoaderViewDrawn()) << "the new scene's first frame is drawn without it";
    EXPECT_FALSE(loader->IsLoading());
    EXPECT_EQ(loader->Progress(), 1.f);
}

TEST_F(SceneFlowTest, AnUnknownSceneIsLoggedAndTheMenuStays)
{
    ASSERT_TRUE(BuildMenu("NewMap"));
    // The name is swapped after the build, which would have refused it, so this exercises
    // LoadGame's own check at run time.
    world.GetScene().Find("Play")->GetComponent<LoadingScreen>()->level = "Atlantis";
    world.GetScene().Find("Play")->GetComponent<LoadingScreen>()->LoadGame();
    EXPECT_LOGGED(world.Log(), "No scene named 'Atlantis' to load; staying in '" + world.GetScene().Name() + "'");
    EXPECT_TRUE(world.GetScene().Find("/Canvas/Screen")->ActiveSelf());
    EXPECT_FALSE(world.GetScene().Find("/Canvas/Loading")->ActiveSelf());
    // Two more frames show that the refused request was not merely put off.
    world.Step(2);
    EXPECT_FALSE(LoaderViewDrawn());
    EXPECT_FALSE(world.GetEngine().Scenes().HasPendingLoad());
}

TEST_F(SceneFlowTest, ALevelThatNamesNoSceneIsBadContent)
{
    // The same wrong name, this time in the content: the build itself fails and the log names the
    // object, the component and the field.
    EXPECT_FALSE(BuildMenu("Atlantis"));
    EXPECT_LOGGED(world.Log(), "test: object '/Canvas/Screen/Play', component 'LoadingScreen', field 'level': "
                               "names no scene ('Atlantis')");
    EXPECT_FALSE(BuildMenu(""));
}

// Puts a black overlay above a button that fills the screen and counts the taps that get through
// to it.
class FadeTest : public SceneFlowTest
{
protected:
    void BuildFade()
    {
        // Sort order 1000 puts the overlay's canvas on top, and anchors from 0 to 1 with no size
        // difference stretch the overlay over the whole screen. The button fills the screen too,
        // so a tap that does not count can only have been blocked.
        ASSERT_TRUE(world.BuildScene(R"({"objects": [
          {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
          {"name": "Canvas", "components": [{"type": "Canvas", "m_ScaleWithScreenSize": false}], "children": [
            {"name": "Button", "components": [{"type": "RectTransform", "m_SizeDelta": [1280, 720]},
              {"type": "Image"}, {"type": "Button"}]}]},
          {"name": "FadeCanvas", "components": [{"type": "Canvas", "m_SortOrder": 1000}], "children": [
            {"name": "Fade", "components": [
              {"type": "RectTransform", "m_AnchorMin": [0, 0], "m_AnchorMax": [1, 1], "m_SizeDelta": [0, 0]},
              {"type": "Image", "m_Color": "#000000"}, {"type": "ImageFade", "img": "/FadeCanvas/Fade"}]}]}]})"));
        world.GetScene().Find("Button")->GetComponent<Button>()->AddClickListener([this] { ++taps; });
    }
    // The overlay's colour as drawn this frame; alpha -1 when it is not drawn.
    Color Drawn()
    {
        // An alpha of -1 lies outside the possible range, so an overlay that is not drawn cannot
        // be mistaken for one faded to 0.
        for (const UiDrawCommand& cmd : UiDrawList::Build(world.GetScene()))
            if (cmd.source && cmd.source->Name() == "Fade")
                return cmd.color;
        return {0, 0, 0, -1};
    }
    // The fade runs on real time: the same whatever the game clock does.
    void ExpectTheFade(float timeScale)
    {
        BuildFade();
        Time::SetTimeScale(timeScale);
        world.Step();
        // Steps once and expects half black, so even the first visible frame lets the scene show
        // through.
        EXPECT_EQ(Drawn(), (Color{0, 0, 0, 0.5f})) << "the first frame is never opaque";
        world.Advance(0.5f);
        EXPECT_NEAR(Drawn().a, 0.25f, 0.02f);
        // 0.5 s and 1.3 s make 1.8 s. The overlay has long been faint, with alpha near 0.25 after
        // half a second, yet it must still take the tap.
        world.Advance(1.3f);
        EventSystem::Current()->SimulateClick({640, 360});
        world.Step();
        EXPECT_EQ(taps, 0) << "still covered at 1.8 s";
        // This brings the total to 2 s, when the overlay object switches itself off and stops
        // blocking.
        world.Advance(0.2f);
        EXPECT_FALSE(world.GetScene().Find("/FadeCanvas/Fade", true)->ActiveSelf()) << "gone by 2 s";
        EventSystem::Current()->SimulateClick({640, 360});
        world.Step();
        // Exactly one: the tap made under the overlay was dropped, not held back and delivered
        // later.
        EXPECT_EQ(taps, 1);
    }

    int taps = 0;
};

TEST_F(FadeTest, TheFirstDrawnFrameIsHalfBlackAndTheOverlayBlocksTapsForTwoSecondsAtMost) { ExpectTheFade(1.f); }

// With the clock at scale 0 the same timings have to hold, which they can only do on real time.
TEST_F(FadeTest, TheFadeEndsInTwoSecondsWithTheClockStopped) { ExpectTheFade(0.f); }

TEST_F(SceneFlowTest, TheConsentScriptAsksTheAdvertisingServiceWhenItsSceneOpens)
{
    // Added only in this test and before the scene is built, so that the component finds a service
    // to ask when it starts.
    auto* ads = world.GetEngine().AddSystem(
        std::unique_ptr<platform::AdService>(std::make_unique<platform::LocalAdService>(world.GetEngine())));
    ASSERT_TRUE(world.BuildScene(R"({"objects": [{"name": "Consent", "components": [{"type": "GPDR"}]}]})"));
    world.Step();
    EXPECT_TRUE(platform::LocalAdService::Of(world.GetEngine())->IsConsentShown());
    (void)ads;
}

} // namespace
} // namespace vh::test
