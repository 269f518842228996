/*
 * Times RenderSystem::Render on a generated island, seen by a camera that walks a slow curve over
 * the terrain. The scene and the camera are both built from JSON before the timed loop. The engine
 * is never stepped, so component updates stay out of the figure, while moving the camera and
 * sampling the ground height are part of it.
 */
#include "engine/core/ContentLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Terrain.h"
#include "world/WorldComponents.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

using namespace vh::engine;

namespace
{

// The island of the game scene's size and numbers: 2.5 km of terrain, 6,500 trees, 1,500 rock objects.
constexpr const char* kIsland = R"({"name": "terra", "position": [-1280, 0, -1280], "components": [
  {"type": "Terrain", "m_Size": [2560, 240, 2560], "m_HeightmapResolution": 513, "m_TreeDistance": 250,
   "m_TreeLodDistance": 45, "m_DetailDistance": 32, "m_LodDistance": 80,
   "m_Layers": [{"name": "Grass", "color": "#56803A"}, {"name": "Sand", "color": "#D9C89B"},
                {"name": "Rock", "color": "#7F7B74"}, {"name": "Dirt", "color": "#6F5B3D"}],
   "m_TreePrototypes": [{"mesh": "Tree0"}, {"mesh": "Tree1"}, {"mesh": "Pine0"}],
   "m_DetailPrototypes": [{"mesh": "GrassTuft"}]},
  {"type": "IslandGenerator", "m_Seed": 20240611, "m_IslandRadius": 0.4,
   "m_Trees": [{"prototype": 0, "count": 2500, "maxSlope": 26, "spacing": 6, "clustering": 0.7},
               {"prototype": 1, "count": 2000, "maxSlope": 26, "spacing": 6, "clustering": 0.7},
               {"prototype": 2, "count": 2000, "minHeight": 25, "maxSlope": 32, "spacing": 5, "clustering": 0.5}],
   "m_Objects": [{"template": "Rock", "parent": "Rocks", "count": 1500, "maxSlope": 40, "spacing": 4}],
   "m_Details": [{"layer": 0, "alphaLayer": 0, "density": 2, "threshold": 0.55}]}]})";

// One frame's culling and collection (what the render system does before any drawing), walking and turning.
void BM_CullAndCollectTheIsland(benchmark::State& state)
{
    Log::SetPrintToStdout(false);
    // Both registrations come before any JSON is built, because the JSON names its component types
    // by string.
    RegisterRenderComponents();
    vh::RegisterWorldComponents();
    Engine engine;
    auto* render = engine.AddSystem(std::make_unique<RenderSystem>(std::make_unique<NullRenderer>()));
    Scene& scene = engine.ActiveScene();
    ContentLoader::BuildFromJson(scene, nlohmann::json::parse(kIsland), "bench");
    GameObject* eye = ContentLoader::BuildFromJson(
        scene, nlohmann::json::parse(R"({"name": "Eye", "tag": "MainCamera", "components": [
            {"type": "Camera", "m_FarClipPlane": 450}]})"),
        "bench");
    const Terrain* terrain = Terrain::Active();
    float yaw = 0.f;
    // The terrain spans -1280 to 1280 in x and z, so this start lies well inside it.
    Vector3 p(0.f, 0.f, -600.f);
    for (auto _ : state)
    {
        yaw += 0.5f;
        // The step of 0.2 units is turned by the current yaw, so the path bends with the view. The
        // next line replaces y each time, so height follows the ground and does not accumulate.
        p += Math::Euler(0.f, yaw, 0.f) * Vector3(0.f, 0.f, 0.2f);
        p.y = terrain->SampleHeight(p) + 1.7f;
        eye->GetTransform().SetPositionAndRotation(p, Math::Euler(5.f, yaw, 0.f));
        render->Render(engine);
    }
    // Counts the last rendered frame only, not an average, so it depends on where the walk stopped
    // and thus on the iteration count.
    state.counters["instances"] = static_cast<double>(render->LastFrame().InstanceCount());
}
BENCHMARK(BM_CullAndCollectTheIsland)->Unit(benchmark::kMicrosecond);

} // namespace
