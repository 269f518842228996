/*
 * Prepares a process for running game scenes with null rendering and audio, on a disposable copy
 * of the content. ScratchContent redirects the content directory to that copy; the two scene
 * builders then derive a terrain-free scene file inside it and load that file by name. Disk work
 * happens on the first call and is held in function-local statics, so later inputs pay only for
 * building the scene.
 */
#include "FuzzGame.h"

#include "FuzzSupport.h"
#include "GameComponents.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Content.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/UiPainter.h"

#include <filesystem>
#include <nlohmann/json.hpp>

namespace vh::fuzz
{

void RegisterGameComponents() { app::RegisterGameComponents(); }

void AddHeadlessSystems(engine::Engine& engine, bool withClips)
{
    engine.MakeCurrent();
    auto* render = engine.AddSystem(std::make_unique<engine::RenderSystem>(std::make_unique<engine::NullRenderer>()));
    // The painter is installed on the render system just added, so this has to follow that
    // AddSystem call.
    engine::UiPainter::Install(*render);
    engine.AddSystem(std::make_unique<engine::PhysicsWorld>());
    engine.AddSystem(std::make_unique<engine::AudioSystem>(std::make_unique<engine::NullAudioBackend>(),
                                                           withClips ? "audio.json" : ""));
    engine.Scenes().SetDefaultBuilder(
        [](engine::Scene& scene, const std::string& name) { return engine::ContentLoader::BuildScene(scene, name); });
}

const std::string& ScratchContent()
{
    static const std::string path = [] {
        namespace fs = std::filesystem;
        const std::string to = ScratchDirectory() + "/content";
        std::error_code ec;
        // A failed removal is not reported here, since the copy reuses ec; without an overwrite
        // option, a file left behind makes the copy fail instead.
        fs::remove_all(to, ec);
        fs::copy(engine::Content::Directory(), to, fs::copy_options::recursive, ec);
        if (ec)
            Fail("support", "cannot copy the content folder " + engine::Content::Directory() + ": " + ec.message());
        // Switched only after the copy, which still needs Directory() to name the source.
        engine::Content::SetDirectory(to);
        return to;
    }();
    return path;
}

namespace
{
// Writes scenes/<from>.json as scenes/<to>.json without the objects that hold a Terrain, once per process.
void WriteWithoutGround(const std::string& from, const std::string& to)
{
    const std::string dir = ScratchContent() + "/scenes/";
    // With exceptions off, malformed text yields a discarded value, which the is_object test below
    // rejects before anything is indexed.
    nlohmann::json scene = nlohmann::json::parse(ReadFile(dir + from + ".json"), nullptr, false);
    if (!scene.is_object() || !scene["objects"].is_array())
        Fail("support", "scenes/" + from + ".json is not a scene");
    nlohmann::json kept = nlohmann::json::array();
    for (const nlohmann::json& object : scene["objects"])
    {
        bool ground = false;
        // Only the object's own components count; one Terrain among several drops the whole
        // object.
        if (object.contains("components") && object["components"].is_array())
            for (const nlohmann::json& component : object["components"])
                ground = ground || component.value("type", "") == "Terrain";
        if (!ground)
            kept.push_back(object);
    }
    scene["objects"] = kept;
    WriteFile(dir + to + ".json", scene.dump(1));
}
} // namespace

bool BuildIslandPlayer(engine::Scene& scene)
{
    // The comma expression gives the void call a value, so the static's initializer runs it once.
    // It also reaches ScratchContent, so the load below finds the new file.
    static const bool written = (WriteWithoutGround("NewMap", IslandPlayerScene), true);
    (void)written;
    return engine::ContentLoader::BuildScene(scene, IslandPlayerScene);
}

bool BuildMainMenu(engine::Scene& scene)
{
    static const bool written = (WriteWithoutGround("Main Menu", MainMenuScene), true);
    (void)written;
    return engine::ContentLoader::BuildScene(scene, MainMenuScene);
}

} // namespace vh::fuzz
