#pragma once

#include "engine/math/Math.h"
#include "engine/render/Frustum.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderPass.h"

#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

namespace vh::engine
{

// The draw order of see-through batches: after everything opaque and the sky.
constexpr int kBlendedOrder = 10;

struct InstanceData
{
    Matrix4 model{1.f};
    Color color = Color::White();
};

// Everything drawn with one mesh and one material in one instanced call.
struct DrawBatch
{
    std::shared_ptr<const Mesh> mesh;
    MaterialKind material = MaterialKind::Lit;
    bool castShadows = true;
    // False for what is drawn too far away for any shadow to reach it: its pixels skip the shadow map.
    bool receiveShadows = true;
    // Lower draws first; within one order the passes go in their own order (trees and rocks, grass, terrain,
    // water), so near occluders come before the terrain and the terrain before the water.
    int order = 0;
    RenderPass pass = RenderPass::Objects;
    // Within one order, nearer batches draw first so that what they hide costs little.
    float distance = 0.f;
    std::vector<InstanceData> instances;
};

struct PointLightData
{
    Vector3 position{0.f};
    Color color = Color::White();
    float intensity = 1.f;
    float range = 10.f;
};

// Where the picture is seen from, and what the culling keeps.
struct ViewData
{
    Matrix4 view{1.f};
    Matrix4 projection{1.f};
    Matrix4 viewProjection{1.f};
    Vector3 position{0.f};
    Vector3 forward{0.f, 0.f, 1.f};
    float nearPlane = 0.3f;
    float farPlane = 1000.f;
    float fieldOfView = 60.f;
    float aspect = 16.f / 9.f;
    Frustum frustum;
    // A flat opaque water surface seen from above hides everything wholly beneath it (within its extent).
    bool waterOccludes = false;
    float waterLevel = 0.f;
    Vector2 waterMin{0.f}, waterMax{0.f};

    // Whether a world box lies wholly under the water, out of sight.
    bool UnderWater(const Bounds& box) const;
};

struct ColorGradingData
{
    bool enabled = false;
    float exposure = 0.f;
    float contrast = 1.f;
    float saturation = 1.f;
    Color filter = Color::White();
};

struct PostProcessingData
{
    bool enabled = false;
    float vignette = 0.f;
    float sharpen = 0.f;
};

// One frame as the renderer receives it. Built by the render system each frame; instance lists keep their
// memory from frame to frame.
struct FrameData
{
    bool hasCamera = false;
    ViewData view;
    int width = 1280;
    int height = 720;
    // The 3D picture is drawn at this fraction of the window and scaled up to it; the UI is always drawn at
    // the window's own size.
    float renderScale = 1.f;
    float time = 0.f;

    Color skyTop, skyHorizon, skyBottom;
    bool fog = true;
    Color fogColor;
    float fogDensity = 0.f;
    Color ambientSky, ambientGround;

    bool hasSun = false;
    // Towards which the sunlight travels.
    Vector3 sunDirection{0.f, -1.f, 0.f};
    Color sunColor = Color::White();
    float sunIntensity = 1.f;
    bool shadows = false;
    float shadowDistance = 60.f;

    std::vector<PointLightData> pointLights;
    // A deque: adding a batch never moves the others, so their instance lists can be held while collecting.
    std::deque<DrawBatch> batches;

    ColorGradingData colorGrading;
    PostProcessingData postProcessing;

    std::size_t InstanceCount() const;
};

// What a batch is, besides its mesh.
struct BatchKind
{
    MaterialKind material = MaterialKind::Lit;
    bool castShadows = true;
    bool receiveShadows = true;
    int order = 0;
    RenderPass pass = RenderPass::Objects;
};

// Collects instances into batches keyed by mesh, material and shadows.
class BatchCollector
{
public:
    explicit BatchCollector(FrameData& frame) : m_Frame(frame) {}
    // Starts a new frame: empties the instance lists, keeps the batches.
    void Reset();
    std::vector<InstanceData>& Batch(const std::shared_ptr<const Mesh>& mesh, MaterialKind material, bool castShadows,
                                     int order, float distance = 0.f);
    // `distance` is that of the batch's nearest instance: nearer batches of one pass are drawn first.
    std::vector<InstanceData>& Batch(const std::shared_ptr<const Mesh>& mesh, const BatchKind& kind, float distance);
    // Drops batches that stayed empty.
    void Finish();

private:
    FrameData& m_Frame;
    std::unordered_map<std::uint64_t, std::size_t> m_Index;
};

} // namespace vh::engine
