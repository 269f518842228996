#pragma once

#include "engine/math/Math.h"
#include "engine/render/FrameData.h"
#include "engine/render/GlPassTimer.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GlUiLayer.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiDamage.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct ImDrawCmd;

namespace vh::engine
{

class Mesh;
struct DrawBatch;

// The OpenGL 3.3 core renderer (its shaders also run on OpenGL ES 3.0). Each batch is one instanced draw;
// the sky fills what is left; the optional shadow pass renders the sun's depth around the camera, and only
// the instances inside the map's reach look it up. Colour grading is folded into the scene's shaders. Drawn
// at the window's size, the vignette is too; at a render scale below 1 (or with sharpening) the 3D picture
// goes to an off-screen target that one full-screen pass scales up, sharpens and darkens at the rim. The UI
// is laid over it last, at the window's own size, from a picture of its own that is drawn again only where
// it changed (GlUiLayer). Every pass is timed on the GPU (GlPassTimer).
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
    void SetSerialisedTiming(bool serialised) override { m_Timer.SetSerialised(serialised); }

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
    // With `shadowVolume`, each batch's instances are split into those the shadow map reaches and the rest.
    void UploadInstances(const FrameData& frame, const Frustum* shadowVolume);
    void UploadShadowCasters(const FrameData& frame, const Vector3& centre, float reach);
    void Stream(unsigned buffer, std::size_t& capacity);
    void BindInstances(unsigned buffer, std::size_t firstInstance);
    void DrawShadowCasters();
    // `shadowed` is used for the instances the shadow map reaches (null without shadows); the water has
    // programs of its own. Draws the see-through batches when `blended`, else all the others.
    void DrawBatches(const FrameData& frame, GlProgram& plain, GlProgram* shadowed, GlProgram& waterPlain,
                     GlProgram* waterShadowed, bool blended);
    void DrawBatchRange(const DrawBatch& batch, std::size_t first, std::size_t count, RenderPass pass);
    void SetLitUniforms(GlProgram& program, const FrameData& frame, bool vignette);
    void SetEffectUniforms(GlProgram& program, const FrameData& frame, bool vignette);
    Matrix4 ShadowMatrix(const FrameData& frame, Vector3& centre) const;
    void BuildSkyDome();
    void RenderShadowMap(const Matrix4& lightViewProjection);
    void DrawSky(const FrameData& frame, bool vignette);
    bool EnsureSceneTarget(int width, int height);
    void DrawPost(const FrameData& frame);
    void TakeGpuFigures();
    void PurgeMeshes();
    void PurgeUiTextures();
    // A UI draw command's clip in framebuffer pixels (GL's bottom-left origin).
    PixelRect UiClip(const ImDrawData& data, const ImDrawCmd& cmd, float pixelRatio, int fbHeight) const;
    std::vector<UiDamage::Piece> UiPieces(const ImDrawData& data, float pixelRatio, int fbWidth, int fbHeight) const;
    // Draws the UI's commands into the bound framebuffer, only within the (non-overlapping) rectangles.
    void DrawUiCommands(const ImDrawData& data, const std::vector<PixelRect>& within, float pixelRatio, int fbWidth,
                        int fbHeight);

    // Indexed by `2 * shadows + vignette`.
    GlProgram m_Lit[4], m_Water[4];
    // Indexed by `vignette`.
    GlProgram m_Sky[2];
    // Indexed by `2 * sharpen + vignette`.
    GlProgram m_Post[4];
    // Scaling up from exactly half the window's size; indexed by `vignette`.
    GlProgram m_PostHalf[2];
    GlProgram m_Depth, m_Ui;
    GlPassTimer m_Timer;
    std::unordered_map<std::uint64_t, GpuMesh> m_Meshes;
    unsigned m_InstanceVbo = 0, m_ShadowInstanceVbo = 0;
    std::size_t m_InstanceCapacity = 0, m_ShadowInstanceCapacity = 0;
    std::vector<InstanceData> m_Staging;
    // Per batch: where its instances start in the instance buffer, and how many of them (the first ones)
    // the shadow map reaches.
    std::vector<std::size_t> m_BatchFirst, m_BatchShadowed;
    std::vector<std::size_t> m_ShadowFirst, m_ShadowCount;
    std::vector<std::shared_ptr<const Mesh>> m_ShadowMeshes;
    unsigned m_EmptyVao = 0;
    unsigned m_SkyVao = 0, m_SkyVbo = 0, m_SkyIbo = 0, m_SunVao = 0, m_SunVbo = 0;
    int m_SkyIndexCount = 0;

    unsigned m_ShadowFbo = 0, m_ShadowTexture = 0;
    unsigned m_SceneFbo = 0, m_SceneColor = 0, m_SceneDepth = 0;
    int m_SceneWidth = 0, m_SceneHeight = 0;
    bool m_SceneTargetFailed = false;

    unsigned m_UiVao = 0, m_UiVbo = 0, m_UiIbo = 0, m_UiAtlas = 0;
    struct GpuTexture
    {
        unsigned id = 0;
        std::uint32_t version = 0;
        std::weak_ptr<const UiTexture> source;
    };
    std::unordered_map<std::uint64_t, GpuTexture> m_UiTextures;
    // The last upload of each UI texture, by GL name: a command drawing a texture uploaded anew has changed.
    std::unordered_map<unsigned, std::uint64_t> m_TextureUploads;
    std::uint64_t m_UploadSerial = 0;
    GlUiLayer m_UiLayer;
    UiDamage m_UiDamage;

    RenderStats m_Stats;
    int m_Width = 0, m_Height = 0;
    std::uint64_t m_Frames = 0;
};

} // namespace vh::engine
