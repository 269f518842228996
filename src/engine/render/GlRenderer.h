#pragma once

#include "engine/math/Math.h"
#include "engine/render/FrameData.h"
#include "engine/render/GlProgram.h"
#include "engine/render/Renderer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace vh::engine
{

class Mesh;
struct DrawBatch;

// The OpenGL 3.3 core renderer (its shaders also run on OpenGL ES 3.0). Each batch is one instanced draw;
// the sky fills what is left; the optional shadow pass renders the sun's depth around the camera; colour
// grading and the vignette are folded into the scene's shaders; only sharpening takes a full-screen pass.
class GlRenderer : public Renderer
{
public:
    // Needs the window's context to be current. nullptr (with `error`) when a shader doesn't build.
    static std::unique_ptr<GlRenderer> Create(std::string& error);
    ~GlRenderer() override;

    const char* Name() const override { return "OpenGL"; }
    bool DrawsUi() const override { return true; }
    void RenderFrame(const FrameData& frame) override;
    void* SetUiAtlas(const unsigned char* rgba, int width, int height) override;
    void RenderUi(const ImDrawData& data, float pixelRatio) override;
    void* UiTextureId(const std::shared_ptr<const UiTexture>& texture) override;
    bool ReadPixels(Picture& out) override;
    RenderStats LastStats() const override { return m_Stats; }

    static constexpr int kShadowMapSize = 1024;
    static constexpr int kSunSegments = 16;

private:
    struct GpuMesh
    {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
        std::uint32_t version = 0;
        std::weak_ptr<const Mesh> source;
    };

    GlRenderer() = default;
    bool Build(std::string& error);
    GpuMesh& Upload(const std::shared_ptr<const Mesh>& mesh);
    void UploadInstances(const FrameData& frame);
    void UploadShadowCasters(const FrameData& frame, const Vector3& centre, float reach);
    void Stream(unsigned buffer, std::size_t& capacity);
    void BindInstances(unsigned buffer, std::size_t firstInstance);
    enum class Pass
    {
        Shadow,
        Opaque,
        Blended,
    };
    void DrawBatches(const FrameData& frame, Pass pass);
    void SetLitUniforms(GlProgram& program, const FrameData& frame);
    void SetEffectUniforms(GlProgram& program, const FrameData& frame);
    Matrix4 ShadowMatrix(const FrameData& frame, Vector3& centre) const;
    void BuildSkyDome();
    void RenderShadowMap(const FrameData& frame, const Matrix4& lightViewProjection);
    void DrawSky(const FrameData& frame);
    bool EnsureSceneTarget(int width, int height);
    void DrawPost(const FrameData& frame);
    void PurgeMeshes();
    void PurgeUiTextures();

    GlProgram m_Lit, m_LitShadowed, m_Depth, m_Sky, m_Post, m_Ui;
    std::unordered_map<std::uint64_t, GpuMesh> m_Meshes;
    unsigned m_InstanceVbo = 0, m_ShadowInstanceVbo = 0;
    std::size_t m_InstanceCapacity = 0, m_ShadowInstanceCapacity = 0;
    std::vector<InstanceData> m_Staging;
    std::vector<std::size_t> m_BatchFirst, m_ShadowFirst, m_ShadowCount;
    unsigned m_EmptyVao = 0;
    unsigned m_SkyVao = 0, m_SkyVbo = 0, m_SkyIbo = 0, m_SunVao = 0, m_SunVbo = 0;
    int m_SkyIndexCount = 0;

    unsigned m_ShadowFbo = 0, m_ShadowTexture = 0;
    unsigned m_SceneFbo = 0, m_SceneColor = 0, m_SceneDepth = 0;
    int m_SceneWidth = 0, m_SceneHeight = 0;

    unsigned m_UiVao = 0, m_UiVbo = 0, m_UiIbo = 0, m_UiAtlas = 0;
    struct GpuTexture
    {
        unsigned id = 0;
        std::uint32_t version = 0;
        std::weak_ptr<const UiTexture> source;
    };
    std::unordered_map<std::uint64_t, GpuTexture> m_UiTextures;

    RenderStats m_Stats;
    int m_Width = 0, m_Height = 0;
    std::uint64_t m_Frames = 0;
};

} // namespace vh::engine
