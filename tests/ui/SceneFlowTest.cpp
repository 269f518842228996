/*
 * Drives scene changes and quitting the way a player would: scenes are built from JSON, stepped,
 * and clicked at screen positions. The fixture registers the component types and the default scene
 * builder first, since the JSON names components by type and a load by name needs a builder. A
 * requested load stays pending until the next step, so the tests can look at the old scene in
 * between.
 */
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiComponents.h"
#include "support/TestWorld.h"
#include "ui/GameUiComponents.h"
#include "ui/LoadingScreen.h"

#include <gtest/gtest.h>

namespace vh::test
{
namespace
{

using namespace engine;

class SceneFlowTest : public ::testing::Test
{
protected:
    SceneFlowTest()
    {
        RegisterUiComponents();
        RegisterRenderComponents();
        RegisterGameUiComponents();
        // The click positions below depend on this size: its middle is (640, 360), and the menu's
        // canvas does not scale.
        Canvas::SetScreenSize({1280, 720});
        world.GetEngine().Scenes().SetDefaultBuilder(
            [](Scene& scene, const std::string& name) { return ContentLoader::BuildScene(scene, name); });
    }

    // A menu with a play button in the middle of the screen that loads `level`, and a quit button below it.
    void BuildMenu(const std::string& level)
    {
        // The level is pasted into the JSON text unescaped, so it must not contain quotes or
        // backslashes. A failed assertion here returns from this helper only, not from the calling
        // test.
        ASSERT_TRUE(world.BuildScene(R"({"objects": [
          {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
          {"name": "Canvas", "components": [{"type": "Canvas", "m_ScaleWithScreenSize": false}], "children": [
            {"name": "Screen", "children": [
              {"name": "Play", "components": [
                {"type": "RectTransform", "m_SizeDelta": [200, 80]}, {"type": "Image"}, {"type": "Button"},
                {"type": "LoadingScreen", "level": ")" +
                                     level + R"(", "LoadingObject": "/Canvas/Loading",
                 "KapatObject": "/Canvas/Screen"}]},
              {"name": "Quit", "components": [
                {"type": "RectTransform", "m_SizeDelta": [200, 80], "m_AnchoredPosition": [0, 150]},
                {"type": "Image"}, {"type": "Button"}, {"type": "QuitButton"}]}]},
            {"name": "Loading", "active": false}]}
        ]})"));
        world.Step();
    }

    TestWorld world;
};

TEST_F(SceneFlowTest, TheStartSceneMovesOnToTheMainMenu)
{
    ASSERT_TRUE(world.BuildScene(R"({"objects": [{"name": "Start", "components": [{"type": "Load"}]}]})"));
    world.Step();
    EXPECT_EQ(world.GetScene().Name(), "Main Menu");
    // The JSON above has no such object, so finding it shows that the main menu's own content was
    // built.
    EXPECT_TRUE(world.GetScene().Find("PlayButton"));
}

TEST_F(SceneFlowTest, ThePlayButtonShowsTheLoadingViewAndLoadsTheLevelAtNormalSpeed)
{
    BuildMenu("Start");
    // Back from a paused game the clock still runs slow.
    Time::SetTimeScale(0.01f);
    EventSystem::Current()->SimulateClick({640, 360});
    EXPECT_EQ(Time::TimeScale(), 1.f);
    EXPECT_FALSE(world.GetScene().Find("/Canvas/Screen")->ActiveSelf());
    EXPECT_TRUE(world.GetScene().Find("/Canvas/Loading")->ActiveSelf());
    // The click only requests the load. The view checks above must come before the step, which
    // replaces this scene.
    EXPECT_EQ(world.GetEngine().Scenes().PendingLoad(), "Start");
    world.Step();
    EXPECT_EQ(world.GetScene().Name(), "Start");
}

TEST_F(SceneFlowTest, WithoutALevelNothingLoadsAndTheLogSaysWhy)
{
    BuildMenu("");
    // Calls the component directly, so the result does not depend on hitting the button.
    world.GetScene().Find("Play")->GetComponent<LoadingScreen>()->LoadGame();
    EXPECT_FALSE(world.GetEngine().Scenes().HasPendingLoad());
    EXPECT_LOGGED(world.Log(), "LoadingScreen on '/Canvas/Screen/Play': no scene '' to load");
}

TEST_F(SceneFlowTest, TheQuitButtonQuits)
{
    BuildMenu("Start");
    // Quit sits 150 below the middle: 360 + 150 = 510.
    EventSystem::Current()->SimulateClick({640, 510});
    EXPECT_TRUE(world.GetEngine().QuitRequested());
}

} // namespace
} // namespace vh::test
