#include "engine/render/GlRenderer.h"
#include "engine/ui/UiTexture.h"

#include <epoxy/gl.h>
#include <imgui.h>

namespace vh::engine
{

void* GlRenderer::SetUiAtlas(const unsigned char* rgba, int width, int height)
{
    if (!m_UiAtlas)
        glGenTextures(1, &m_UiAtlas);
    glBindTexture(GL_TEXTURE_2D, m_UiAtlas);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(m_UiAtlas));
}

void* GlRenderer::UiTextureId(const std::shared_ptr<const UiTexture>& texture)
{
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0)
        return nullptr;
    GpuTexture& gpu = m_UiTextures[texture->Id()];
    if (!gpu.id)
    {
        glGenTextures(1, &gpu.id);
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
    }
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(gpu.id));
}

void GlRenderer::PurgeUiTextures()
{
    for (auto it = m_UiTextures.begin(); it != m_UiTextures.end();)
    {
        if (it->second.source.expired())
        {
            glDeleteTextures(1, &it->second.id);
            it = m_UiTextures.erase(it);
        }
        else
            ++it;
    }
}

void GlRenderer::RenderUi(const ImDrawData& data, float pixelRatio)
{
    const int fbWidth = static_cast<int>(data.DisplaySize.x * pixelRatio);
    const int fbHeight = static_cast<int>(data.DisplaySize.y * pixelRatio);
    if (fbWidth <= 0 || fbHeight <= 0 || data.CmdListsCount == 0)
        return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, fbWidth, fbHeight);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);

    const float l = data.DisplayPos.x, r = data.DisplayPos.x + data.DisplaySize.x;
    const float t = data.DisplayPos.y, b = data.DisplayPos.y + data.DisplaySize.y;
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
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(IM_OFFSETOF(ImDrawVert, pos)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(IM_OFFSETOF(ImDrawVert, uv)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(IM_OFFSETOF(ImDrawVert, col)));

    for (int n = 0; n < data.CmdListsCount; ++n)
    {
        const ImDrawList* list = data.CmdLists[n];
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->VtxBuffer.Size) * sizeof(ImDrawVert),
                     list->VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->IdxBuffer.Size) * sizeof(ImDrawIdx),
                     list->IdxBuffer.Data, GL_STREAM_DRAW);
        for (const ImDrawCmd& cmd : list->CmdBuffer)
        {
            if (cmd.UserCallback || cmd.ElemCount == 0)
                continue;
            const float x0 = (cmd.ClipRect.x - l) * pixelRatio, y0 = (cmd.ClipRect.y - t) * pixelRatio;
            const float x1 = (cmd.ClipRect.z - l) * pixelRatio, y1 = (cmd.ClipRect.w - t) * pixelRatio;
            if (x1 <= x0 || y1 <= y0)
                continue;
            glScissor(static_cast<int>(x0), static_cast<int>(fbHeight - y1), static_cast<int>(x1 - x0),
                      static_cast<int>(y1 - y0));
            glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<std::uintptr_t>(cmd.GetTexID())));
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount),
                           sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<std::uintptr_t>(cmd.IdxOffset * sizeof(ImDrawIdx))));
            ++m_Stats.drawCalls;
        }
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glBindVertexArray(0);
    PurgeUiTextures();
}

} // namespace vh::engine
