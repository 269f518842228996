/*
 * Times two parts of the map: what it adds to a frame full of markers, and the drawing of the
 * island's whole picture. Both build the same scene from JSON through IslandWorld, without a real
 * renderer. The frame benchmark calls the map system's late step, collects the widget's commands
 * and paints them into an ImGui list, with its own clock around just those calls. The picture
 * benchmark takes terrain, generator and palette from the scene and passes them to the drawing
 * function.
 */
#include "engine/core/ContentLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/ImGuiFrame.h"
#include "engine/render/Noise.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Terrain.h"
#include "engine/render/UiPainter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiTree.h"
#include "platform/minimap/Minimap.h"
#include "platform/minimap/MinimapComponents.h"
#include "platform/minimap/MinimapMarker.h"
#include "platform/minimap/MinimapPicture.h"
#include "platform/minimap/MinimapSystem.h"
#include "world/IslandGenerator.h"
#include "world/IslandMapPalette.h"
#include "world/WorldComponents.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <imgui.h>
#include <nlohmann/json.hpp>

using namespace vh::engine;
using vh::platform::Minimap;
using vh::platform::MinimapMarker;
using vh::platform::MinimapSystem;

namespace
{

// The game scene's island without its trees and rocks (they do not change the picture), its map palette, and
// the game screen's map: 172 units on a 1280×720 canvas, showing 420 m.
constexpr const char* kScene = R"({"objects": [
  {"name": "terra", "position": [-1280, 0, -1280], "components": [
    {"type": "Terrain", "m_Size": [2560, 240, 2560], "m_HeightmapResolution": 513},
    {"type": "IslandGenerator", "m_Seed": 20240611, "m_IslandRadius": 0.4, "m_SeaLevel": 30, "m_SeaDepth": 24,
     "m_BeachHeight": 2.2, "m_HillHeight": 55, "m_MountainHeight": 120, "m_NoiseScale": 420,
     "m_CoastNoise": 0.25},
    {"type": "IslandMapPalette"}]},
  {"name": "Eye", "tag": "MainCamera", "position": [-60, 40, -830], "rotation": [6, 60, 0],
   "components": [{"type": "Camera"}]},
  {"name": "GUI",
   "components": [{"type": "Canvas", "m_ReferenceResolution": [1280, 720], "m_MatchWidthOrHeight": 1}],
   "children": [{"name": "Minimap", "components": [
     {"type": "RectTransform", "m_AnchorMin": [1, 0], "m_AnchorMax": [1, 0], "m_Pivot": [1, 0],
      "m_SizeDelta": [172, 172], "m_AnchoredPosition": [-134, 12]},
     {"type": "Minimap", "m_ViewMetres": 420}]}]}
]})";

// Markers pick an icon by i % 8, so the modulus has to change with the length of this list.
const char* kIcons[] = {"flame", "tent", "crate", "drop", "square", "cross", "star", "dot"};

// Builds the island afresh for each benchmark run. The component types are registered before the
// JSON names them, and both systems are added before the scene so that its first step already runs
// them.
struct IslandWorld
{
    IslandWorld()
    {
        Log::SetPrintToStdout(false);
        RegisterRenderComponents();
        RegisterUiComponents();
        vh::platform::RegisterMinimapComponents();
        vh::RegisterWorldComponents();
        // The screen equals the canvas's reference size and the canvas matches by height, so the
        // scale is 720 / 720 = 1.
        Canvas::SetScreenSize({1280.f, 720.f});
        engine.AddSystem(std::make_unique<RenderSystem>(std::make_unique<NullRenderer>()));
        system = engine.AddSystem(std::make_unique<MinimapSystem>());
        ContentLoader::BuildSceneFromJson(engine.ActiveScene(), nlohmann::json::parse(kScene), "bench");
        engine.Step(1.f / 60.f);
        // front() needs a non-empty list: the scene has one Minimap, and the step above runs
        // before the list is read.
        widget = system->Widgets().front();
    }

    Engine engine;
    MinimapSystem* system = nullptr;
    Minimap* widget = nullptr;
};

// Answers every texture with an id, as the GL renderer would once it has uploaded it.
class IdRenderer : public NullRenderer
{
public:
    // No real texture stands behind this id, so the painted list can be counted here but not sent
    // to a GPU.
    void* UiTextureId(const std::shared_ptr<const UiTexture>&) override { return reinterpret_cast<void*>(1); }
};

// What the map adds to one frame with 200 markers: the system's late step, the widget's draw commands and
// their painting into the frame's draw list. Argument 0: every marker inside the window (each drawn at full
// size); 1: spread over the island (most pinned to the rim).
void BM_MinimapFrameWith200Markers(benchmark::State& state)
{
    IslandWorld world;
    // A fixed seed puts the markers at the same places on each run, which keeps runs comparable.
    SplitMix rng(7);
    const Vector3 centre = world.widget->Centre();
    // The offsets are scaled by 0.7 below. A reach of 200 gives at most 140 m on each axis and
    // about 198 m on the diagonal, inside the 210 m from the centre to the edge of a 420 m window;
    // 1200 gives up to 840 m on each axis.
    const float reach = state.range(0) == 0 ? 200.f : 1200.f;
    for (int i = 0; i < 200; ++i)
    {
        GameObject* go = world.engine.ActiveScene().CreateObject("Marker " + std::to_string(i));
        go->GetTransform().SetPosition(centre +
                                       Vector3(rng.Range(-reach, reach) * 0.7f, 0.f, rng.Range(-reach, reach) * 0.7f));
        auto* m = go->AddComponent<MinimapMarker>();
        vh::platform::MinimapIcons::Parse(kIcons[i % 8], m->m_Icon);
        m->m_Size = 16.f;
    }
    world.engine.Step(1.f / 60.f);

    UiNode node;
    UiTree::Locate(world.widget->GetGameObject(), node);
    UiDrawCommand base;
    base.source = &world.widget->GetGameObject();
    base.rect = node.rect;
    base.clip = node.clip;
    base.scale = node.scale;
    ImGuiFrame fonts;
    IdRenderer renderer;
    const UiPaintContext context{1280, 720, 1, &fonts, &renderer};
    std::vector<UiDrawCommand> commands;
    std::size_t vertices = 0;
    for (auto _ : state)
    {
        // Begin and End stay outside the clock, so the reported time holds just the late step, the
        // commands and the painting. UseManualTime makes the library take the value passed to
        // SetIterationTime.
        ImDrawList& list = fonts.Begin(1280, 720, 1, 1.f / 60.f);
        const auto start = std::chrono::steady_clock::now();
        world.system->LateFrame(world.engine);
        commands.clear();
        world.widget->AddDrawCommands(base, commands);
        UiPainter::Paint(list, context, commands);
        const auto end = std::chrono::steady_clock::now();
        vertices = static_cast<std::size_t>(list.VtxBuffer.Size);
        fonts.End();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["markers"] = static_cast<double>(world.widget->VisibleMarkers().size());
    state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_MinimapFrameWith200Markers)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The picture of the whole island as it is drawn at load, at the game screen's 1× and 2× pixels.
void BM_MinimapPictureOfTheIsland(benchmark::State& state)
{
    IslandWorld world;
    GameObject* terra = world.engine.ActiveScene().Find("terra");
    const Terrain& terrain = *terra->GetComponent<Terrain>();
    const auto& generator = *terra->GetComponent<vh::IslandGenerator>();
    const auto palette = terra->GetComponent<vh::IslandMapPalette>()->Palette(generator);
    const float level = static_cast<float>(state.range(0));
    // The picture covers 2560 m at the map's 172 units per 420 m: 2560 * 172 / 420 is about
    // 1048.4, so 1049 pixels at level 1 and 2097 at level 2, unless kMaxPictureSide is smaller.
    const int side =
        std::min(MinimapSystem::kMaxPictureSide, static_cast<int>(std::ceil(2560.f * 172.f / 420.f * level)));
    const Vector3 corner = terra->GetTransform().Position();
    for (auto _ : state)
        benchmark::DoNotOptimize(vh::platform::MinimapPicture::Draw(terrain.Maps(), corner, palette, side, side));
    state.counters["side"] = side;
}
BENCHMARK(BM_MinimapPictureOfTheIsland)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
