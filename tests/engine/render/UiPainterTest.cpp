#include "engine/render/UiPainter.h"

#include "engine/render/IconPainter.h"
#include "engine/render/ImGuiFrame.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RichText.h"
#include "items/ItemIcon.h"

#include <gtest/gtest.h>
#include <imgui.h>

namespace vh::test
{
namespace
{

using namespace engine;

// Content may give items any of these shapes; the painter must know each, or the icon is a bare square.
TEST(IconPainterTest, KnowsEveryItemShape)
{
    for (std::string_view shape : IconShapes)
        EXPECT_TRUE(IconPainter::Knows(shape)) << shape;
    EXPECT_FALSE(IconPainter::Knows("dragon"));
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

} // namespace
} // namespace vh::test
