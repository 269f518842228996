/*
 * Draws Dear ImGui's output and keeps the textures it refers to. Each frame RenderUi turns the
 * draw commands into hashed pieces, hands them to m_UiDamage, redraws the changed rectangles into
 * m_UiLayer and lays that picture over the frame; if the layer can't be made, the commands go
 * straight to the default framebuffer. SetUiAtlas and UiTextureId upload pixels and return the GL
 * name as the id ImGui carries in its commands. Both also stamp m_TextureUploads with a rising
 * serial, which UiPieces mixes into its hashes, so new pixels under an old name still count as a
 * change.
 */
#include "engine/render/GlRenderer.h"
#include "engine/ui/UiTexture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <epoxy/gl.h>
#include <imgui.h>

namespace vh::engine
{

// The GL name is made once and kept, so an id handed out earlier still works after the atlas is
// uploaded again.
void* GlRenderer::SetUiAtlas(const unsigned char* rgba, int width, int height)
{
    if (!m_UiAtlas)
        glGenTextures(1, &m_UiAtlas);
    glBindTexture(GL_TEXTURE_2D, m_UiAtlas);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    m_TextureUploads[m_UiAtlas] = ++m_UploadSerial;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(m_UiAtlas));
}

// Uploads on demand: the first call for an id makes the GL texture, later ones upload again only
// when Version() differs from the one last sent. A null or empty texture gives a null id.
void* GlRenderer::UiTextureId(const std::shared_ptr<const UiTexture>& texture)
{
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0)
        return nullptr;
    GpuTexture& gpu = m_UiTextures[texture->Id()];
    if (!gpu.id)
    {
        glGenTextures(1, &gpu.id);
        // Held without owning it, so PurgeUiTextures can tell when the last owner has let go.
        gpu.source = texture;
    }
    if (gpu.version != texture->Version())
    {
        glBindTexture(GL_TEXTURE_2D, gpu.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texture->Pixels().data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gpu.version = texture->Version();
        m_TextureUploads[gpu.id] = ++m_UploadSerial;
    }
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(gpu.id));
}

void GlRenderer::PurgeUiTextures()
{
    for (auto it = m_UiTextures.begin(); it != m_UiTextures.end();)
    {
        if (it->second.source.expired())
        {
            // GL may hand a freed name out again, so its serial must not outlive it.
            m_TextureUploads.erase(it->second.id);
            glDeleteTextures(1, &it->second.id);
            it = m_UiTextures.erase(it);
        }
        else
            ++it;
    }
}

namespace
{
std::uint64_t Mix(std::uint64_t hash, const void* data, std::size_t bytes)
{
    // Eight bytes at a time: every vertex of the UI goes through here once a frame.
    const auto* p = static_cast<const unsigned char*>(data);
    for (; bytes >= 8; bytes -= 8, p += 8)
    {
        std::uint64_t word = 0;
        std::memcpy(&word, p, 8);
        hash = (hash ^ word) * 0x9E3779B97F4A7C15ull;
        // Multiplying carries a change only towards the high bits; this brings it back down to the
        // low ones.
        hash ^= hash >> 29;
    }
    // Takes the rest below eight bytes: a 20-byte vertex goes through as two words and four single
    // bytes.
    for (; bytes > 0; --bytes, ++p)
        hash = (hash ^ *p) * 0x100000001B3ull;
    return hash;
}

// Hashes the raw bytes of a value, so T must have no padding: its contents are unspecified and
// could make equal values hash differently.
template <class T>
std::uint64_t Mix(std::uint64_t hash, const T& value)
{
    return Mix(hash, &value, sizeof(value));
}
} // namespace

// Turns ImGui's clip rectangle, measured from the top, into GL pixels measured from the bottom, so
// top and bottom swap. With a ratio of 2, a height of 600 and DisplayPos at 0, a clip from y 10 to
// 50 becomes 500 to 580.
PixelRect GlRenderer::UiClip(const ImDrawData& data, const ImDrawCmd& cmd, float pixelRatio, int fbHeight) const
{
    const float l = data.DisplayPos.x, t = data.DisplayPos.y;
    const float x0 = (cmd.ClipRect.x - l) * pixelRatio, y0 = (cmd.ClipRect.y - t) * pixelRatio;
    const float x1 = (cmd.ClipRect.z - l) * pixelRatio, y1 = (cmd.ClipRect.w - t) * pixelRatio;
    return {static_cast<int>(x0), static_cast<int>(fbHeight - y1), static_cast<int>(x1),
            static_cast<int>(fbHeight - y0)};
}

// Gives one piece per visible command: a hash of what shapes its pixels and the box it can touch.
// A command that looks the same as last frame gets the same hash, which is how unchanged UI is
// recognised.
std::vector<UiDamage::Piece> GlRenderer::UiPieces(const ImDrawData& data, float pixelRatio, int fbWidth,
                                                  int fbHeight) const
{
    std::vector<UiDamage::Piece> pieces;
    const PixelRect screen{0, 0, fbWidth, fbHeight};
    for (int n = 0; n < data.CmdListsCount; ++n)
    {
        const ImDrawList* list = data.CmdLists[n];
        for (const ImDrawCmd& cmd : list->CmdBuffer)
        {
            // These tests have to match the ones in DrawUiCommands, or the pieces would describe
            // something other than what is drawn.
            if (cmd.UserCallback || cmd.ElemCount == 0)
                continue;
            const PixelRect clip = UiClip(data, cmd, pixelRatio, fbHeight).Intersect(screen);
            if (clip.Empty())
                continue;
            const auto texture = static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(cmd.GetTexID()));
            const auto upload = m_TextureUploads.find(texture);
            std::uint64_t hash = 0xCBF29CE484222325ull;
            hash = Mix(hash, texture);
            hash = Mix(hash, upload == m_TextureUploads.end() ? 0ull : upload->second);
            hash = Mix(hash, cmd.ClipRect);
            // Any real vertex replaces these limits, and ElemCount isn't zero here, so they never
            // reach the casts to int below.
            float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
            for (unsigned i = 0; i < cmd.ElemCount; ++i)
            {
                // Going through the indices hashes the vertices in drawing order, so a change of
                // indices alone shows up too.
                const ImDrawVert& v =
                    list->VtxBuffer[static_cast<int>(cmd.VtxOffset + list->IdxBuffer[cmd.IdxOffset + i])];
                hash = Mix(hash, v);
                minX = std::min(minX, v.pos.x);
                maxX = std::max(maxX, v.pos.x);
                minY = std::min(minY, v.pos.y);
                maxY = std::max(maxY, v.pos.y);
            }
            const float l = data.DisplayPos.x, t = data.DisplayPos.y;
            // A pixel is drawn when its centre is inside: the box rounded outwards holds every one.
            const PixelRect box{static_cast<int>(std::floor((minX - l) * pixelRatio)) - 1,
                                fbHeight - static_cast<int>(std::ceil((maxY - t) * pixelRatio)) - 1,
                                static_cast<int>(std::ceil((maxX - l) * pixelRatio)) + 1,
                                fbHeight - static_cast<int>(std::floor((minY - t) * pixelRatio)) + 1};
            pieces.push_back({hash, box.Intersect(clip)});
        }
    }
    return pieces;
}

// Draws into whichever framebuffer and viewport the caller has bound, touching only the pixels
// inside `within`.
void GlRenderer::DrawUiCommands(const ImDrawData& data, const std::vector<PixelRect>& within, float pixelRatio,
                                int fbWidth, int fbHeight)
{
    PassStats& stats = m_Stats.Pass(RenderPass::Ui);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Colour over what is there; coverage adds up the same way, so the UI's own picture ends up premultiplied.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);

    const float l = data.DisplayPos.x, r = data.DisplayPos.x + data.DisplaySize.x;
    const float t = data.DisplayPos.y, b = data.DisplayPos.y + data.DisplaySize.y;
    // Column by column, an orthographic projection that maps l to -1, r to 1, t to 1 and b to -1;
    // the negative y scale puts ImGui's top at GL's top.
    const float projection[16] = {2.f / (r - l),     0, 0,  0, 0, 2.f / (t - b), 0, 0, 0, 0, -1.f, 0, (r + l) / (l - r),
                                  (t + b) / (b - t), 0, 1.f};
    m_Ui.Use();
    glUniformMatrix4fv(m_Ui.Uniform("u_Projection"), 1, GL_FALSE, projection);
    glUniform1i(m_Ui.Uniform("u_Texture"), 0);
    glActiveTexture(GL_TEXTURE0);

    glBindVertexArray(m_UiVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_UiVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_UiIbo);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    // Each pointer remembers the buffer bound to GL_ARRAY_BUFFER now, so m_UiVbo has to be bound
    // first. The uploads below refill the same buffer, so this is set once for all lists.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(IM_OFFSETOF(ImDrawVert, pos)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(IM_OFFSETOF(ImDrawVert, uv)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(IM_OFFSETOF(ImDrawVert, col)));

    const PixelRect screen{0, 0, fbWidth, fbHeight};
    for (int n = 0; n < data.CmdListsCount; ++n)
    {
        const ImDrawList* list = data.CmdLists[n];
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->VtxBuffer.Size) * sizeof(ImDrawVert),
                     list->VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->IdxBuffer.Size) * sizeof(ImDrawIdx),
                     list->IdxBuffer.Data, GL_STREAM_DRAW);
        // The rectangles never overlap, so each sees the commands in their order.
        for (const PixelRect& area : within)
            for (const ImDrawCmd& cmd : list->CmdBuffer)
            {
                if (cmd.UserCallback || cmd.ElemCount == 0)
                    continue;
                const PixelRect clip = UiClip(data, cmd, pixelRatio, fbHeight).Intersect(screen).Intersect(area);
                if (clip.Empty())
                    continue;
                // GL wants a width and height here, not the far corner.
                glScissor(clip.x0, clip.y0, clip.x1 - clip.x0, clip.y1 - clip.y0);
                glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<std::uintptr_t>(cmd.GetTexID())));
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount),
                               sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                               reinterpret_cast<void*>(static_cast<std::uintptr_t>(cmd.IdxOffset * sizeof(ImDrawIdx))));
                ++m_Stats.drawCalls;
                ++stats.drawCalls;
                // Counts work sent, not shapes: a command reaching into two rectangles is counted
                // twice.
                stats.triangles += cmd.ElemCount / 3;
            }
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glBindVertexArray(0);
}

// Update has to come before Spoilt, SpoiltAll and Covered are read, and BeginDrawing before
// DrawUiCommands, since it binds the layer and wipes the old pixels the new ones would otherwise
// blend with.
void GlRenderer::RenderUi(const ImDrawData& data, float pixelRatio)
{
    const int fbWidth = static_cast<int>(data.DisplaySize.x * pixelRatio);
    const int fbHeight = static_cast<int>(data.DisplaySize.y * pixelRatio);
    // Leaves before the timer starts, keeping Begin and End paired, and keeps a zero display size
    // away from the division in the projection.
    if (fbWidth <= 0 || fbHeight <= 0 || data.CmdListsCount == 0)
        return;
    m_Timer.Begin(RenderPass::Ui);
    bool layered = false;
    // `fresh` means the picture was just made and cleared, so nothing drawn in earlier frames is
    // left in it.
    const bool fresh = m_UiLayer.Resize(fbWidth, fbHeight, layered);
    if (!layered)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, fbWidth, fbHeight);
        DrawUiCommands(data, {PixelRect{0, 0, fbWidth, fbHeight}}, pixelRatio, fbWidth, fbHeight);
    }
    else
    {
        m_UiDamage.Update(UiPieces(data, pixelRatio, fbWidth, fbHeight), fresh);
        const std::vector<PixelRect> spoilt =
            m_UiDamage.SpoiltAll() ? std::vector<PixelRect>{PixelRect{0, 0, fbWidth, fbHeight}} : m_UiDamage.Spoilt();
        // With nothing changed the picture from earlier frames is used as it stands, and only the
        // composite is paid for.
        if (!spoilt.empty())
        {
            m_UiLayer.BeginDrawing(spoilt);
            DrawUiCommands(data, spoilt, pixelRatio, fbWidth, fbHeight);
        }
        m_UiLayer.Composite(m_UiDamage.Covered());
        ++m_Stats.drawCalls;
        ++m_Stats.Pass(RenderPass::Ui).drawCalls;
    }
    m_Timer.End();
    // Composite switches both off and leaves them off, so they are restored here for the layered
    // path.
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    // Comes last because the commands just drawn name these textures by their GL ids.
    PurgeUiTextures();
}

} // namespace vh::engine
