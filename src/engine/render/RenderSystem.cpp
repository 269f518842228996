/*
 * Builds one FrameData per frame from the main camera and the registered lights, renderers,
 * particle systems and terrains, and passes it to the Renderer. BuildFrame takes the settings and
 * lights first, then the view, then the water occluder, and only then the renderers, which are
 * culled against view and water. The UI is drawn over that picture, and captures are answered last
 * so that they include it. Handlers, painters and capture callbacks may change the lists they are
 * called from, so those loops run over copies, moved-out lists or weak handles.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/ColorGrading.h"
#include "engine/render/ImGuiFrame.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Picture.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/render/Terrain.h"

#include <algorithm>
#include <cmath>

namespace vh::engine
{

namespace
{
constexpr std::size_t kMaxPointLights = 4;

// The order key handed to the collector with a batch: 2 for water, kBlendedOrder for blended and 0
// for the rest. CollectParticles passes the same kBlendedOrder, so blended meshes and particles
// share one key.
int OrderOf(MaterialKind m)
{
    if (m == MaterialKind::Blended)
        return kBlendedOrder;
    return m == MaterialKind::Water ? 2 : 0;
}
} // namespace

RenderSystem::RenderSystem(std::unique_ptr<Renderer> renderer) : m_Renderer(std::move(renderer)) {}

// Defined here because the header only forward-declares ImGuiFrame, and unique_ptr needs the
// complete type to delete it.
RenderSystem::~RenderSystem() = default;

void RenderSystem::Render(Engine& engine)
{
    BuildFrame(engine);
    m_Renderer->RenderFrame(m_Frame);
    if (m_Renderer->DrawsUi())
        DrawUi(engine);
    FinishCaptures();
}

void RenderSystem::BuildFrame(Engine& engine)
{
    m_Collector.Reset();
    FrameData& f = m_Frame;
    f.width = Screen::PixelWidth();
    f.height = Screen::PixelHeight();
    f.renderScale = QualitySettings::RenderScale();
    f.time = static_cast<float>(engine.GetTime().now);

    const RenderSettings& rs = RenderSettings::Effective();
    f.skyTop = rs.m_SkyTopColor;
    f.skyHorizon = rs.m_SkyHorizonColor;
    f.skyBottom = rs.m_SkyBottomColor;
    f.fog = rs.m_Fog;
    f.fogColor = rs.m_FogColor;
    // With fog off the density is 0 as well, so the two fields agree.
    f.fogDensity = rs.m_Fog ? rs.m_FogDensity : 0.f;
    const float ambient = rs.m_AmbientIntensity;
    // The intensity is multiplied in here, as the frame has no ambient intensity of its own; alpha
    // stays 1. A sky red of 0.5 at intensity 2 becomes 1.
    f.ambientSky = {rs.m_AmbientSkyColor.r * ambient, rs.m_AmbientSkyColor.g * ambient,
                    rs.m_AmbientSkyColor.b * ambient, 1.f};
    f.ambientGround = {rs.m_AmbientGroundColor.r * ambient, rs.m_AmbientGroundColor.g * ambient,
                       rs.m_AmbientGroundColor.b * ambient, 1.f};

    Camera* camera = Camera::Main();
    f.hasCamera = camera != nullptr;
    // Cleared before the return for a missing camera, so effects from an earlier frame don't
    // linger.
    f.colorGrading = {};
    f.postProcessing = {};
    m_VisibleRenderers = 0;
    CollectLights(engine);
    if (!camera)
    {
        // Nothing is seen without a camera: every renderer goes invisible. Handlers may disable or destroy
        // renderers, so they are held by weak handles while told.
        if (RenderRegistry* r = RenderRegistry::Find(engine))
        {
            std::vector<Ref<MeshRenderer>> seen;
            for (MeshRenderer* mr : r->renderers)
                if (mr->IsVisible())
                    seen.emplace_back(mr);
            for (auto& ref : seen)
                if (MeshRenderer* mr = ref.Get())
                    mr->SetVisible(false);
        }
        m_Collector.Finish();
        return;
    }

    ViewData& v = f.view;
    // A height of 0 would divide by zero, so the aspect falls back to 1.
    v.aspect = f.height > 0 ? static_cast<float>(f.width) / f.height : 1.f;
    v.view = camera->ViewMatrix();
    v.projection = camera->ProjectionMatrix(v.aspect);
    // The view matrix applies first, then the projection. The frustum below is made from this
    // product, so both matrices must be set by then.
    v.viewProjection = v.projection * v.view;
    v.position = camera->GetTransform().Position();
    v.forward = camera->GetTransform().Forward();
    v.nearPlane = camera->m_NearClipPlane;
    v.farPlane = camera->m_FarClipPlane;
    v.fieldOfView = camera->m_FieldOfView;
    v.frustum = Frustum(v.viewProjection);

    GameObject& camObject = camera->GetGameObject();
    if (auto* cg = camObject.GetComponent<ColorGrading>(); cg && cg->IsActiveAndEnabled())
        f.colorGrading = {true, cg->m_Exposure, cg->m_Contrast, cg->m_Saturation, cg->m_ColorFilter};
    if (auto* pp = camObject.GetComponent<PostProcessing>(); pp && pp->IsActiveAndEnabled())
        f.postProcessing = {true, pp->m_Vignette, pp->m_Sharpen};

    // Needs v.position, set above, and must run before CollectRenderers, whose UnderWater test
    // depends on the water fields filled here.
    FindWaterOccluder(engine);
    const float distanceScale = QualitySettings::ViewDistanceScale();
    CollectRenderers(engine, distanceScale);
    CollectParticles(engine);
    if (RenderRegistry* r = RenderRegistry::Find(engine))
        for (Terrain* t : r->terrains)
            if (t->IsActiveAndEnabled() && (camera->m_CullingMask & (1 << t->GetGameObject().Layer())))
                t->CollectDraws(v, distanceScale, m_Collector);
    m_Collector.Finish();
}

void RenderSystem::CollectRenderers(Engine& engine, float distanceScale)
{
    RenderRegistry* registry = RenderRegistry::Find(engine);
    if (!registry)
        return;
    Camera* camera = Camera::Main();
    const ViewData& v = m_Frame.view;
    // A copy: visibility handlers may enable or disable renderers.
    const std::vector<MeshRenderer*> renderers = registry->renderers;
    // Weak handles, because one renderer's handler may destroy another that is still waiting in
    // this list.
    std::vector<std::pair<Ref<MeshRenderer>, bool>> changed;
    for (MeshRenderer* r : renderers)
    {
        const auto& mesh = r->GetMesh();
        bool visible = false;
        Vector3 gap(0.f);
        if (mesh && r->IsActiveAndEnabled() && (camera->m_CullingMask & (1 << r->GetGameObject().Layer())))
        {
            const Bounds& b = r->WorldBounds();
            // A cull distance of 0 or less means the far plane is the limit, unscaled. Otherwise
            // quality scales it: 80 at a scale of 0.5 gives 40.
            const float limit = r->m_CullDistance > 0.f ? r->m_CullDistance * distanceScale : v.farPlane;
            // The distance from the camera to the box along each axis, 0 where the camera is
            // within the box's span. With the camera at x = 10, a centre at 2 and an extent of 3,
            // the gap is 8 - 3 = 5. Measuring to the box rather than its centre keeps large
            // objects from vanishing while their near side is close.
            gap = glm::max(glm::abs(v.position - b.center) - b.extents, Vector3(0.f));
            // Squares are compared, so the root is taken only for renderers that pass.
            visible = glm::dot(gap, gap) <= limit * limit && v.frustum.Intersects(b) && !v.UnderWater(b);
        }
        if (visible)
        {
            ++m_VisibleRenderers;
            const float distance = std::sqrt(glm::dot(gap, gap));
            // Dividing by the scale moves the detail steps along with the cull distance: at a
            // scale of 0.5, a mesh 40 away is chosen as if it were 80 away.
            m_Collector
                .Batch(r->MeshAt(distance / distanceScale), r->Material(), r->m_CastShadows, OrderOf(r->Material()),
                       distance)
                .push_back({r->GetTransform().LocalToWorldMatrix(), r->m_Color});
        }
        // Only changes are recorded, so a handler isn't told again about a state it already knows.
        if (visible != r->IsVisible())
            changed.emplace_back(r, visible);
    }
    // Told after the whole frame is collected, so a handler can't disturb the collection.
    for (auto& [ref, visible] : changed)
        if (MeshRenderer* r = ref.Get())
            r->SetVisible(visible);
}

void RenderSystem::CollectParticles(Engine& engine)
{
    RenderRegistry* registry = RenderRegistry::Find(engine);
    if (!registry)
        return;
    Camera* camera = Camera::Main();
    const ViewData& v = m_Frame.view;
    // Particles take the camera's rotation, so their meshes turn with the view. The matrix is
    // shared by all the systems in this frame.
    const Matrix4 facing = glm::mat4_cast(camera->GetTransform().Rotation());
    for (ParticleSystem* system : registry->particles)
    {
        if (system->ParticleCount() == 0 || !system->GetMesh() || !system->IsActiveAndEnabled() ||
            !(camera->m_CullingMask & (1 << system->GetGameObject().Layer())))
            continue;
        const Vector3 centre = system->GetTransform().Position();
        // Measured to the system's own position, not to its particles: the whole system is kept or
        // dropped by the far plane, with no frustum test.
        const float distance = glm::length(centre - v.position);
        if (distance > v.farPlane)
            continue;
        // Farthest first, so nearer see-through sparks are laid over farther ones.
        auto& batch = m_Collector.Batch(system->GetMesh(), MaterialKind::Blended, false, kBlendedOrder, -distance);
        for (const ParticleSystem::Particle& p : system->Particles())
        {
            const float size = system->SizeOf(p);
            Matrix4 model = facing;
            // Scaling the three axis columns sizes the mesh before it is rotated; the fourth
            // column then puts it at the particle's world position.
            model[0] *= size;
            model[1] *= size;
            model[2] *= size;
            model[3] = Vector4(p.position, 1.f);
            batch.push_back({model, system->ColorOf(p)});
        }
    }
}

void RenderSystem::FindWaterOccluder(Engine& engine)
{
    ViewData& v = m_Frame.view;
    // Reset each frame, so water that has gone or been disabled stops hiding things.
    v.waterOccludes = false;
    RenderRegistry* registry = RenderRegistry::Find(engine);
    if (!registry)
        return;
    // The swell moves the surface a little either way; only what is clearly below it is hidden.
    constexpr float kSwell = 0.5f;
    for (MeshRenderer* r : registry->renderers)
    {
        if (r->Material() != MaterialKind::Water || !r->IsActiveAndEnabled() || !r->GetMesh())
            continue;
        const Bounds& b = r->WorldBounds();
        // Only flat, level water counts, and only with the camera at least kSwell above it. For a
        // surface at height 0 the camera must be at 0.5 or higher, and the hiding level becomes
        // -0.5.
        if (b.extents.y > 0.01f || v.position.y < b.center.y + kSwell)
            continue;
        const float level = b.center.y - kSwell;
        // The widest water below the camera hides what lies under it: the sea, not a pond on the hill.
        const float area = b.extents.x * b.extents.z;
        // Extents are half sizes, so their product is a quarter of the full area, hence the 0.25.
        // Water of 200 by 100 gives 100 * 50 = 5000 above and 20000 * 0.25 = 5000 here. Before the
        // first match the bounds may be left from an earlier frame, which is why waterOccludes is
        // tested first.
        const float occluderArea = (v.waterMax.x - v.waterMin.x) * (v.waterMax.y - v.waterMin.y) * 0.25f;
        if (!v.waterOccludes || area > occluderArea)
        {
            v.waterOccludes = true;
            v.waterLevel = level;
            // These are two-part vectors: their y holds world z.
            v.waterMin = {b.Min().x, b.Min().z};
            v.waterMax = {b.Max().x, b.Max().z};
        }
    }
}

void RenderSystem::CollectLights(Engine& engine)
{
    FrameData& f = m_Frame;
    f.hasSun = false;
    f.shadows = false;
    f.pointLights.clear();
    RenderRegistry* registry = RenderRegistry::Find(engine);
    const RenderSettings& rs = RenderSettings::Effective();
    // The sun named in the settings wins. If it is unset or disabled, the first enabled
    // directional light in the registry takes its place.
    Light* sun = rs.m_Sun.Get();
    if (sun && !sun->IsActiveAndEnabled())
        sun = nullptr;
    if (registry)
        for (Light* l : registry->lights)
        {
            if (!l->IsActiveAndEnabled())
                continue;
            // Once there is a sun, further directional lights match neither branch and are left
            // out of the frame.
            if (l->Type() == LightType::Directional && !sun)
                sun = l;
            else if (l->Type() == LightType::Point)
                f.pointLights.push_back({l->GetTransform().Position(), l->m_Color, l->m_Intensity, l->m_Range});
        }
    if (sun)
    {
        f.hasSun = true;
        f.sunDirection = Math::Normalized(sun->GetTransform().Forward());
        f.sunColor = sun->m_Color;
        f.sunIntensity = sun->m_Intensity;
        // The light, the quality level and a positive shadow distance must all allow shadows.
        f.shadows = sun->Shadows() == LightShadows::Hard && QualitySettings::Shadows() != ShadowQuality::Disable &&
                    QualitySettings::ShadowDistance() > 0.f;
        f.shadowDistance = QualitySettings::ShadowDistance();
    }
    if (f.pointLights.size() > kMaxPointLights)
    {
        // The camera is asked directly because BuildFrame fills the view only after the lights.
        const Vector3 eye = Camera::Main() ? Camera::Main()->GetTransform().Position() : Vector3(0.f);
        // Ranks by distance to the edge of each light's reach, not to its centre. A light 20 away
        // with range 15 scores 5 and beats one 8 away with range 2, which scores 6. Only the first
        // four need to be in order, as the rest are cut off.
        std::partial_sort(f.pointLights.begin(), f.pointLights.begin() + kMaxPointLights, f.pointLights.end(),
                          [&](const PointLightData& a, const PointLightData& b) {
                              return Math::Distance(a.position, eye) - a.range <
                                     Math::Distance(b.position, eye) - b.range;
                          });
        f.pointLights.resize(kMaxPointLights);
    }
}

void RenderSystem::DrawUi(Engine& engine)
{
    if (m_Painters.empty())
        return;
    // Created with the first painter, so runs that draw no UI never build it.
    if (!m_ImGui)
        m_ImGui = std::make_unique<ImGuiFrame>();
    UiPaintContext context;
    context.width = static_cast<float>(Screen::Width());
    context.height = static_cast<float>(Screen::Height());
    context.pixelRatio = Screen::PixelRatio();
    context.fonts = m_ImGui.get();
    context.renderer = m_Renderer.get();
    // When the fonts report a change, the renderer gets the atlas and its texture id is stored
    // before any painter draws text.
    if (m_ImGui->EnsureFonts(context.pixelRatio))
    {
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        m_ImGui->AtlasPixels(pixels, w, h);
        m_ImGui->SetAtlasTexture(m_Renderer->SetUiAtlas(pixels, w, h));
    }
    ImDrawList& list =
        m_ImGui->Begin(context.width, context.height, context.pixelRatio, engine.GetTime().unscaledDelta);
    // Painters may remove themselves.
    const auto painters = m_Painters;
    // Since this is a copy, a painter removed during the loop still draws this once, and one added
    // during it starts with the next frame.
    for (const auto& [id, painter] : painters)
        painter(list, context);
    m_Renderer->RenderUi(m_ImGui->End(), context.pixelRatio);
}

void RenderSystem::RequestScreenshot(std::string path, std::function<void(bool)> done)
{
    m_Captures.push_back({std::move(path), std::move(done), {}});
}

void RenderSystem::RequestCapture(std::function<void(const Picture&)> done)
{
    m_Captures.push_back({{}, {}, std::move(done)});
}

void RenderSystem::FinishCaptures()
{
    if (m_Captures.empty())
        return;
    // Taken out of the member first, so a request made inside a callback waits for the next frame.
    // The clear gives the moved-from vector a definite empty state.
    auto captures = std::move(m_Captures);
    m_Captures.clear();
    Picture image;
    const bool read = m_Renderer->ReadPixels(image);
    if (!read)
        Log::Error("No picture to capture: the " + std::string(m_Renderer->Name()) + " renderer draws nothing");
    // One picture serves all the requests. If it can't be read, a file request hears false, while
    // a pixel request is not called.
    for (Capture& c : captures)
    {
        if (c.pixels && read)
            c.pixels(image);
        if (!c.path.empty())
        {
            const bool ok = read && image.WritePng(c.path);
            if (ok)
                Log::Info("Screenshot written to " + c.path);
            if (c.written)
                c.written(ok);
        }
    }
}

int RenderSystem::AddUiPainter(UiPainter painter)
{
    // Appending keeps the drawing order. Ids count up from 1 and aren't handed out again after a
    // removal; an id that isn't in the list removes nothing.
    m_Painters.emplace_back(m_NextPainter, std::move(painter));
    return m_NextPainter++;
}

void RenderSystem::RemoveUiPainter(int id)
{
    std::erase_if(m_Painters, [id](const auto& p) { return p.first == id; });
}

} // namespace vh::engine
