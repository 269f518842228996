#include "engine/render/UiPainter.h"

#include "engine/render/IconCanvas.h"
#include "engine/render/IconPainter.h"
#include "engine/render/ImGuiFrame.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeasure.h"
#include "engine/ui/UiMesh.h"

#include <gtest/gtest.h>
#include <imgui.h>

namespace vh::test
{
namespace
{

using namespace engine;

// The game's shapes come in by name; the UI's own cannot be replaced, and a name nobody gave is not drawn.
TEST(IconPainterTest, DrawsTheShapesTheGameRegisters)
{
    static int painted = 0;
    IconPainter::Register("test_tile", [](const IconCanvas&) { ++painted; });
    IconPainter::Register("circle", [](const IconCanvas&) { painted += 100; });
    EXPECT_TRUE(IconPainter::Knows("test_tile"));
    EXPECT_TRUE(IconPainter::Knows("circle"));
    EXPECT_FALSE(IconPainter::Knows("dragon"));

    ImGuiFrame frame;
    ImDrawList& list = frame.Begin(1280, 720, 1, 1.f / 60.f);
    EXPECT_TRUE(IconPainter::Draw(list, "test_tile", 0, 0, 64, 64, Color::White(), Color::Clear()));
    EXPECT_TRUE(IconPainter::Draw(list, "circle", 0, 0, 64, 64, Color::White(), Color::Clear()));
    EXPECT_FALSE(IconPainter::Draw(list, "dragon", 0, 0, 64, 64, Color::White(), Color::Clear()));
    frame.End();
    EXPECT_EQ(painted, 1);
}

class UiPainterTest : public ::testing::Test
{
protected:
    // The vertical extent of what one text command draws.
    std::pair<float, float> DrawnRows(const std::string& text, float width, TextAlignment alignment)
    {
        UiDrawCommand cmd;
        cmd.kind = UiDrawCommand::Kind::Text;
        cmd.rect = {100, 100, width, 300};
        cmd.clip = {0, 0, 1280, 720};
        cmd.fontSize = 20;
        cmd.alignment = alignment;
        cmd.text = RichText::Parse(text, Color::White());
        UiPaintContext context{1280, 720, 1, &fonts};
        ImDrawList& list = fonts.Begin(1280, 720, 1, 1.f / 60.f);
        UiPainter::Paint(list, context, {cmd});
        float top = 1e9f, bottom = -1e9f;
        for (const ImDrawVert& v : list.VtxBuffer)
        {
            top = std::min(top, v.pos.y);
            bottom = std::max(bottom, v.pos.y);
        }
        fonts.End();
        return {top, bottom};
    }

    ImGuiFrame fonts;
};

TEST_F(UiPainterTest, LongLinesWrapAtTheRectangleWidth)
{
    const std::string text = "Odun topla, taş kır ve kendine bir barınak inşa et";
    const auto [top1, bottom1] = DrawnRows(text, 2000, TextAlignment::UpperLeft);
    const auto [top2, bottom2] = DrawnRows(text, 150, TextAlignment::UpperLeft);
    EXPECT_NEAR(top1, top2, 1.f);
    EXPECT_GT(bottom2 - top2, 3.f * (bottom1 - top1)) << "several lines instead of one";
}

TEST_F(UiPainterTest, MiddleAlignmentCentresTheLinesVertically)
{
    const auto [top, bottom] = DrawnRows("One line", 600, TextAlignment::MiddleCenter);
    EXPECT_NEAR((top + bottom) * 0.5f, 250.f, 6.f);
}

TEST_F(UiPainterTest, TurkishLettersComeFromTheGameFont)
{
    fonts.Begin(100, 100, 1, 1.f / 60.f);
    if (!fonts.HasGameFont())
    {
        fonts.End();
        GTEST_SKIP() << "DejaVu Sans is not installed";
    }
    ImFont* font = fonts.Font(20);
    for (ImWchar c : {u'ğ', u'ş', u'ı', u'İ', u'Ü', u'ç'})
        EXPECT_NE(font->FindGlyphNoFallback(c), nullptr) << static_cast<int>(c);
    fonts.End();
}

// Hands out one id per texture and counts what it was asked.
class TextureRenderer : public NullRenderer
{
public:
    void* UiTextureId(const std::shared_ptr<const UiTexture>& texture) override
    {
        ++asked;
        return texture ? reinterpret_cast<void*>(static_cast<std::uintptr_t>(1000 + texture->Id())) : nullptr;
    }
    int asked = 0;
};

// A mesh's triangles go into the list as they are: plain ones drawn with the font atlas's white pixel, a
// textured one with its texture's id from the renderer, and left out when there is no renderer to ask.
TEST_F(UiPainterTest, MeshesArePaintedWithTheirOwnTexture)
{
    auto plain = std::make_shared<UiMesh>();
    for (const Vector2 p : {Vector2(10, 10), Vector2(50, 10), Vector2(10, 50)})
        plain->vertices.push_back({p, {0.7f, 0.7f}, UiColor32{255, 0, 0, 255}});
    plain->Triangle(0, 1, 2);
    auto textured = std::make_shared<UiMesh>(*plain);
    textured->texture = std::make_shared<UiTexture>(2, 2);
    const auto command = [](std::shared_ptr<const UiMesh> mesh) {
        UiDrawCommand cmd;
        cmd.kind = UiDrawCommand::Kind::Mesh;
        cmd.clip = {0, 0, 1280, 720};
        cmd.mesh = std::move(mesh);
        return cmd;
    };

    TextureRenderer renderer;
    for (Renderer* r : {static_cast<Renderer*>(&renderer), static_cast<Renderer*>(nullptr)})
    {
        UiPaintContext context{1280, 720, 1, &fonts, r};
        ImDrawList& list = fonts.Begin(1280, 720, 1, 1.f / 60.f);
        const int before = list.VtxBuffer.Size;
        UiPainter::Paint(list, context, {command(plain), command(textured)});
        const int painted = list.VtxBuffer.Size - before;
        ASSERT_EQ(painted, r ? 6 : 3);
        const ImVec2 white = ImGui::GetFontTexUvWhitePixel();
        EXPECT_EQ(list.VtxBuffer[before].uv.x, white.x);
        EXPECT_EQ(list.VtxBuffer[before].col, IM_COL32(255, 0, 0, 255));
        if (r)
        {
            EXPECT_EQ(list.VtxBuffer[before + 3].uv.x, 0.7f);
            const void* id = reinterpret_cast<void*>(static_cast<std::uintptr_t>(1000 + textured->texture->Id()));
            EXPECT_TRUE(std::any_of(list.CmdBuffer.begin(), list.CmdBuffer.end(),
                                    [&](const ImDrawCmd& c) { return c.TextureId == id && c.ElemCount == 3; }));
        }
        fonts.End();
    }
    EXPECT_EQ(renderer.asked, 1);
}

} // namespace
} // namespace vh::test

namespace vh::test
{
namespace
{

using namespace engine;

// A best-fit label shrinks until the drawing font says it fits, also with no window, and the measure agrees
// with the wrapping the painter does.
TEST(UiTextMeasureTest, BestFitPicksTheLargestSizeTheDrawingFontFitsInTheBox)
{
    TextMeasure::Install(&UiPainter::Measure);
    Text text;
    text.m_Text = "MENÜYE GERİ DÖN";
    text.m_FontSize = 60;
    text.m_MinFontSize = 10;
    text.m_BestFit = true;
    const Vector2 box{200, 50};
    const int size = text.DrawnFontSize(box);
    ASSERT_LT(size, 60);
    ASSERT_GT(size, 10);
    const StyledText runs = text.Runs();
    EXPECT_TRUE(TextMeasure::Fits(runs, static_cast<float>(size), 1.f, box));
    EXPECT_FALSE(TextMeasure::Fits(runs, static_cast<float>(size + 1), 1.f, box));

    text.m_BestFit = false;
    EXPECT_EQ(text.DrawnFontSize(box), 60);
    // Wrapping at a narrow width makes more lines, never a wider block than the longest word.
    const TextExtent narrow = UiPainter::Measure(runs, 20, 1.f, 90);
    const TextExtent wide = UiPainter::Measure(runs, 20, 1.f, 2000);
    EXPECT_GE(narrow.height, 2.f * wide.height);
    EXPECT_LT(narrow.width, wide.width);
    TextMeasure::Install({});
}

} // namespace
} // namespace vh::test
