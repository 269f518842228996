/*
 * Runs RenderSystem inside a stepped test world with a NullRenderer, so that culling, batching,
 * lights and level of detail can be checked without a window. The pattern is to build objects from
 * JSON, change them, step the world, and then read the last frame's data, its statistics or the
 * components' own visibility. QualitySettings, Screen and the Content directory are process-wide,
 * so tests set the values they rely on and mostly put them back. The remaining tests cover quality
 * levels, PNG files, camera projection, particles and the animator.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Picture.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "support/TestWorld.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace vh::test
{
namespace
{

using namespace engine;

// Counts what the culling tells its object.
class VisibilityProbe : public Component
{
public:
    // Counting the calls, rather than keeping a flag, lets a test notice a message that is sent
    // twice.
    void OnBecameVisible() override { ++shown; }
    void OnBecameInvisible() override { ++hidden; }
    int shown = 0;
    int hidden = 0;
};

// googletest constructs the fixture anew for each test, so every test starts with a fresh world
// holding one camera at the origin, looking along +z.
class RenderSystemTest : public ::testing::Test
{
protected:
    RenderSystemTest()
    {
        // The component types have to be known before world.Build reads JSON that names them, so
        // both registrations come before the camera is built.
        RegisterRenderComponents();
        ComponentRegistry::Instance().Register<VisibilityProbe>("VisibilityProbe");
        // Equal window and pixel sizes give a pixel ratio of 1, and the camera gets a 16:9
        // picture.
        Screen::SetSize(1280, 720, 1280, 720);
        // The engine takes ownership of the system; render is only a borrowed pointer into it.
        render = world.GetEngine().AddSystem(std::make_unique<RenderSystem>(std::make_unique<NullRenderer>()));
        eye = world.Build(R"({"name": "Eye", "tag": "MainCamera", "components": [
            {"type": "Camera", "m_FarClipPlane": 500}]})");
    }

    // Builds a box with a MeshRenderer and a probe. fields is raw JSON pasted right after the
    // mesh's name, so it must begin with a comma, as in , "m_CullDistance": 50. The name is pasted
    // unescaped too and must not contain quotes.
    GameObject* Thing(const std::string& name, const Vector3& at, const std::string& fields = "")
    {
        GameObject* go = world.Build(R"({"name": ")" + name + R"(", "components": [
            {"type": "MeshRenderer", "m_Mesh": "Box")" +
                                     fields + R"(}, {"type": "VisibilityProbe"}]})");
        go->GetTransform().SetPosition(at);
        return go;
    }

    // Dereferences without a check, so it is only for objects made by Thing, which carry a probe.
    static VisibilityProbe& Probe(GameObject* go) { return *go->GetComponent<VisibilityProbe>(); }

    TestWorld world;
    RenderSystem* render = nullptr;
    GameObject* eye = nullptr;
};

TEST_F(RenderSystemTest, RenderersAreToldWhenTheyComeIntoAndOutOfView)
{
    GameObject* box = Thing("Box", {0, 0, 10});
    world.Step();
    EXPECT_TRUE(box->GetComponent<MeshRenderer>()->IsVisible());
    EXPECT_EQ(Probe(box).shown, 1);
    world.Step(3);
    EXPECT_EQ(Probe(box).shown, 1) << "told once, not every frame";

    // Half a turn about y makes the camera look along -z, which puts the box at z = 10 behind it.
    eye->GetTransform().SetRotation(Math::Euler(0, 180, 0));
    world.Step();
    EXPECT_EQ(Probe(box).hidden, 1);
    EXPECT_FALSE(box->GetComponent<MeshRenderer>()->IsVisible());
}

TEST_F(RenderSystemTest, DistanceLayersAndSwitchesDecideWhatIsDrawn)
{
    struct Case
    {
        const char* name;
        Vector3 at;
        std::string fields;
        bool visible;
    };
    // All objects sit on the camera's axis, so only depth decides. The far plane is at 500, which
    // drops the one at 600; a cull distance of 50 drops the one at 60 and keeps the one at 40. Two
    // rows are visible, hence the count of 2 below.
    const Case cases[] = {
        {"near", {0, 0, 20}, "", true},
        {"beyond the far plane", {0, 0, 600}, "", false},
        {"beyond its own distance", {0, 0, 60}, R"(, "m_CullDistance": 50)", false},
        {"within its own distance", {0, 0, 40}, R"(, "m_CullDistance": 50)", true},
        {"behind", {0, 0, -20}, "", false},
    };
    // Filled in the order of cases, because the check below pairs both lists by index.
    std::vector<GameObject*> things;
    for (const Case& c : cases)
        things.push_back(Thing(c.name, c.at, c.fields));
    world.Step();
    for (std::size_t i = 0; i < things.size(); ++i)
        EXPECT_EQ(things[i]->GetComponent<MeshRenderer>()->IsVisible(), cases[i].visible) << cases[i].name;
    EXPECT_EQ(render->VisibleRenderers(), 2u);

    // A camera that doesn't draw layer 3 doesn't see what is on it.
    things[0]->SetLayer(3);
    // Clears bit 3 and leaves the other 31 layers drawn. The object has not moved, so the mask
    // alone must hide it.
    eye->GetComponent<Camera>()->m_CullingMask = ~(1 << 3);
    world.Step();
    EXPECT_FALSE(things[0]->GetComponent<MeshRenderer>()->IsVisible());
    EXPECT_EQ(Probe(things[0]).hidden, 1);
}

TEST_F(RenderSystemTest, RenderersOfOneMeshAreDrawnTogether)
{
    Thing("A", {0, 0, 10});
    Thing("B", {2, 0, 10});
    GameObject* c = Thing("C", {-2, 0, 10}, R"(, "m_Color": "#FF0000")");
    // A and B keep the box mesh while C becomes a sphere, so two batches are expected: one with
    // two instances and one with a single instance.
    c->GetComponent<MeshRenderer>()->SetMesh("Sphere");
    world.Step();
    const FrameData& f = render->LastFrame();
    ASSERT_EQ(f.batches.size(), 2u);
    std::size_t boxes = 0;
    // The batch is found by its mesh pointer, since the library hands out the same shared mesh for
    // a name. The test thus does not depend on the order of the batches.
    for (const DrawBatch& b : f.batches)
        if (b.mesh == MeshLibrary::Get("Box"))
            boxes = b.instances.size();
    EXPECT_EQ(boxes, 2u);
    EXPECT_EQ(render->LastStats().drawCalls, 3) << "two batches and the sky";
}

TEST_F(RenderSystemTest, WithoutACameraNothingIsVisible)
{
    GameObject* box = Thing("Box", {0, 0, 10});
    world.Step();
    ASSERT_EQ(Probe(box).shown, 1);
    // Culling has to run its bookkeeping even in a frame without a camera. Otherwise the box would
    // go on counting as visible and never get its OnBecameInvisible.
    eye->GetComponent<Camera>()->SetEnabled(false);
    world.Step();
    EXPECT_EQ(Probe(box).hidden, 1);
    EXPECT_FALSE(render->LastFrame().hasCamera);
}

TEST_F(RenderSystemTest, WhatLiesUnderOpaqueWaterIsNotDrawnFromAbove)
{
    world.Build(R"({"name": "Sea", "position": [0, 0, 0], "scale": [1000, 1, 1000], "components": [
        {"type": "MeshRenderer", "m_Mesh": "Water", "m_Material": "Water"}]})");
    // Seen from the first eye position at height 10, this lies 15 down and 30 ahead, about 27
    // degrees below the horizon. The camera is pitched 15 degrees down, so the box is only some 12
    // degrees off its axis and it is the water that has to hide it.
    GameObject* sunk = Thing("Sunk", {0, -5, 30});
    eye->GetTransform().SetPosition({0, 10, 0});
    eye->GetTransform().SetRotation(Math::Euler(15, 0, 0));
    world.Step();
    EXPECT_FALSE(sunk->GetComponent<MeshRenderer>()->IsVisible());
    // From under the surface it is in plain sight.
    eye->GetTransform().SetPosition({0, -4, 0});
    // Level again: from y = -4 the box at y = -5 is barely 2 degrees below the axis. The eye is
    // now on the same side of the surface as the box.
    eye->GetTransform().SetRotation(Math::Euler(0, 0, 0));
    world.Step();
    EXPECT_TRUE(sunk->GetComponent<MeshRenderer>()->IsVisible());
}

TEST_F(RenderSystemTest, LightsAndTheSunGoIntoTheFrame)
{
    // Shadow quality is process-wide, and the f.shadows check below needs a level that allows
    // shadows.
    QualitySettings::Reset();
    // A pitch of 90 degrees turns the forward axis +z to -y. sunDirection is therefore the way the
    // light travels, not the way to the sun.
    world.Build(R"({"name": "Sun", "rotation": [90, 0, 0], "components": [
        {"type": "Light", "m_Type": "Directional", "m_Shadows": "Hard"}]})");
    // The fires stand at z = 10, 20, 30, 40, 50 and 60 in front of an eye at the origin, so the
    // four nearest end at 40.
    for (int i = 0; i < 6; ++i)
        world.Build(R"({"name": "Fire", "components": [{"type": "Light", "m_Type": "Point", "m_Range": 5}]})")
            ->GetTransform()
            .SetPosition({0, 0, 10.f * (i + 1)});
    world.Step();
    const FrameData& f = render->LastFrame();
    ASSERT_TRUE(f.hasSun);
    EXPECT_NEAR(f.sunDirection.y, -1.f, 1e-4f);
    EXPECT_TRUE(f.shadows);
    // Only the four nearest fires light the scene.
    ASSERT_EQ(f.pointLights.size(), 4u);
    // Checks membership only: the order of the lights in the frame is left open.
    for (const PointLightData& l : f.pointLights)
        EXPECT_LE(l.position.z, 40.f);

    // The sun still asks for hard shadows, so this shows that the quality setting overrules the
    // light.
    QualitySettings::SetShadows(ShadowQuality::Disable);
    world.Step();
    EXPECT_FALSE(render->LastFrame().shadows);
    QualitySettings::Reset();
}

TEST_F(RenderSystemTest, FarVersionsAreDrawnBeyondTheLevelOfDetailDistance)
{
    // The object stands at 30, beyond its level-of-detail distance of 20, and later moves to 10,
    // inside it. Thing starts each object as a box, so the mesh is replaced before the first step.
    GameObject* rock = Thing("Rock", {0, 0, 30}, R"(, "m_LodDistance": 20)");
    rock->GetComponent<MeshRenderer>()->SetMesh("Rock0");
    world.Step();
    ASSERT_EQ(render->LastFrame().batches.size(), 1u);
    EXPECT_EQ(render->LastFrame().batches[0].mesh, MeshLibrary::FarVersion("Rock0"));
    rock->GetTransform().SetPosition({0, 0, 10});
    world.Step();
    EXPECT_EQ(render->LastFrame().batches[0].mesh, MeshLibrary::Get("Rock0"));
}

TEST(QualitySettingsTest, ALevelChangeResetsShadowsAndFiltering)
{
    QualitySettings::Reset();
    // Both modes are set by hand first, so that the checks below can tell whether the level change
    // replaced them with the level's own values.
    QualitySettings::SetShadows(ShadowQuality::Disable);
    QualitySettings::SetAnisotropic(AnisotropicFiltering::Disable);
    QualitySettings::SetQualityLevel(1);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    EXPECT_EQ(QualitySettings::Shadows(), QualitySettings::Level(1).shadows);
    EXPECT_EQ(QualitySettings::Anisotropic(), QualitySettings::Level(1).anisotropic);
    // A level past the end is brought back to the last one: with three levels, 99 becomes 2.
    QualitySettings::SetQualityLevel(99);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), QualitySettings::LevelCount() - 1);
    QualitySettings::Reset();
}

TEST(QualitySettingsTest, TheProjectsListIsReadFromContent)
{
    // The capture has to exist before Load, or messages from reading the list would be missed.
    LogCapture log;
    QualitySettings::Reset();
    QualitySettings::Load();
    // The order matters as much as the names, because a level is addressed by its index: High is
    // 0, Medium 1 and Low 2.
    EXPECT_EQ(QualitySettings::Names(), (std::vector<std::string>{"High", "Medium", "Low"}));
    EXPECT_EQ(QualitySettings::Level(2).shadows, ShadowQuality::Disable);
    for (const auto& line : log.Lines())
        EXPECT_NE(line.level, LogLevel::Error) << line.text;
    QualitySettings::Reset();
}

// The render scale is one of the modes a level change resets; settings code listening for level changes puts
// the player's own scale back after it, and a scale outside 0.5 … 1 is brought inside.
TEST(QualitySettingsTest, ALevelChangeResetsTheRenderScaleAndTellsItsListeners)
{
    QualitySettings::Reset();
    QualitySettings::SetRenderScale(0.8f);
    EXPECT_FLOAT_EQ(QualitySettings::RenderScale(), 0.8f);
    float heard = -1.f;
    // The listener reads the scale itself, so the value it hears shows whether the level's scale
    // was already in place when it was called. It captures a local variable by reference and must
    // be removed before the test returns.
    const int id = QualitySettings::AddLevelListener([&] { heard = QualitySettings::RenderScale(); });
    QualitySettings::SetQualityLevel(2);
    EXPECT_FLOAT_EQ(heard, QualitySettings::Level(2).renderScale) << "listeners hear after the level's own modes";
    EXPECT_FLOAT_EQ(QualitySettings::RenderScale(), QualitySettings::Level(2).renderScale);
    QualitySettings::RemoveLevelListener(id);
    // -1 is no valid scale, so finding it unchanged after the next level change proves that the
    // removed listener was not called.
    heard = -1.f;
    QualitySettings::SetQualityLevel(0);
    EXPECT_FLOAT_EQ(heard, -1.f);
    for (auto [asked, kept] : {std::pair{0.2f, 0.5f}, {3.f, 1.f}, {0.75f, 0.75f}})
    {
        QualitySettings::SetRenderScale(asked);
        EXPECT_FLOAT_EQ(QualitySettings::RenderScale(), kept) << asked;
    }
    // NaN compares false with everything, so it needs a rule of its own beside the limits: it is
    // ignored and the last scale stays. That is the 0.75 from the final row above, so that row has
    // to remain last.
    QualitySettings::SetRenderScale(std::nanf(""));
    EXPECT_FLOAT_EQ(QualitySettings::RenderScale(), 0.75f);
    QualitySettings::Reset();
}

// A render scale the list cannot use is reported with its level, and the built-in levels serve.
TEST(QualitySettingsTest, ABadRenderScaleInTheListIsReported)
{
    const std::string dir = testing::TempDir() + "quality_render_scale";
    std::filesystem::create_directories(dir);
    // The content directory is process-wide. It is remembered here and put back at the end, so
    // that later tests read the project's own content again.
    const std::string before = Content::Directory();
    Content::SetDirectory(dir);
    // Each entry is pasted into the file as raw JSON: a number below the range, one above it, and
    // a string where a number belongs.
    for (const char* value : {"0.3", "1.5", "\"half\""})
    {
        SCOPED_TRACE(value);
        {
            // The inner block closes the stream, so the whole file is on disk before Load reads
            // it.
            std::ofstream out(dir + "/quality.json");
            out << R"({"levels": [{"name": "Only", "renderScale": )" << value << "}]}";
        }
        LogCapture log;
        QualitySettings::Reset();
        QualitySettings::Load();
        // One bad value rejects the whole list: no level named "Only" is kept beside the built-in
        // ones.
        EXPECT_EQ(QualitySettings::Names(), (std::vector<std::string>{"High", "Medium", "Low"}));
        EXPECT_TRUE(log.Contains("quality.json, level 'Only': \"renderScale\" must be a number from 0.5 to 1"));
    }
    {
        // A valid list this time, with 1 at the very top of the allowed range and a second level
        // that leaves the scale out.
        std::ofstream out(dir + "/quality.json");
        out << R"({"levels": [{"name": "Sharp", "renderScale": 1}, {"name": "Plain"}]})";
    }
    QualitySettings::Reset();
    QualitySettings::Load();
    EXPECT_FLOAT_EQ(QualitySettings::Level(0).renderScale, 1.f);
    EXPECT_FLOAT_EQ(QualitySettings::Level(1).renderScale, 0.5f) << "a level without one scales by half";
    EXPECT_FLOAT_EQ(QualitySettings::RenderScale(), 1.f);
    Content::SetDirectory(before);
    QualitySettings::Reset();
}

TEST(PictureTest, APngReadsBackAsWritten)
{
    Picture p;
    p.width = 2;
    p.height = 2;
    // Four bytes per pixel, row by row: red and green, then blue and a white with alpha 128. The
    // partial alpha shows that transparency survives the file and leaves the colour bytes
    // unchanged.
    p.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    const std::string path = ::testing::TempDir() + "vornhal_picture_test.png";
    ASSERT_TRUE(p.WritePng(path));
    Picture back;
    ASSERT_TRUE(Picture::ReadPng(path, back));
    EXPECT_EQ(back.rgba, p.rgba);
    // Column 1 of row 0 is bytes 4 to 7, the green pixel. With the rows flipped it would be the
    // half-clear white.
    EXPECT_EQ(back.Pixel(1, 0), Color(0, 1, 0, 1)) << "rows run from the top";
    std::remove(path.c_str());
}

TEST(CameraTest, RaysAndViewportPointsAgree)
{
    TestWorld world;
    RegisterRenderComponents();
    Screen::SetSize(1280, 720, 1280, 720);
    GameObject* go = world.Build(R"({"name": "Eye", "position": [1, 2, 3], "rotation": [0, 90, 0],
        "components": [{"type": "Camera", "m_FieldOfView": 60}]})");
    auto* cam = go->GetComponent<Camera>();
    // The object has no MainCamera tag, yet as the only camera here it is the main one.
    EXPECT_EQ(Camera::Main(), cam);
    Vector3 origin, direction;
    cam->ViewportPointToRay({0.5f, 0.5f}, origin, direction);
    // The 90 degree yaw turns the forward axis +z to +x, and the middle of the viewport looks
    // straight along it.
    EXPECT_NEAR(direction.x, 1.f, 1e-5f);
    // Ten units ahead on the view axis, so the point must land in the middle of the viewport with
    // a z of 10: z is the distance in world units, not a depth from 0 to 1.
    const Vector3 ahead = Vector3(1, 2, 3) + Vector3(10, 0, 0);
    const Vector3 vp = cam->WorldToViewportPoint(ahead);
    EXPECT_NEAR(vp.x, 0.5f, 1e-4f);
    EXPECT_NEAR(vp.y, 0.5f, 1e-4f);
    EXPECT_NEAR(vp.z, 10.f, 1e-4f);
    // The top-right corner of the screen maps back to the top-right of the viewport.
    cam->ScreenPointToRay({1280, 0}, origin, direction);
    // Screen y runs down from the top and viewport y runs up, so screen point (1280, 0) becomes
    // viewport point (1, 1). The factor 5 is free to change: points in front of the camera along
    // one ray project to the same place.
    const Vector3 corner = cam->WorldToViewportPoint(origin + direction * 5.f);
    EXPECT_NEAR(corner.x, 1.f, 1e-3f);
    EXPECT_NEAR(corner.y, 1.f, 1e-3f);
}

// The window, the camera and the UI read one screen size, whichever side last set it.
TEST(ScreenTest, TheWindowAndTheUiShareOneScreenSize)
{
    // A window of 844 by 390 units with 1688 by 780 device pixels has a pixel ratio of 2.
    Screen::SetSize(844, 390, 1688, 780);
    EXPECT_EQ(Canvas::ScreenSize(), Vector2(844.f, 390.f));
    EXPECT_FLOAT_EQ(Screen::PixelRatio(), 2.f);

    // The UI sets only the size in window units. The ratio of 2 stays, so the pixel width follows
    // as 1280 * 2 = 2560.
    Canvas::SetScreenSize({1280.f, 720.f});
    EXPECT_EQ(Screen::Width(), 1280);
    EXPECT_EQ(Screen::Height(), 720);
    EXPECT_FLOAT_EQ(Screen::Aspect(), 1280.f / 720.f);
    EXPECT_EQ(Screen::PixelWidth(), 2560) << "device pixels keep the window's ratio";

    // A minimised window reports nothing: neither side takes it.
    Screen::SetSize(0, 0, 0, 0);
    Canvas::SetScreenSize({0.f, 0.f});
    EXPECT_EQ(Canvas::ScreenSize(), Vector2(1280.f, 720.f));
    EXPECT_EQ(Screen::Width(), 1280);

    // Brings the ratio back to 1, since Screen outlives this test.
    Screen::SetSize(1280, 720, 1280, 720);
    EXPECT_EQ(Screen::PixelWidth(), 1280);
}

} // namespace
} // namespace vh::test

namespace vh::test
{
namespace
{

TEST(ParticleSystemTest, EmitsWhilePlayingAndLetsTheLastParticlesLiveOut)
{
    TestWorld world;
    engine::RegisterRenderComponents();
    engine::Screen::SetSize(1280, 720, 1280, 720);
    auto* render =
        world.GetEngine().AddSystem(std::make_unique<engine::RenderSystem>(std::make_unique<engine::NullRenderer>()));
    world.Build(R"({"name": "Eye", "tag": "MainCamera", "position": [0, 0, -5],
        "components": [{"type": "Camera"}]})");
    // At 30 particles a second that live half a second, about 15 are alive at once, below the
    // limit of 20. The bounds checked below, more than 5 and at most 20, leave room for the step
    // size.
    engine::GameObject* fire = world.Build(R"({"name": "Fire", "components": [{"type": "ParticleSystem",
        "m_PlayOnAwake": false, "m_EmissionRate": 30, "m_MaxParticles": 20, "m_Lifetime": 0.5}]})");
    auto* particles = fire->GetComponent<engine::ParticleSystem>();
    world.Step();
    EXPECT_FALSE(particles->IsPlaying());
    EXPECT_EQ(particles->ParticleCount(), 0u);

    particles->Play();
    // A full second is twice the lifetime, so births and deaths have had time to balance.
    world.Advance(1.f);
    EXPECT_TRUE(particles->IsPlaying());
    EXPECT_GT(particles->ParticleCount(), 5u);
    EXPECT_LE(particles->ParticleCount(), 20u);
    // One see-through batch, drawn after everything opaque.
    const auto& batches = render->LastFrame().batches;
    ASSERT_FALSE(batches.empty());
    EXPECT_EQ(batches.back().material, engine::MaterialKind::Blended);
    EXPECT_EQ(batches.back().order, engine::kBlendedOrder);
    EXPECT_FALSE(batches.back().castShadows);
    EXPECT_EQ(batches.back().pass, engine::RenderPass::Blended);
    EXPECT_EQ(render->LastStats().Pass(engine::RenderPass::Blended).drawCalls, 1);

    // Stop ends the emission only. Living particles play on, and 0.7 s is longer than the lifetime
    // of 0.5 s, so by then the last one has gone.
    particles->Stop();
    EXPECT_FALSE(particles->IsPlaying());
    EXPECT_GT(particles->ParticleCount(), 0u);
    world.Advance(0.7f);
    EXPECT_EQ(particles->ParticleCount(), 0u);
}

TEST(ParticleSystemTest, BlendedIsAMaterialOfContent)
{
    // Starts as another kind, so a parser that returned true without writing its result would be
    // caught.
    engine::MaterialKind kind = engine::MaterialKind::Lit;
    EXPECT_TRUE(engine::ParseMaterialKind("Blended", kind));
    EXPECT_EQ(kind, engine::MaterialKind::Blended);
}

TEST(AnimatorTest, ParametersSwitchStatesAndLayerWeightsScaleTheMotion)
{
    TestWorld world;
    engine::RegisterRenderComponents();
    // Idle and Pulse share layer 0 while Flash runs alone on layer 1. A transition without m_From
    // is not tied to one state: below, Loop leads away from Idle and Stop away from Pulse.
    engine::GameObject* icon = world.Build(R"({"name": "Flame", "components": [{"type": "Animator",
        "m_States": [{"m_Name": "Idle"}, {"m_Name": "Pulse", "m_Pulse": 0.2, "m_PulseSpeed": 1},
                     {"m_Name": "Flash", "m_Layer": 1, "m_Spin": 90}],
        "m_Transitions": [{"m_To": "Pulse", "m_Parameter": "Loop", "m_When": "true"},
                          {"m_From": "Pulse", "m_To": "Idle", "m_Parameter": "Loop", "m_When": "false"},
                          {"m_To": "Idle", "m_Parameter": "Stop", "m_When": "trigger"},
                          {"m_To": "Pulse", "m_Parameter": "Heat", "m_When": "greater", "m_Value": 2}]}]})");
    auto* animator = icon->GetComponent<engine::Animator>();
    world.Step();
    EXPECT_EQ(animator->CurrentState(), "Idle");
    EXPECT_EQ(animator->CurrentState(1), "Flash");
    EXPECT_FALSE(animator->GetBool("Loop"));

    // A weight of 0 takes the spin of Flash out of the pose, leaving the pulse of layer 0.
    animator->SetLayerWeight(1, 0.f);
    animator->SetBool("Loop", true);
    world.Step();
    EXPECT_EQ(animator->CurrentState(), "Pulse");
    // At speed 1 the pulse takes one second, so its top is at 0.25 s. The step has already used
    // some of that, hence the subtraction. The scale there is 1 + 0.2 = 1.2.
    animator->Advance(0.25f - animator->StateTime()); // the top of the pulse
    EXPECT_NEAR(icon->GetTransform().LocalScale().x, 1.2f, 1e-3f);
    animator->SetLayerWeight(0, 0.5f);
    // Advancing by zero applies the pose again without moving the time. Half the weight gives half
    // the swing: 1 + 0.2 * 0.5 = 1.1.
    animator->Advance(0.f);
    EXPECT_NEAR(icon->GetTransform().LocalScale().x, 1.1f, 1e-3f);

    animator->SetBool("Loop", false);
    world.Step();
    EXPECT_EQ(animator->CurrentState(), "Idle");
    // The scale must return exactly to its start, so a pulse may not leave a remainder that builds
    // up over time.
    EXPECT_FLOAT_EQ(icon->GetTransform().LocalScale().x, 1.f);

    animator->SetInteger("Heat", 3);
    world.Step();
    EXPECT_EQ(animator->CurrentState(), "Pulse");
    animator->SetInteger("Heat", 0);
    // With Loop true, the transition from Pulse to Idle on a false Loop cannot fire, so only the
    // trigger can lead to Idle. The first transition's condition holds as well, but its goal is
    // the state already playing, and it must not block the trigger.
    animator->SetBool("Loop", true);
    animator->SetTrigger("Stop");
    world.Step();
    EXPECT_EQ(animator->CurrentState(), "Idle");
    EXPECT_FALSE(animator->GetBool("Stop")); // the transition took the trigger
}

TEST(AnimatorTest, ATransitionToAnUnknownStateIsBadContent)
{
    TestWorld world;
    engine::RegisterRenderComponents();
    // The target is checked while the content is loaded, not when the transition would fire: Go is
    // never set here, yet Build gives null. The logged message leads to the object, the component
    // and the field.
    EXPECT_EQ(world.Build(R"({"name": "A", "components": [{"type": "Animator",
        "m_States": [{"m_Name": "Idle"}], "m_Transitions": [{"m_To": "Run", "m_Parameter": "Go"}]}]})"),
              nullptr);
    EXPECT_TRUE(world.Log().Contains(
        "test: object '/A', component 'Animator', field 'm_Transitions': no state is named 'Run'"));
}

} // namespace
} // namespace vh::test
