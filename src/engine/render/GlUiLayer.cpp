/*
 * Keeps an off-screen RGBA texture with its framebuffer and copies parts of it onto the window.
 * Build must succeed before Composite is used, and Resize must have made the picture before
 * BeginDrawing. BeginDrawing leaves the layer bound for the caller to draw into, and Composite
 * goes back to framebuffer 0.
 */
#include "engine/render/GlUiLayer.h"

#include "engine/core/Log.h"
#include "engine/render/GlShaders.h"

#include <epoxy/gl.h>

namespace vh::engine
{

// The framebuffer and texture are made and dropped together, as are the vertex array and buffer,
// so one test covers each pair.
GlUiLayer::~GlUiLayer()
{
    if (m_Fbo)
    {
        glDeleteFramebuffers(1, &m_Fbo);
        glDeleteTextures(1, &m_Texture);
    }
    if (m_Vao)
    {
        glDeleteVertexArrays(1, &m_Vao);
        glDeleteBuffers(1, &m_Vbo);
    }
}

bool GlUiLayer::Build(std::string& error)
{
    if (!m_Composite.Build("ui layer", GlShaders::UiLayerVertex(), GlShaders::UiLayerFragment(), "", error))
        return false;
    glGenVertexArrays(1, &m_Vao);
    glGenBuffers(1, &m_Vbo);
    glBindVertexArray(m_Vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_Vbo);
    glEnableVertexAttribArray(0);
    // The vertex array remembers m_Vbo from here on; Composite only refills it.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);
    return true;
}

// False means either that the size is unchanged or that the picture can't be made, and `ok` tells
// the two apart. A failure is final: m_Failed stops later calls from trying again.
bool GlUiLayer::Resize(int width, int height, bool& ok)
{
    ok = !m_Failed;
    if (m_Failed || (m_Fbo && width == m_Width && height == m_Height))
        return false;
    if (!m_Fbo)
    {
        glGenFramebuffers(1, &m_Fbo);
        glGenTextures(1, &m_Texture);
    }
    // A change of size gives the same texture new storage, so the old picture is lost and the
    // caller must draw everything again.
    glBindTexture(GL_TEXTURE_2D, m_Texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindFramebuffer(GL_FRAMEBUFFER, m_Fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_Texture, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    {
        Log::Error("The off-screen picture of the UI can't be made; the UI is drawn straight onto every frame");
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &m_Fbo);
        glDeleteTextures(1, &m_Texture);
        m_Fbo = m_Texture = 0;
        m_Failed = true;
        ok = false;
        return false;
    }
    m_Width = width;
    m_Height = height;
    // A scissor left on from earlier drawing would limit the clear and leave undefined texels.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.f, 0.f, 0.f, 0.f);
    glClear(GL_COLOR_BUFFER_BIT);
    return true;
}

void GlUiLayer::BeginDrawing(const std::vector<PixelRect>& spoilt)
{
    glBindFramebuffer(GL_FRAMEBUFFER, m_Fbo);
    glViewport(0, 0, m_Width, m_Height);
    glEnable(GL_SCISSOR_TEST);
    glClearColor(0.f, 0.f, 0.f, 0.f);
    // glClear respects the scissor, so what lies outside these rectangles survives from earlier
    // frames.
    for (const PixelRect& r : spoilt)
    {
        glScissor(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
        glClear(GL_COLOR_BUFFER_BIT);
    }
}

void GlUiLayer::Composite(const std::vector<PixelRect>& covered)
{
    m_Quads.clear();
    for (const PixelRect& r : covered)
    {
        const float x0 = static_cast<float>(r.x0), y0 = static_cast<float>(r.y0);
        const float x1 = static_cast<float>(r.x1), y1 = static_cast<float>(r.y1);
        // Two triangles for each rectangle: six corners, twelve floats.
        m_Quads.insert(m_Quads.end(), {x0, y0, x1, y0, x1, y1, x0, y0, x1, y1, x0, y1});
    }
    if (m_Quads.empty())
        return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, m_Width, m_Height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The picture holds colour already multiplied by its coverage.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    m_Composite.Use();
    glUniform2f(m_Composite.Uniform("u_InverseSize"), 1.f / static_cast<float>(m_Width),
                1.f / static_cast<float>(m_Height));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_Texture);
    glUniform1i(m_Composite.Uniform("u_Layer"), 0);
    glBindVertexArray(m_Vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_Vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_Quads.size() * sizeof(float)), m_Quads.data(),
                 GL_STREAM_DRAW);
    // Two floats make a vertex, so one rectangle's twelve give six.
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_Quads.size() / 2));
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

} // namespace vh::engine
