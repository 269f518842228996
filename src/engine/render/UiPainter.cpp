/*
 * Turns UI draw commands into ImGui draw list geometry and measures text for the UI's layout.
 * Paint takes the commands in order, so later ones cover earlier ones, and sends each to the
 * image, mesh or text painter. PaintText and Measure share Layout, so text breaks into lines by
 * the same rules whether it is drawn or measured. Install connects both to the rest of the engine.
 */
#include "engine/render/UiPainter.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/IconPainter.h"
#include "engine/render/ImGuiFrame.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/TextMeasure.h"

#include <algorithm>
#include <cmath>
#include <imgui.h>
#include <set>
#include <string>

namespace vh::engine
{

namespace
{
ImU32 ToU32(const Color& c) { return ImGui::ColorConvertFloat4ToU32({c.r, c.g, c.b, c.a}); }

// Where a fill keeps its part of the rectangle (horizontal and vertical fills only).
UiRect FillPart(const UiDrawCommand& cmd)
{
    UiRect r = cmd.rect;
    const float f = Math::Clamp01(cmd.fillAmount);
    if (cmd.fillMethod == FillMethod::Horizontal)
    {
        const float w = r.width * f;
        // Origin 1 keeps the right end, any other value the left. A width of 200 filled to 0.25
        // from the right keeps 50, starting 150 in.
        return cmd.fillOrigin == 1 ? UiRect(r.x + r.width - w, r.y, w, r.height) : UiRect(r.x, r.y, w, r.height);
    }
    if (cmd.fillMethod == FillMethod::Vertical)
    {
        const float h = r.height * f;
        // y runs downwards, so origin 1 keeps the top and any other value fills up from the
        // bottom.
        return cmd.fillOrigin == 1 ? UiRect(r.x, r.y, r.width, h) : UiRect(r.x, r.y + r.height - h, r.width, h);
    }
    return r;
}

void PaintImage(ImDrawList& list, const UiDrawCommand& cmd)
{
    UiRect area = cmd.rect;
    if (cmd.preserveAspect && !cmd.sprite.Empty())
    {
        // A sprite is fitted as a centred square: in a 200 by 100 rectangle it is 100 by 100,
        // starting 50 in from the left.
        const float s = std::min(area.width, area.height);
        area = {area.x + (area.width - s) * 0.5f, area.y + (area.height - s) * 0.5f, s, s};
    }
    const UiRect part = cmd.fillMethod == FillMethod::Radial ? area : FillPart(cmd).Intersect(cmd.clip);
    if (part.Empty())
        return;
    // A horizontal or vertical fill only narrows the clip. The shape below is still drawn at full
    // size, so a part-filled image is cut off rather than squeezed.
    list.PushClipRect({part.x, part.y}, {part.x + part.width, part.y + part.height}, true);
    if (cmd.fillMethod == FillMethod::Radial && cmd.fillAmount < 1.f)
    {
        // A sweep from the origin's edge (top, right, bottom, left), cut to the rectangle.
        const float start = -Math::Pi * 0.5f + cmd.fillOrigin * Math::Pi * 0.5f;
        // Angles grow clockwise on screen because y runs downwards, hence the positive sign for a
        // clockwise fill.
        const float sweep = 2.f * Math::Pi * Math::Clamp01(cmd.fillAmount) * (cmd.fillClockwise ? 1.f : -1.f);
        const Vector2 c(area.x + area.width * 0.5f, area.y + area.height * 0.5f);
        // Half the diagonal of a square is about 0.71 of its side, so a radius of 0.75 reaches
        // past the corners and the clip trims the rest.
        const float r = 0.75f * std::max(area.width, area.height);
        // PathFillConvex needs convex shapes, and a wedge of more than half a turn is not one, so
        // the sweep is split into pieces of at most a quarter turn. An amount of 0.6 is 216
        // degrees, giving three wedges of 72.
        const int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (Math::Pi * 0.5f))));
        for (int i = 0; i < pieces; ++i)
        {
            list.PathLineTo({c.x, c.y});
            list.PathArcTo({c.x, c.y}, r, start + sweep * i / pieces, start + sweep * (i + 1) / pieces, 8);
            // Filling also clears the path, which is why each wedge starts again from the centre.
            list.PathFillConvex(ToU32(cmd.color));
        }
    }
    else if (cmd.sprite.Empty())
        list.AddRectFilled({area.x, area.y}, {area.x + area.width, area.y + area.height}, ToU32(cmd.color));
    else
    {
        const Sprite& s = cmd.sprite;
        const Color main{s.m_Color.r * cmd.color.r, s.m_Color.g * cmd.color.g, s.m_Color.b * cmd.color.b,
                         s.m_Color.a * cmd.color.a};
        if (!IconPainter::Draw(list, s.m_Shape, area.x, area.y, area.width, area.height, main, s.m_Accent))
        {
            // Static, so a missing shape is logged once per name and not on every frame.
            static std::set<std::string, std::less<>> reported;
            if (reported.insert(s.m_Shape).second)
                Log::Warning("The icon painter has no shape \"" + s.m_Shape + "\"; a plain rectangle stands in");
            list.AddRectFilled({area.x, area.y}, {area.x + area.width, area.y + area.height}, ToU32(main));
        }
    }
    list.PopClipRect();
}

// Copies the mesh's triangles into the draw list, cut to the command's clip. A textured mesh needs the
// renderer's id for its texture; without one (a painter with no renderer) it is left out.
void PaintMesh(ImDrawList& list, const UiDrawCommand& cmd, const UiPaintContext& ctx)
{
    if (!cmd.mesh || cmd.mesh->Empty())
        return;
    const UiMesh& mesh = *cmd.mesh;
    void* texture = nullptr;
    if (mesh.texture)
    {
        texture = ctx.renderer ? ctx.renderer->UiTextureId(mesh.texture) : nullptr;
        if (!texture)
            return;
    }
    const int vertices = static_cast<int>(mesh.vertices.size());
    const int indices = static_cast<int>(mesh.indices.size());
    // Indices are 16-bit and the renderer starts no new vertex range.
    if (sizeof(ImDrawIdx) == 2 && list._VtxCurrentIdx + static_cast<unsigned>(vertices) > 0xFFFFu)
    {
        static bool reported = false;
        if (!reported)
            Log::Warning("A UI mesh of " + std::to_string(vertices) +
                         " vertices does not fit this frame's "
                         "draw list; it is left out");
        reported = true;
        return;
    }
    list.PushClipRect({cmd.clip.x, cmd.clip.y}, {cmd.clip.x + cmd.clip.width, cmd.clip.y + cmd.clip.height}, true);
    // Changing the texture can start a new draw command, so it has to happen before the indices
    // are reserved.
    if (texture)
        list.PushTextureID(texture);
    // The loops below must write exactly as many vertices and indices as are reserved here.
    list.PrimReserve(indices, vertices);
    // Untextured vertices sample a white pixel of the font atlas, which leaves their colour
    // unchanged.
    const ImVec2 white = ImGui::GetFontTexUvWhitePixel();
    // Read before any vertex is written, since PrimWriteVtx advances the counter. With 100
    // vertices already in the list, the mesh's index 2 becomes 102.
    const auto first = static_cast<ImDrawIdx>(list._VtxCurrentIdx);
    for (const UiVertex& v : mesh.vertices)
    {
        const ImU32 col = IM_COL32(v.color.r, v.color.g, v.color.b, v.color.a);
        list.PrimWriteVtx({v.position.x, v.position.y}, texture ? ImVec2(v.uv.x, v.uv.y) : white, col);
    }
    for (const std::uint16_t i : mesh.indices)
        list.PrimWriteIdx(static_cast<ImDrawIdx>(first + i));
    if (texture)
        list.PopTextureID();
    list.PopClipRect();
}

struct Piece
{
    // Points into the StyledText given to Layout, which must outlive the lines.
    const TextRun* run;
    std::string text;
    ImFont* font;
    float size;
    float width;
};

struct VisualLine
{
    std::vector<Piece> pieces;
    float width = 0.f;
    // The largest run size on the line, before line spacing is applied.
    float height = 0.f;
};

// Cuts the runs into lines no wider than `maxWidth`, breaking at spaces (a single word too long stays whole).
std::vector<VisualLine> Layout(const StyledText& text, float fontSize, ImGuiFrame& fonts, float maxWidth)
{
    std::vector<VisualLine> out;
    int current = -1;
    VisualLine line;
    auto flush = [&] {
        out.push_back(std::move(line));
        line = VisualLine{};
    };
    for (const TextRun& run : text.runs)
    {
        while (current < run.line)
        {
            if (current >= 0)
                flush();
            ++current;
        }
        const float size = run.size > 0 ? static_cast<float>(run.size) : fontSize;
        ImFont* font = fonts.Font(size, run.bold);
        line.height = std::max(line.height, size);
        std::size_t start = 0;
        while (start < run.text.size())
        {
            // The next word with the spaces before it.
            std::size_t end = run.text.find(' ', run.text.find_first_not_of(' ', start));
            // Also reached when only spaces remain, which then form a last word of their own. "a
            // b" is cut into "a" and "  b".
            if (end == std::string::npos)
                end = run.text.size();
            const std::string word = run.text.substr(start, end - start);
            const float w = font->CalcTextSizeA(size, FLT_MAX, 0.f, word.c_str()).x;
            // The half pixel keeps rounding from wrapping text whose box is exactly as wide as the
            // text. At a limit of 100, a line of 80 and a word of 30 make 110, so the word wraps.
            // The test for a non-zero width leaves an overlong word on a fresh line instead of
            // flushing an empty one.
            if (line.width + w > maxWidth + 0.5f && line.width > 0.f)
            {
                flush();
                // The flush cleared the height set at the start of the run, so the continued line
                // needs it again. The word also loses its leading spaces and is measured anew, or
                // the line would start indented.
                line.height = size;
                const std::size_t skip = word.find_first_not_of(' ');
                const std::string trimmed = skip == std::string::npos ? "" : word.substr(skip);
                const float tw = font->CalcTextSizeA(size, FLT_MAX, 0.f, trimmed.c_str()).x;
                line.pieces.push_back({&run, trimmed, font, size, tw});
                line.width += tw;
            }
            else
            {
                line.pieces.push_back({&run, word, font, size, w});
                line.width += w;
            }
            start = end;
        }
    }
    while (current < text.lineCount - 1)
    {
        flush();
        line.height = fontSize;
        ++current;
    }
    flush();
    // Blank lines between runs were flushed with no height; they take the default size so that
    // they still occupy space.
    for (VisualLine& l : out)
        if (l.height <= 0.f)
            l.height = fontSize;
    return out;
}

void PaintText(ImDrawList& list, const UiDrawCommand& cmd, const UiPaintContext& ctx)
{
    if (!ctx.fonts || cmd.fontSize <= 0.f)
        return;
    const std::vector<VisualLine> lines = Layout(cmd.text, cmd.fontSize, *ctx.fonts, cmd.rect.width);
    float total = 0.f;
    for (const VisualLine& l : lines)
        total += l.height * cmd.lineSpacing;
    // The value is read as a cell of a 3 by 3 grid, row by row: 5 gives column 2 and row 1, so
    // right-aligned and vertically centred.
    const int a = static_cast<int>(cmd.alignment);
    const int column = a % 3, row = a / 3;
    float y = cmd.rect.y;
    if (row == 1)
        y += (cmd.rect.height - total) * 0.5f;
    else if (row == 2)
        y += cmd.rect.height - total;
    const UiRect clip = cmd.clip;
    list.PushClipRect({clip.x, clip.y}, {clip.x + clip.width, clip.y + clip.height}, true);
    for (const VisualLine& l : lines)
    {
        const float lineHeight = l.height * cmd.lineSpacing;
        float x = cmd.rect.x;
        if (column == 1)
            x += (cmd.rect.width - l.width) * 0.5f;
        else if (column == 2)
            x += cmd.rect.width - l.width;
        for (const Piece& p : l.pieces)
        {
            // Smaller runs share the line's baseline.
            const float drop = (lineHeight - p.size) * 0.8f;
            // With a line height of 20, a run of size 10 drops by 8. Only the drawn position is
            // rounded to whole pixels; x itself keeps its fraction, so rounding errors do not add
            // up along the line.
            list.AddText(p.font, p.size, {std::round(x), std::round(y + drop)}, ToU32(p.run->color), p.text.c_str());
            x += p.width;
        }
        y += lineHeight;
    }
    list.PopClipRect();
}
} // namespace

void UiPainter::Paint(ImDrawList& list, const UiPaintContext& context, const std::vector<UiDrawCommand>& commands)
{
    for (const UiDrawCommand& cmd : commands)
    {
        if (cmd.clip.Empty())
            continue;
        if (cmd.kind == UiDrawCommand::Kind::Image)
            PaintImage(list, cmd);
        else if (cmd.kind == UiDrawCommand::Kind::Mesh)
            PaintMesh(list, cmd, context);
        else
            PaintText(list, cmd, context);
    }
}

TextExtent UiPainter::Measure(const StyledText& text, float fontSize, float lineSpacing, float wrapWidth)
{
    // Fonts of their own, baked once on the CPU, so that headless runs measure with the drawing font too.
    static ImGuiFrame fonts;
    // The caller's ImGui context is put back after the fonts are prepared, so measuring in the
    // middle of a frame does not change which one is current.
    ImGuiContext* previous = ImGui::GetCurrentContext();
    fonts.EnsureFonts(1.f);
    ImGui::SetCurrentContext(previous);
    TextExtent extent;
    for (const VisualLine& line : Layout(text, fontSize, fonts, wrapWidth))
    {
        // The widest line counts, which can exceed wrapWidth when a single word is too long to
        // fit.
        extent.width = std::max(extent.width, line.width);
        extent.height += line.height * lineSpacing;
    }
    return extent;
}

void UiPainter::Install(RenderSystem& render)
{
    TextMeasure::Install(&UiPainter::Measure);
    render.AddUiPainter([](ImDrawList& list, const UiPaintContext& context) {
        // Looked up on each call instead of being captured, so the painter holds no pointer to an
        // engine and draws nothing while there is none.
        Engine* engine = Engine::CurrentOrNull();
        if (!engine)
            return;
        Paint(list, context, UiDrawList::Build(engine->ActiveScene()));
    });
}

} // namespace vh::engine
