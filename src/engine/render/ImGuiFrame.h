#pragma once

#include <string>

struct ImDrawData;
struct ImDrawList;
struct ImFont;
struct ImGuiContext;

namespace vh::engine
{

// A private Dear ImGui context used only as a 2D drawing kit: its draw lists and its fonts. Input never goes
// through it (the game's own event system reads pointers and touches). The font is DejaVu Sans with the
// Latin Extended-A range (Turkish ğ, ş, ı, İ), baked at a few sizes for the screen's pixel ratio.
class ImGuiFrame
{
public:
    ImGuiFrame();
    ~ImGuiFrame();
    ImGuiFrame(const ImGuiFrame&) = delete;
    ImGuiFrame& operator=(const ImGuiFrame&) = delete;

    // Bakes the fonts for this pixel ratio unless they already are; true when the atlas was rebuilt (its
    // texture must then be uploaded again, see AtlasPixels and SetAtlasTexture).
    bool EnsureFonts(float pixelRatio);
    // Starts a frame of `width` × `height` logical pixels and returns the list to draw into.
    ImDrawList& Begin(float width, float height, float pixelRatio, float deltaTime);
    const ImDrawData& End();

    // The baked font nearest to `pixelSize` logical pixels (bold when asked and available).
    ImFont* Font(float pixelSize, bool bold = false);
    // Whether the DejaVu files were found (else ImGui's own Latin-1 font stands in).
    bool HasGameFont() const { return m_HasGameFont; }
    // The texture of the font atlas: RGBA bytes; for renderers.
    void AtlasPixels(unsigned char*& pixels, int& width, int& height);
    void SetAtlasTexture(void* textureId);

    static std::string FontPath(bool bold);

private:
    void BuildFonts(float pixelRatio);

    ImGuiContext* m_Context = nullptr;
    float m_FontRatio = 0.f;
    bool m_HasGameFont = false;
    static constexpr int kSizeCount = 5;
    ImFont* m_Regular[kSizeCount] = {};
    ImFont* m_Bold[kSizeCount] = {};
};

} // namespace vh::engine
