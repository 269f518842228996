// Renders a tiny known scene in a real window (Xvfb, or SDL's off-screen driver) and checks its pixels.
// Skipped when there is no display.
#include "engine/core/ContentLoader.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Picture.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/UiPainter.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CustomGraphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiDrawList.h"
#include "support/TestWorld.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace vh::test
{
namespace
{

using namespace engine;

bool HasDisplay() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("SDL_VIDEODRIVER"); }

float Distance(const Color& a, const Color& b)
{
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

class RenderVisualTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!HasDisplay())
            GTEST_SKIP() << "no display (set DISPLAY, or SDL_VIDEODRIVER=offscreen)";
        RegisterRenderComponents();
        WindowOptions options;
        options.width = 160;
        options.height = 120;
        options.resizable = false;
        std::string error;
        window = Window::Open(options, error);
        if (!window)
            GTEST_SKIP() << "no window: " << error;
        auto renderer = GlRenderer::Create(error);
        ASSERT_TRUE(renderer) << error;
        int w = 0, h = 0, pw = 0, ph = 0;
        window->Size(w, h);
        window->PixelSize(pw, ph);
        Screen::SetSize(w, h, pw, ph);
        render = world.GetEngine().AddSystem(std::make_unique<RenderSystem>(std::move(renderer)));
    }

    Picture Capture()
    {
        Picture picture;
        render->RequestCapture([&](const Picture& p) { picture = p; });
        world.Step();
        return picture;
    }

    // The window outlives the engine: the renderer frees its GL objects in the window's context.
    std::unique_ptr<Window> window;
    TestWorld world;
    RenderSystem* render = nullptr;
};

// A camera looking at the horizon over a flat green terrain, no fog: sky above, ground below.
constexpr const char* kScene = R"({"objects": [
  {"name": "Settings", "components": [{"type": "RenderSettings", "m_Fog": false,
     "m_SkyTopColor": "#2050C0", "m_SkyHorizonColor": "#2050C0", "m_SkyBottomColor": "#2050C0",
     "m_AmbientSkyColor": "#FFFFFF", "m_AmbientGroundColor": "#FFFFFF", "m_AmbientIntensity": 1.0}]},
  {"name": "Ground", "position": [-500, 0, -500], "components": [{"type": "Terrain", "m_Size": [1000, 50, 1000],
     "m_HeightmapResolution": 33, "m_Layers": [{"name": "Green", "color": "#20A030"}]}]},
  {"name": "Eye", "position": [0, 5, 0], "rotation": [0, 0, 0], "components": [
     {"type": "Camera", "m_FieldOfView": 60, "m_FarClipPlane": 2000}]}
]})";

// Also at half render scale with no UI at all: the scaling pass, which waits for the UI, still ends the frame.
TEST_F(RenderVisualTest, SkyFillsTheTopAndTheTerrainTheBottom)
{
    ASSERT_TRUE(world.BuildScene(kScene));
    for (float scale : {1.f, 0.5f})
    {
        SCOPED_TRACE(scale);
        QualitySettings::SetRenderScale(scale);
        const Picture p = Capture();
        ASSERT_FALSE(p.Empty());
        const Color sky = p.Average(0, 0, p.width, p.height / 6);
        const Color ground = p.Average(0, p.height * 5 / 6, p.width, p.height / 6);
        EXPECT_LT(Distance(sky, {0x20 / 255.f, 0x50 / 255.f, 0xC0 / 255.f}), 0.08f)
            << "sky " << sky.r << " " << sky.g << " " << sky.b;
        // Lit from straight above by a white sky with no sun: the layer's own colour, give or take the mottle.
        EXPECT_LT(Distance(ground, {0x20 / 255.f, 0xA0 / 255.f, 0x30 / 255.f}), 0.15f)
            << "ground " << ground.r << " " << ground.g << " " << ground.b;
        if (const char* dir = std::getenv("VH_VISUAL_OUT"); dir && scale == 1.f)
            p.WritePng((std::filesystem::path(dir) / "visual_sky_terrain.png").string());
    }
    QualitySettings::Reset();
}

// The UI is drawn over the 3D picture, where its layout puts it, in its colour.
TEST_F(RenderVisualTest, CanvasImagesAreDrawnOverTheScene)
{
    RegisterUiComponents();
    UiPainter::Install(*render);
    Canvas::SetScreenSize({static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())});
    ASSERT_TRUE(world.BuildScene(kScene));
    ASSERT_TRUE(world.Build(R"({"name": "Ui", "components": [{"type": "Canvas", "m_ScaleWithScreenSize": false}],
        "children": [{"name": "Red", "components": [
          {"type": "RectTransform", "m_AnchorMin": [0, 0], "m_AnchorMax": [0.5, 0.5], "m_SizeDelta": [0, 0]},
          {"type": "Image", "m_Color": "#FF0000"}]}]})"));
    const Picture p = Capture();
    ASSERT_FALSE(p.Empty());
    EXPECT_LT(Distance(p.Average(0, 0, p.width / 2 - 2, p.height / 2 - 2), Color::Red()), 0.05f);
    // The other quarters still show the sky and the ground.
    EXPECT_LT(Distance(p.Average(p.width / 2 + 2, 0, p.width / 2 - 2, p.height / 6),
                       {0x20 / 255.f, 0x50 / 255.f, 0xC0 / 255.f}),
              0.08f);
}

// At a render scale of 0.5 the 3D picture is drawn at half the window's size and scaled up, but the UI is
// drawn at the window's own size: the edge of a UI image is as sharp as at full scale, one pixel red, the
// next the sky, with no blend between them.
TEST_F(RenderVisualTest, AtHalfRenderScaleTheSceneIsScaledUpAndTheUiStaysSharp)
{
    RegisterUiComponents();
    UiPainter::Install(*render);
    Canvas::SetScreenSize({static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())});
    ASSERT_TRUE(world.BuildScene(kScene));
    ASSERT_TRUE(world.Build(R"({"name": "Ui", "components": [{"type": "Canvas", "m_ScaleWithScreenSize": false}],
        "children": [{"name": "Red", "components": [
          {"type": "RectTransform", "m_AnchorMin": [0, 0], "m_AnchorMax": [0.5, 1], "m_SizeDelta": [0, 0]},
          {"type": "Image", "m_Color": "#FF0000"}]}]})"));
    QualitySettings::SetRenderScale(0.5f);
    const Picture p = Capture();
    QualitySettings::Reset();
    ASSERT_FALSE(p.Empty());
    EXPECT_EQ(render->LastStats().sceneWidth, p.width / 2);
    EXPECT_EQ(render->LastStats().sceneHeight, p.height / 2);
    const Color sky{0x20 / 255.f, 0x50 / 255.f, 0xC0 / 255.f};
    const Color ground{0x20 / 255.f, 0xA0 / 255.f, 0x30 / 255.f};
    // The scene is still all there: sky above, ground below.
    EXPECT_LT(Distance(p.Average(p.width / 2 + 2, 0, p.width / 2 - 2, p.height / 6), sky), 0.08f);
    EXPECT_LT(Distance(p.Average(p.width / 2 + 2, p.height * 5 / 6, p.width / 2 - 2, p.height / 6), ground), 0.15f);
    const int edge = p.width / 2;
    for (int y : {p.height / 8, p.height / 4})
    {
        const Color inside = p.Average(edge - 1, y, 1, 1), outside = p.Average(edge, y, 1, 1);
        EXPECT_LT(Distance(inside, Color::Red()), 0.02f) << "row " << y;
        EXPECT_LT(Distance(outside, sky), 0.03f) << "row " << y;
    }
    if (const char* dir = std::getenv("VH_VISUAL_OUT"))
        p.WritePng((std::filesystem::path(dir) / "visual_render_scale.png").string());
}

// The UI is kept as a picture of its own and drawn again only where it changed: a UI image that moves leaves
// the scene behind it showing again, and one that changes colour is seen in its new colour, at full scale and
// over a 3D picture scaled up from half the size.
TEST_F(RenderVisualTest, TheUiFollowsItsChangesFromFrameToFrame)
{
    RegisterUiComponents();
    UiPainter::Install(*render);
    Canvas::SetScreenSize({static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())});
    ASSERT_TRUE(world.BuildScene(kScene));
    const Color sky{0x20 / 255.f, 0x50 / 255.f, 0xC0 / 255.f};
    for (float scale : {1.f, 0.5f})
    {
        SCOPED_TRACE(scale);
        QualitySettings::SetRenderScale(scale);
        GameObject* ui =
            world.Build(R"({"name": "Ui", "components": [{"type": "Canvas", "m_ScaleWithScreenSize": false}],
            "children": [{"name": "Box", "components": [
              {"type": "RectTransform", "m_AnchorMin": [0, 0], "m_AnchorMax": [0.25, 0.25], "m_SizeDelta": [0, 0]},
              {"type": "Image", "m_Color": "#FF0000"}]}]})");
        ASSERT_TRUE(ui);
        GameObject& box = ui->GetTransform().Find("Box")->GetGameObject();
        Picture p = Capture();
        ASSERT_FALSE(p.Empty());
        auto corner = [&](const Picture& pic, bool right) {
            return pic.Average(right ? pic.width * 3 / 4 + 2 : 2, 2, pic.width / 4 - 4, pic.height / 4 - 4);
        };
        EXPECT_LT(Distance(corner(p, false), Color::Red()), 0.05f);
        // Unchanged for a frame, then moved to the right.
        Capture();
        box.GetComponent<RectTransform>()->SetAnchors({0.75f, 0.f}, {1.f, 0.25f});
        p = Capture();
        EXPECT_LT(Distance(corner(p, false), sky), 0.08f) << "the old place";
        EXPECT_LT(Distance(corner(p, true), Color::Red()), 0.05f);
        box.GetComponent<Image>()->SetColor(Color::Blue());
        p = Capture();
        EXPECT_LT(Distance(corner(p, true), Color::Blue()), 0.05f);
        world.GetEngine().Destroy(ui);
        Capture();
    }
    QualitySettings::Reset();
}

// Covers its rectangle with a texture made at run time: red on top, blue below.
class TexturedQuad : public CustomGraphic
{
public:
    void AddDrawCommands(const UiDrawCommand& base, std::vector<UiDrawCommand>& out) const override
    {
        if (!texture)
        {
            auto made = std::make_shared<UiTexture>(2, 2);
            const std::uint8_t pixels[16] = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
            made->Pixels().assign(pixels, pixels + 16);
            texture = made;
        }
        auto mesh = std::make_shared<UiMesh>();
        const UiRect r = base.rect;
        mesh->vertices = {{{r.x, r.y}, {0.f, 0.f}, {}},
                          {{r.x + r.width, r.y}, {1.f, 0.f}, {}},
                          {{r.x + r.width, r.y + r.height}, {1.f, 1.f}, {}},
                          {{r.x, r.y + r.height}, {0.f, 1.f}, {}}};
        mesh->Triangle(0, 1, 2);
        mesh->Triangle(0, 2, 3);
        mesh->texture = texture;
        UiDrawCommand cmd = base;
        cmd.kind = UiDrawCommand::Kind::Mesh;
        cmd.mesh = std::move(mesh);
        out.push_back(std::move(cmd));
    }
    mutable std::shared_ptr<UiTexture> texture;
};

// A graphic's own mesh is drawn with its texture, which the renderer uploads from the pixels.
TEST_F(RenderVisualTest, MeshesAreDrawnWithTheirTextures)
{
    RegisterUiComponents();
    UiPainter::Install(*render);
    Canvas::SetScreenSize({static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())});
    ASSERT_TRUE(world.BuildScene(kScene));
    GameObject* ui = world.Build(R"({"name": "Ui", "components": [{"type": "Canvas", "m_ScaleWithScreenSize": false}],
        "children": [{"name": "Quad", "components": [
          {"type": "RectTransform", "m_AnchorMin": [0, 0], "m_AnchorMax": [1, 1], "m_SizeDelta": [0, 0]}]}]})");
    ASSERT_TRUE(ui);
    ui->GetTransform().Find("Quad")->GetGameObject().AddComponent<TexturedQuad>();
    const Picture p = Capture();
    ASSERT_FALSE(p.Empty());
    EXPECT_LT(Distance(p.Average(0, 0, p.width, p.height / 5), Color::Red()), 0.1f);
    EXPECT_LT(Distance(p.Average(0, p.height * 4 / 5, p.width, p.height / 5), Color::Blue()), 0.1f);
}

} // namespace
} // namespace vh::test
