/*
 * Draws a FrameData with OpenGL: the shadow map first, then opaque batches, the sky and the
 * see-through batches, and a post pass when the 3D picture was drawn off screen. RenderFrame
 * drives this. Instances are uploaded before drawing into ranges indexed like frame.batches, so
 * the batches must not change in between. Meshes are copied to the GPU on first use, sent again
 * when their version changes and dropped some time after their last owner lets go. Steps that
 * change culling, blending or depth writes put them back, because later steps count on
 * RenderFrame's settings.
 */
#include "engine/render/GlRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/FrameData.h"
#include "engine/render/GlShaders.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/Picture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace vh::engine
{

namespace
{
// A matrix attribute fills four slots, so the model matrix has 3 to 6 and the tint comes at 7.
// These must agree with the attribute locations in the shaders.
constexpr GLuint kLocPosition = 0, kLocNormal = 1, kLocColor = 2, kLocModel = 3, kLocTint = 7;

void SetColor3(int location, const Color& c)
{
    if (location >= 0)
        glUniform3f(location, c.r, c.g, c.b);
}

void SetVec3(int location, const Vector3& v)
{
    if (location >= 0)
        glUniform3f(location, v.x, v.y, v.z);
}

Color Scaled(const Color& c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }
} // namespace

std::unique_ptr<GlRenderer> GlRenderer::Create(std::string& error)
{
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    // A renderer whose Build failed part of the way is destroyed here, and its destructor frees
    // what was made.
    if (!r->Build(error))
        return nullptr;
    return r;
}

bool GlRenderer::Build(std::string& error)
{
    const std::string vertex = std::string(GlShaders::Common()) + GlShaders::LitVertex();
    const std::string fragment =
        std::string(GlShaders::Common()) + GlShaders::CommonFragment() + GlShaders::LitFragment();
    const std::string skyVertex = std::string(GlShaders::Common()) + GlShaders::SkyVertex();
    const std::string skyFragment = std::string(GlShaders::CommonFragment()) + GlShaders::SkyFragment();
    // Program variants sit at 2 * first switch + second: 0 is plain, 1 has the vignette, 2 has
    // shadows and 3 both. RenderFrame picks by the same numbers. For the post programs the first
    // switch means sharpening instead of shadows.
    for (int shadows = 0; shadows < 2; ++shadows)
        for (int vignette = 0; vignette < 2; ++vignette)
        {
            const std::string name = std::string("lit") + (shadows ? "+shadows" : "") + (vignette ? "+vignette" : "");
            const std::string defines =
                std::string(shadows ? "#define SHADOWS 1\n" : "") + (vignette ? "#define VIGNETTE 1\n" : "");
            // Water uses the lit sources with one more define; substr(3) cuts "lit" off the name,
            // so "lit+shadows" becomes "water+shadows".
            if (!m_Lit[2 * shadows + vignette].Build(name, vertex, fragment, defines, error) ||
                !m_Water[2 * shadows + vignette].Build("water" + name.substr(3), vertex, fragment,
                                                       defines + "#define WATER 1\n", error))
                return false;
            const std::string postName =
                std::string("post") + (shadows ? "+sharpen" : "") + (vignette ? "+vignette" : "");
            const std::string postDefines =
                std::string(shadows ? "#define SHARPEN 1\n" : "") + (vignette ? "#define VIGNETTE 1\n" : "");
            if (!m_Post[2 * shadows + vignette].Build(postName, GlShaders::FullscreenVertex(),
                                                      GlShaders::PostFragment(), postDefines, error))
                return false;
        }
    if (!m_PostHalf[0].Build("post half", GlShaders::FullscreenVertex(), GlShaders::PostFragment(), "#define HALF 1",
                             error) ||
        !m_PostHalf[1].Build("post half+vignette", GlShaders::FullscreenVertex(), GlShaders::PostFragment(),
                             "#define HALF 1\n#define VIGNETTE 1", error) ||
        !m_Depth.Build("depth", GlShaders::DepthVertex(), GlShaders::DepthFragment(), "", error) ||
        !m_Sky[0].Build("sky", skyVertex, skyFragment, "", error) ||
        !m_Sky[1].Build("sky+vignette", skyVertex, skyFragment, "#define VIGNETTE 1", error) ||
        !m_Ui.Build("ui", GlShaders::UiVertex(), GlShaders::UiFragment(), "", error) || !m_UiLayer.Build(error))
        return false;
    m_Timer.Start();
    glGenBuffers(1, &m_InstanceVbo);
    glGenBuffers(1, &m_ShadowInstanceVbo);
    glGenVertexArrays(1, &m_EmptyVao);
    BuildSkyDome();
    glGenVertexArrays(1, &m_UiVao);
    glGenBuffers(1, &m_UiVbo);
    glGenBuffers(1, &m_UiIbo);
    // Clears errors left over from setting up, since ReadPixels reports any pending error as its
    // own failure.
    while (glGetError() != GL_NO_ERROR)
    {
    }
    return true;
}

GlRenderer::~GlRenderer()
{
    // The GL context has to be current still, as these calls free names in it.
    for (auto& [id, m] : m_Meshes)
    {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    glDeleteBuffers(1, &m_InstanceVbo);
    glDeleteBuffers(1, &m_ShadowInstanceVbo);
    glDeleteVertexArrays(1, &m_EmptyVao);
    glDeleteVertexArrays(1, &m_SkyVao);
    glDeleteVertexArrays(1, &m_SunVao);
    glDeleteBuffers(1, &m_SunVbo);
    glDeleteBuffers(1, &m_SkyVbo);
    glDeleteBuffers(1, &m_SkyIbo);
    glDeleteVertexArrays(1, &m_UiVao);
    glDeleteBuffers(1, &m_UiVbo);
    glDeleteBuffers(1, &m_UiIbo);
    if (m_UiAtlas)
        glDeleteTextures(1, &m_UiAtlas);
    for (auto& [id, t] : m_UiTextures)
        glDeleteTextures(1, &t.id);
    // One test covers the group: the framebuffer and its attachments are made and freed together.
    if (m_ShadowFbo)
    {
        glDeleteFramebuffers(1, &m_ShadowFbo);
        glDeleteTextures(1, &m_ShadowTexture);
    }
    if (m_SceneFbo)
    {
        glDeleteFramebuffers(1, &m_SceneFbo);
        glDeleteTextures(1, &m_SceneColor);
        glDeleteRenderbuffers(1, &m_SceneDepth);
    }
}

GlRenderer::GpuMesh& GlRenderer::Upload(const std::shared_ptr<const Mesh>& mesh)
{
    // An unknown id gets an entry without a vertex array yet, which sends it through the set-up
    // below.
    GpuMesh& g = m_Meshes[mesh->Id()];
    // Changed vertices of a known mesh reach the GPU only when its version differs from the one
    // stored here.
    if (g.vao && g.version == mesh->Version())
        return g;
    if (!g.vao)
    {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glEnableVertexAttribArray(kLocPosition);
        glVertexAttribPointer(kLocPosition, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(kLocNormal);
        glVertexAttribPointer(kLocNormal, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(kLocColor);
        glVertexAttribPointer(kLocColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, color)));
        // Slots 3 to 7 advance once per instance rather than per vertex. Their pointers are not
        // set here because BindInstances sets them before each draw.
        for (GLuint i = 0; i < 5; ++i)
        {
            glEnableVertexAttribArray(kLocModel + i);
            glVertexAttribDivisor(kLocModel + i, 1);
        }
        // The vertex array remembers its index buffer, so binding the array again is enough for a
        // later refresh. The GL_ARRAY_BUFFER binding is not remembered, hence the separate bind
        // below.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    }
    else
        glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(Vertex)),
                 mesh->vertices.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)),
                 mesh->indices.data(), GL_STATIC_DRAW);
    g.indexCount = static_cast<int>(mesh->indices.size());
    g.version = mesh->Version();
    // Held weakly: PurgeMeshes frees the copy once the mesh is gone.
    g.source = mesh;
    return g;
}

// Copies every batch's instances into one buffer, with those touching the shadow volume at the
// front of their batch. m_BatchFirst tells where a batch starts and m_BatchShadowed how many of
// its instances make up that front part, so DrawBatches can draw the two parts with different
// programs.
void GlRenderer::UploadInstances(const FrameData& frame, const Frustum* shadowVolume)
{
    m_Staging.clear();
    m_BatchFirst.clear();
    m_BatchShadowed.clear();
    for (const DrawBatch& b : frame.batches)
    {
        m_BatchFirst.push_back(m_Staging.size());
        if (!shadowVolume || !b.receiveShadows || b.material == MaterialKind::Unlit ||
            b.material == MaterialKind::Blended)
        {
            m_BatchShadowed.push_back(0);
            m_Staging.insert(m_Staging.end(), b.instances.begin(), b.instances.end());
            continue;
        }
        // Pixels outside the map's volume find no shadow there: they are drawn the same without looking.
        const Bounds& mb = b.mesh->GetBounds();
        const std::size_t first = m_Staging.size();
        std::size_t reached = 0;
        for (const InstanceData& inst : b.instances)
        {
            const Vector3 centre = Vector3(inst.model * Vector4(mb.center, 1.f));
            Vector3 extents(0.f);
            // Absolute matrix columns weighted by the extents give a world-aligned box that holds
            // the turned one: extents (1, 2, 3) turned 90 degrees about y become (3, 2, 1).
            for (int axis = 0; axis < 3; ++axis)
                extents += glm::abs(Vector3(inst.model[axis])) * mb.extents[axis];
            m_Staging.push_back(inst);
            if (shadowVolume->Intersects({centre, extents}))
            {
                // Swapping keeps the reached instances together at the front, at the price of the
                // list's order. With A outside and B and C inside, the list goes A, then B A, then
                // B C A, and reached ends at 2.
                std::swap(m_Staging[first + reached], m_Staging.back());
                ++reached;
            }
        }
        m_BatchShadowed.push_back(reached);
    }
    // The staging list is shared with UploadShadowCasters, so it has to be sent before that starts
    // over.
    Stream(m_InstanceVbo, m_InstanceCapacity);
}

void GlRenderer::Stream(unsigned buffer, std::size_t& capacity)
{
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const std::size_t bytes = m_Staging.size() * sizeof(InstanceData);
    // Half as much again is reserved, with 64 KiB as the least: 100000 bytes make room for 150000,
    // 10000 bytes for 65536. The capacity is not lowered again.
    if (bytes > capacity)
        capacity = std::max<std::size_t>(bytes + bytes / 2, 64 * 1024);
    // A fresh store each frame, so the driver needn't wait for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    if (bytes)
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), m_Staging.data());
}

void GlRenderer::UploadShadowCasters(const FrameData& frame, const Vector3& centre, float reach)
{
    // Only what can throw a shadow into the covered square: the camera sees far more than that.
    m_Staging.clear();
    m_ShadowFirst.assign(frame.batches.size(), 0);
    m_ShadowCount.assign(frame.batches.size(), 0);
    m_ShadowMeshes.assign(frame.batches.size(), nullptr);
    for (std::size_t i = 0; i < frame.batches.size(); ++i)
    {
        const DrawBatch& b = frame.batches[i];
        m_ShadowFirst[i] = m_Staging.size();
        m_ShadowMeshes[i] = b.mesh;
        if (!b.castShadows || b.material != MaterialKind::Lit)
            continue;
        const Bounds& mb = b.mesh->GetBounds();
        for (const InstanceData& inst : b.instances)
        {
            const Vector3 c = Vector3(inst.model * Vector4(mb.center, 1.f));
            // The largest axis scale keeps the radius wide enough for an unevenly scaled mesh.
            const float scale = std::max({glm::length(Vector3(inst.model[0])), glm::length(Vector3(inst.model[1])),
                                          glm::length(Vector3(inst.model[2]))});
            const Vector2 gap(c.x - centre.x, c.z - centre.z);
            // Distance is measured on the ground plane and compared squared, which saves a root.
            // With a reach of 60 and a box radius of 5 at scale 1, an instance counts up to 5 + 90
            // = 95 units away.
            const float r = glm::length(mb.extents) * scale + reach * 1.5f;
            if (glm::dot(gap, gap) <= r * r)
                m_Staging.push_back(inst);
        }
        m_ShadowCount[i] = m_Staging.size() - m_ShadowFirst[i];
    }
    Stream(m_ShadowInstanceVbo, m_ShadowInstanceCapacity);
}

void GlRenderer::BindInstances(unsigned buffer, std::size_t first)
{
    // Pointing the attributes at the first instance wanted replaces a base-instance draw, which
    // OpenGL 3.3 and ES 3.0 don't have. The caller must bind the mesh's vertex array first,
    // because these pointers are stored in it. Column i of the matrix lies i * 16 bytes into it.
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const std::size_t base = first * sizeof(InstanceData);
    for (GLuint i = 0; i < 4; ++i)
        glVertexAttribPointer(kLocModel + i, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              reinterpret_cast<void*>(base + offsetof(InstanceData, model) + i * sizeof(Vector4)));
    glVertexAttribPointer(kLocTint, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          reinterpret_cast<void*>(base + offsetof(InstanceData, color)));
}

void GlRenderer::DrawShadowCasters()
{
    for (std::size_t i = 0; i < m_ShadowCount.size(); ++i)
    {
        const std::size_t count = m_ShadowCount[i];
        const std::shared_ptr<const Mesh>& mesh = m_ShadowMeshes[i];
        if (count == 0 || !mesh || mesh->indices.empty())
            continue;
        GpuMesh& g = Upload(mesh);
        glBindVertexArray(g.vao);
        BindInstances(m_ShadowInstanceVbo, m_ShadowFirst[i]);
        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
        ++m_Stats.drawCalls;
        PassStats& pass = m_Stats.Pass(RenderPass::Shadows);
        ++pass.drawCalls;
        pass.triangles += static_cast<std::size_t>(g.indexCount / 3) * count;
    }
}

void GlRenderer::DrawBatchRange(const DrawBatch& b, std::size_t first, std::size_t count, RenderPass pass)
{
    GpuMesh& g = Upload(b.mesh);
    // Upload binds the vertex array only when it sends data, so it is bound here in either case.
    glBindVertexArray(g.vao);
    // The batches after this one count on culling, so it comes back on after the draw.
    if (b.mesh->twoSided)
        glDisable(GL_CULL_FACE);
    BindInstances(m_InstanceVbo, first);
    glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
    if (b.mesh->twoSided)
        glEnable(GL_CULL_FACE);
    const std::size_t triangles = static_cast<std::size_t>(g.indexCount / 3) * count;
    ++m_Stats.drawCalls;
    m_Stats.instances += count;
    m_Stats.triangles += triangles;
    PassStats& stats = m_Stats.Pass(pass);
    ++stats.drawCalls;
    stats.triangles += triangles;
}

// Draws either the see-through batches or all the others, from the ranges UploadInstances left. It
// needs the batches sorted as BatchCollector::Finish leaves them and the programs' other uniforms
// set beforehand; only u_Material is set here. Null shadowed programs mean that nothing looks at
// the shadow map.
void GlRenderer::DrawBatches(const FrameData& frame, GlProgram& plain, GlProgram* shadowed, GlProgram& waterPlain,
                             GlProgram* waterShadowed, bool blended)
{
    if (blended)
    {
        // The picture's alpha stays opaque: screenshots and the window must not see through the scene.
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
        // Blended surfaces are still tested against depth but don't write it, so one can't hide
        // another behind it.
        glDepthMask(GL_FALSE);
    }
    // Pass by pass: first the instances the shadow map reaches, with the program that looks it up, then the
    // rest with the one that doesn't, each nearest first.
    const auto& batches = frame.batches;
    for (std::size_t start = 0; start < batches.size();)
    {
        std::size_t end = start;
        // A run is a stretch of batches with the same pass and order. With passes Objects,
        // Objects, Water at one order, batches 0 and 1 form the first run and batch 2 the second.
        while (end < batches.size() && batches[end].pass == batches[start].pass &&
               batches[end].order == batches[start].order)
            ++end;
        if ((batches[start].pass == RenderPass::Blended) != blended)
        {
            start = end;
            continue;
        }
        m_Timer.Begin(batches[start].pass);
        // Without shadowed programs round 0 is left out, which relies on UploadInstances having
        // counted no reached instances for these batches.
        for (int round = shadowed ? 0 : 1; round < 2; ++round)
        {
            GlProgram* current = nullptr;
            int currentMaterial = -1;
            for (std::size_t i = start; i < end; ++i)
            {
                const DrawBatch& b = batches[i];
                const std::size_t reached = m_BatchShadowed[i];
                // Of 10 instances starting at 40 with 4 reached, round 0 draws 4 from 40 and round
                // 1 draws 6 from 44.
                const std::size_t first = m_BatchFirst[i] + (round == 0 ? 0 : reached);
                const std::size_t count = round == 0 ? reached : b.instances.size() - reached;
                if (count == 0 || b.mesh->indices.empty())
                    continue;
                const bool water = b.material == MaterialKind::Water;
                GlProgram& program = round == 0 ? (water ? *waterShadowed : *shadowed) : (water ? waterPlain : plain);
                if (&program != current)
                {
                    program.Use();
                    current = &program;
                    // The material is a uniform of each program, so a change of program makes it
                    // unknown again.
                    currentMaterial = -1;
                }
                if (static_cast<int>(b.material) != currentMaterial)
                {
                    currentMaterial = static_cast<int>(b.material);
                    glUniform1i(program.Uniform("u_Material"), currentMaterial);
                }
                DrawBatchRange(b, first, count, b.pass);
            }
        }
        start = end;
    }
    m_Timer.End();
    if (blended)
    {
        // Depth writes have to be back on before the next clear, which obeys the mask.
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
}

void GlRenderer::SetEffectUniforms(GlProgram& p, const FrameData& f, bool vignette)
{
    const ColorGradingData& g = f.colorGrading;
    glUniform1i(p.Uniform("u_Grade"), g.enabled ? 1 : 0);
    // Stops become a factor: 1 gives 2 and -1 gives 0.5. With the filter (1, 0.99, 0.96) one stop
    // up makes the scale (2, 1.98, 1.92).
    const float exposure = std::exp2(g.exposure);
    glUniform3f(p.Uniform("u_GradeScale"), exposure * g.filter.r, exposure * g.filter.g, exposure * g.filter.b);
    glUniform1f(p.Uniform("u_Saturation"), g.saturation);
    glUniform1f(p.Uniform("u_Contrast"), g.contrast);
    if (vignette)
    {
        glUniform1f(p.Uniform("u_Vignette"), f.postProcessing.vignette);
        // The scene's size must be settled before this runs; max keeps a zero size from dividing
        // by zero.
        glUniform2f(p.Uniform("u_InverseScreen"), 1.f / std::max(m_SceneWidth, 1), 1.f / std::max(m_SceneHeight, 1));
    }
}

void GlRenderer::SetLitUniforms(GlProgram& p, const FrameData& f, bool vignette)
{
    // glUniform calls write to the program in use, so it has to be chosen first.
    p.Use();
    glUniformMatrix4fv(p.Uniform("u_ViewProjection"), 1, GL_FALSE, glm::value_ptr(f.view.viewProjection));
    SetVec3(p.Uniform("u_CameraPosition"), f.view.position);
    // The shader gets the direction towards the sun, against the light's travel. Without a sun the
    // direction is straight up and the colour black.
    SetVec3(p.Uniform("u_ToSun"), f.hasSun ? -f.sunDirection : Vector3(0, 1, 0));
    SetColor3(p.Uniform("u_SunColor"), f.hasSun ? Scaled(f.sunColor, f.sunIntensity) : Color::Black());
    SetColor3(p.Uniform("u_AmbientSky"), f.ambientSky);
    SetColor3(p.Uniform("u_AmbientGround"), f.ambientGround);
    SetColor3(p.Uniform("u_FogColor"), f.fogColor);
    SetColor3(p.Uniform("u_SkyColor"), Color::Lerp(f.skyHorizon, f.skyTop, 0.35f));
    glUniform1f(p.Uniform("u_FogDensity"), f.fog ? f.fogDensity : 0.f);
    glUniform1f(p.Uniform("u_Time"), f.time);
    SetEffectUniforms(p, f, vignette);
    // The arrays hold four lights: 4 x 4 floats for position and range, 4 x 3 for colour. Lights
    // after the fourth in the list are left out, and unused entries stay zero.
    const int count = static_cast<int>(std::min<std::size_t>(f.pointLights.size(), 4));
    glUniform1i(p.Uniform("u_PointCount"), count);
    float positions[16] = {}, colors[12] = {};
    for (int i = 0; i < count; ++i)
    {
        const PointLightData& l = f.pointLights[i];
        positions[i * 4 + 0] = l.position.x;
        positions[i * 4 + 1] = l.position.y;
        positions[i * 4 + 2] = l.position.z;
        // Keeps a range of zero or less from reaching the shader.
        positions[i * 4 + 3] = std::max(l.range, 0.01f);
        colors[i * 3 + 0] = l.color.r * l.intensity;
        colors[i * 3 + 1] = l.color.g * l.intensity;
        colors[i * 3 + 2] = l.color.b * l.intensity;
    }
    if (p.Uniform("u_PointPosition[0]") >= 0)
        glUniform4fv(p.Uniform("u_PointPosition[0]"), 4, positions);
    if (p.Uniform("u_PointColor[0]") >= 0)
        glUniform3fv(p.Uniform("u_PointColor[0]"), 4, colors);
}

// Builds an orthographic view along the sunlight over a square of side 2 * reach, a little ahead
// of the camera. A shadow distance of 60 puts the centre 27 units ahead, before snapping, and
// gives a square of 120. The snapped centre goes back through centreOut for UploadShadowCasters.
Matrix4 GlRenderer::ShadowMatrix(const FrameData& f, Vector3& centreOut) const
{
    const float reach = std::max(f.shadowDistance, 1.f);
    Vector3 centre = f.view.position + f.view.forward * (reach * 0.45f);
    const Vector3 dir = Math::Normalized(f.sunDirection);
    // An up vector nearly parallel to the light would leave lookAt without a sideways axis, so a
    // steep sun uses z.
    const Vector3 up = std::fabs(dir.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
    // Snapping the centre to whole texels keeps shadow edges from crawling as the camera moves.
    const Matrix4 orient = glm::lookAtLH(Vector3(0.f), dir, up);
    const float texel = 2.f * reach / kShadowMapSize;
    Vector3 ls = Vector3(orient * Vector4(centre, 1.f));
    // Rounding happens in the light's own axes: with a texel of 0.1, 3.27 becomes 3.2. Depth along
    // the light is left as it is.
    ls.x = std::floor(ls.x / texel) * texel;
    ls.y = std::floor(ls.y / texel) * texel;
    centre = Vector3(glm::inverse(orient) * Vector4(ls, 1.f));
    centreOut = centre;
    const float back = 400.f;
    // The eye stands 400 units back towards the sun, so with the near plane at 1 casters up to 399
    // units before the centre are covered, and the far plane lies reach beyond the centre.
    const Matrix4 view = glm::lookAtLH(centre - dir * back, centre, up);
    const Matrix4 projection = glm::orthoLH_NO(-reach, reach, -reach, reach, 1.f, back + reach);
    return projection * view;
}

void GlRenderer::RenderShadowMap(const Matrix4& lightViewProjection)
{
    // Made on first use, so nothing is spent on the map until shadows are wanted.
    if (!m_ShadowFbo)
    {
        glGenTextures(1, &m_ShadowTexture);
        glBindTexture(GL_TEXTURE_2D, m_ShadowTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // With comparison off, a lookup returns the stored depth itself.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_NONE);
        glGenFramebuffers(1, &m_ShadowFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, m_ShadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_ShadowTexture, 0);
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, m_ShadowFbo);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth away from the light, more on steep faces, so that lit surfaces don't
    // shade themselves.
    glPolygonOffset(2.f, 4.f);
    // Both faces cast: thin leaves and terrain skirts would otherwise leak light.
    glDisable(GL_CULL_FACE);
    m_Depth.Use();
    glUniformMatrix4fv(m_Depth.Uniform("u_ViewProjection"), 1, GL_FALSE, glm::value_ptr(lightViewProjection));
    DrawShadowCasters();
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
}

void GlRenderer::BuildSkyDome()
{
    // The upper half and a thin band below the horizon only: below that the sea or the land always cover the
    // view (what is left is cleared to the fog colour), and rasterising the rest would only fail depth tests.
    const float latitudes[] = {-14.f, -7.f, -2.f, 0.f, 3.f, 8.f, 15.f, 25.f, 38.f, 52.f, 67.f, 80.f, 90.f};
    constexpr int kSegments = 24;
    std::vector<Vector3> positions;
    std::vector<std::uint32_t> indices;
    for (float lat : latitudes)
    {
        const float y = std::sin(lat * Math::Deg2Rad), r = std::cos(lat * Math::Deg2Rad);
        // The first and last point of a ring coincide, giving 25 points a ring; 13 rings make 325
        // vertices.
        for (int s = 0; s <= kSegments; ++s)
        {
            const float a = 2.f * Math::Pi * static_cast<float>(s) / kSegments;
            positions.push_back({std::sin(a) * r, y, std::cos(a) * r});
        }
    }
    const std::uint32_t stride = kSegments + 1;
    for (std::uint32_t ring = 0; ring + 1 < std::size(latitudes); ++ring)
        for (std::uint32_t s = 0; s < kSegments; ++s)
        {
            // a lies on this ring and b on the next one up, in the same direction. For ring 0 and
            // segment 0 the triangles are 0, 25, 26 and 0, 26, 1; 12 bands of 24 segments give
            // 1728 indices.
            const std::uint32_t a = ring * stride + s, b = a + stride;
            indices.insert(indices.end(), {a, b, b + 1, a, b + 1, a + 1});
        }
    glGenVertexArrays(1, &m_SkyVao);
    glGenBuffers(1, &m_SkyVbo);
    glGenBuffers(1, &m_SkyIbo);
    glBindVertexArray(m_SkyVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_SkyVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(positions.size() * sizeof(Vector3)), positions.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(kLocPosition);
    glVertexAttribPointer(kLocPosition, 3, GL_FLOAT, GL_FALSE, sizeof(Vector3), nullptr);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_SkyIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    m_SkyIndexCount = static_cast<int>(indices.size());
    glBindVertexArray(0);
    // The disc's fan: its centre, then its rim, as offsets in units of its radius (z marks the centre).
    std::vector<Vector3> fan = {{0.f, 0.f, 1.f}};
    for (int i = 0; i <= kSunSegments; ++i)
    {
        const float a = 2.f * Math::Pi * static_cast<float>(i) / kSunSegments;
        fan.push_back({std::cos(a), std::sin(a), 0.f});
    }
    glGenVertexArrays(1, &m_SunVao);
    glGenBuffers(1, &m_SunVbo);
    glBindVertexArray(m_SunVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_SunVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(fan.size() * sizeof(Vector3)), fan.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(kLocPosition);
    glVertexAttribPointer(kLocPosition, 3, GL_FLOAT, GL_FALSE, sizeof(Vector3), nullptr);
    glBindVertexArray(0);
}

void GlRenderer::DrawSky(const FrameData& f, bool vignette)
{
    GlProgram& sky = m_Sky[vignette ? 1 : 0];
    sky.Use();
    // Taking only the 3 by 3 part of the view drops the camera's position, so the dome turns with
    // the view but gets no nearer.
    const Matrix4 rotation = f.view.projection * Matrix4(glm::mat3(f.view.view));
    glUniformMatrix4fv(sky.Uniform("u_Rotation"), 1, GL_FALSE, glm::value_ptr(rotation));
    SetColor3(sky.Uniform("u_Top"), f.skyTop);
    SetColor3(sky.Uniform("u_Horizon"), f.skyHorizon);
    SetColor3(sky.Uniform("u_Bottom"), f.skyBottom);
    SetVec3(sky.Uniform("u_ToSun"), f.hasSun ? -f.sunDirection : Vector3(0, 1, 0));
    SetColor3(sky.Uniform("u_SunColor"), f.hasSun ? Scaled(f.sunColor, f.sunIntensity) : Color::Black());
    SetColor3(sky.Uniform("u_SunDisc"), f.hasSun ? Scaled(f.sunColor, 1.5f * f.sunIntensity) : Color::Black());
    SetEffectUniforms(sky, f, vignette);
    // Cleared depth is 1: GL_LESS would reject sky at exactly that depth, while GL_LEQUAL lets it
    // in. The sky doesn't write depth, so the see-through batches are tested against the opaque
    // ones only.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    // Seen from inside.
    glDisable(GL_CULL_FACE);
    glBindVertexArray(m_SkyVao);
    glUniform1i(sky.Uniform("u_Disc"), 0);
    glDrawElements(GL_TRIANGLES, m_SkyIndexCount, GL_UNSIGNED_INT, nullptr);
    PassStats& stats = m_Stats.Pass(RenderPass::Sky);
    ++m_Stats.drawCalls;
    ++stats.drawCalls;
    stats.triangles += static_cast<std::size_t>(m_SkyIndexCount / 3);
    if (f.hasSun)
    {
        // The sun's disc: a small fan in front of the dome, so the dome's pixels needn't look for it.
        glUniform1i(sky.Uniform("u_Disc"), 1);
        glBindVertexArray(m_SunVao);
        // One centre and kSunSegments + 1 rim points, the last repeating the first to close the
        // circle.
        glDrawArrays(GL_TRIANGLE_FAN, 0, kSunSegments + 2);
        ++m_Stats.drawCalls;
        ++stats.drawCalls;
        stats.triangles += kSunSegments;
    }
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

bool GlRenderer::EnsureSceneTarget(int width, int height)
{
    if (m_SceneFbo && m_SceneWidth == width && m_SceneHeight == height)
        return true;
    // After one failure no further try is made, so the error is logged once and later frames go
    // straight to the window.
    if (m_SceneTargetFailed)
        return false;
    if (!m_SceneFbo)
    {
        glGenFramebuffers(1, &m_SceneFbo);
        glGenTextures(1, &m_SceneColor);
        glGenRenderbuffers(1, &m_SceneDepth);
    }
    glBindTexture(GL_TEXTURE_2D, m_SceneColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, m_SceneDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, m_SceneFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_SceneColor, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_SceneDepth);
    m_SceneWidth = width;
    m_SceneHeight = height;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    {
        Log::Error("The off-screen frame for the 3D picture can't be made; it is drawn at the window's size, "
                   "without sharpening");
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &m_SceneFbo);
        glDeleteTextures(1, &m_SceneColor);
        glDeleteRenderbuffers(1, &m_SceneDepth);
        // Back to 0 so that the destructor leaves the freed names alone.
        m_SceneFbo = 0;
        m_SceneTargetFailed = true;
        return false;
    }
    return true;
}

void GlRenderer::DrawPost(const FrameData& f)
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, f.width, f.height);
    // The post pass covers the whole window, so neither depth nor culling has a say; both come
    // back at the end.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    const bool sharpen = f.postProcessing.enabled && f.postProcessing.sharpen > 0.f;
    const bool vignette = f.postProcessing.enabled && f.postProcessing.vignette > 0.f;
    // At exactly half the window's size each pixel of the picture covers two by two of the window's, and
    // repeating it costs far less than filtering on a software rasteriser while looking as sharp; any other
    // size is filtered.
    const bool half = !sharpen && m_SceneWidth * 2 == f.width && m_SceneHeight * 2 == f.height;
    GlProgram& post = half ? m_PostHalf[vignette ? 1 : 0] : m_Post[2 * sharpen + vignette];
    post.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_SceneColor);
    glUniform1i(post.Uniform("u_Scene"), 0);
    if (sharpen)
    {
        glUniform2f(post.Uniform("u_Texel"), 1.f / m_SceneWidth, 1.f / m_SceneHeight);
        glUniform1f(post.Uniform("u_Sharpen"), f.postProcessing.sharpen);
    }
    if (vignette)
        glUniform1f(post.Uniform("u_Vignette"), f.postProcessing.vignette);
    // The core profile refuses to draw without a vertex array, even when the three vertices have
    // no attributes.
    glBindVertexArray(m_EmptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++m_Stats.drawCalls;
    ++m_Stats.Pass(RenderPass::Post).drawCalls;
    m_Stats.Pass(RenderPass::Post).triangles += 1;
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
}

void GlRenderer::TakeGpuFigures()
{
    GlPassTimer::Figures figures;
    if (!m_Timer.Latest(figures))
        return;
    // These figures come from an earlier frame, as the GPU answers late, while the call and
    // triangle counts beside them are of the frame being drawn.
    for (RenderPass pass : kRenderPasses)
    {
        const auto i = static_cast<std::size_t>(pass);
        PassStats& stats = m_Stats.Pass(pass);
        stats.gpuMilliseconds = figures.milliseconds[i];
        stats.pixels = figures.pixels[i];
        stats.wallMilliseconds = figures.wallMilliseconds[i];
        stats.processorMilliseconds = figures.processorMilliseconds[i];
        stats.instructions = figures.instructions[i];
    }
}

void GlRenderer::RenderFrame(const FrameData& f)
{
    m_Stats = {};
    m_Width = f.width;
    m_Height = f.height;
    ++m_Frames;
    m_Timer.BeginFrame();
    TakeGpuFigures();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Meshes face where cross(b - a, c - a) points; in this left-handed world that is clockwise on screen.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);

    if (!f.hasCamera)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, f.width, f.height);
        glClearColor(0.06f, 0.07f, 0.08f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    Matrix4 lightViewProjection(1.f);
    Frustum shadowVolume;
    Vector3 shadowCentre(0.f);
    if (f.shadows)
    {
        lightViewProjection = ShadowMatrix(f, shadowCentre);
        shadowVolume = Frustum(lightViewProjection);
    }
    UploadInstances(f, f.shadows ? &shadowVolume : nullptr);
    if (f.shadows)
    {
        UploadShadowCasters(f, shadowCentre, f.shadowDistance);
        m_Timer.Begin(RenderPass::Shadows);
        RenderShadowMap(lightViewProjection);
        m_Timer.End();
    }

    // Below a render scale of 1 (or to sharpen) the 3D picture is drawn off screen and scaled up by the post
    // pass, which then also darkens the rim; at the window's size grading and the vignette ride along in the
    // scene's shaders and there is no post pass.
    const float scale = std::clamp(f.renderScale, 0.25f, 1.f);
    // 1280 by 720 at 0.75 gives 960 by 540; max keeps at least one pixel.
    const int width = std::max(1, static_cast<int>(std::lround(f.width * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(f.height * scale)));
    const bool sharpen = f.postProcessing.enabled && f.postProcessing.sharpen > 0.f;
    const bool offscreen = (width != f.width || height != f.height || sharpen) && EnsureSceneTarget(width, height);
    if (!offscreen)
    {
        // Also replaces the size a failed EnsureSceneTarget has written, before SetEffectUniforms
        // reads it.
        m_SceneWidth = f.width;
        m_SceneHeight = f.height;
    }
    m_Stats.sceneWidth = m_SceneWidth;
    m_Stats.sceneHeight = m_SceneHeight;
    m_Stats.renderScale = offscreen ? static_cast<float>(m_SceneWidth) / std::max(f.width, 1) : 1.f;
    glBindFramebuffer(GL_FRAMEBUFFER, offscreen ? m_SceneFbo : 0);
    glViewport(0, 0, m_SceneWidth, m_SceneHeight);
    glClearColor(f.fogColor.r, f.fogColor.g, f.fogColor.b, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Off screen the post pass draws the vignette, and having it here too would darken the rim
    // twice.
    const bool vignette = !offscreen && f.postProcessing.enabled && f.postProcessing.vignette > 0.f;
    GlProgram& plain = m_Lit[vignette ? 1 : 0];
    GlProgram& shadowed = m_Lit[vignette ? 3 : 2];
    GlProgram& waterPlain = m_Water[vignette ? 1 : 0];
    GlProgram& waterShadowed = m_Water[vignette ? 3 : 2];
    SetLitUniforms(plain, f, vignette);
    SetLitUniforms(waterPlain, f, vignette);
    if (f.shadows)
    {
        // The shadow map goes on unit 1, out of the way of the scene texture that DrawPost binds
        // to unit 0.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, m_ShadowTexture);
        glActiveTexture(GL_TEXTURE0);
        for (GlProgram* p : {&shadowed, &waterShadowed})
        {
            SetLitUniforms(*p, f, vignette);
            glUniformMatrix4fv(p->Uniform("u_ShadowMatrix"), 1, GL_FALSE, glm::value_ptr(lightViewProjection));
            glUniform1i(p->Uniform("u_ShadowMap"), 1);
        }
    }
    DrawBatches(f, plain, f.shadows ? &shadowed : nullptr, waterPlain, f.shadows ? &waterShadowed : nullptr, false);
    // Drawing the sky after the opaque batches lets the depth test drop what they cover.
    m_Timer.Begin(RenderPass::Sky);
    DrawSky(f, vignette);
    // See-through batches over everything opaque and the sky; their material never looks at the shadow map.
    DrawBatches(f, plain, nullptr, waterPlain, nullptr, true);
    if (offscreen)
    {
        m_Timer.Begin(RenderPass::Post);
        DrawPost(f);
    }
    m_Timer.End();
    // With no vertex array bound, later index buffer binds can't change a mesh's.
    glBindVertexArray(0);
    // Looking through all meshes is left to one frame in 600, about every ten seconds at 60 frames
    // per second.
    if (m_Frames % 600 == 0)
        PurgeMeshes();
}

void GlRenderer::PurgeMeshes()
{
    for (auto it = m_Meshes.begin(); it != m_Meshes.end();)
    {
        if (it->second.source.expired())
        {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = m_Meshes.erase(it);
        }
        else
            ++it;
    }
}

bool GlRenderer::ReadPixels(Picture& out)
{
    if (m_Width <= 0 || m_Height <= 0)
        return false;
    // Reads the window's own framebuffer, so it has to be called before the buffers are swapped;
    // after a swap the back buffer's content is undefined.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(m_Width) * m_Height * 4);
    glReadPixels(0, 0, m_Width, m_Height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    out.width = m_Width;
    out.height = m_Height;
    out.rgba.resize(raw.size());
    const std::size_t row = static_cast<std::size_t>(m_Width) * 4;
    // GL's first row is the bottom one.
    for (int y = 0; y < m_Height; ++y)
        std::memcpy(&out.rgba[static_cast<std::size_t>(y) * row],
                    &raw[static_cast<std::size_t>(m_Height - 1 - y) * row], row);
    // Also false when an earlier GL call left an error behind.
    return glGetError() == GL_NO_ERROR;
}

} // namespace vh::engine
