// The content readers: the first byte picks the kind of file, the rest is the file. Each kind goes through
// the program's own entry point for it, on a copy of the content folder, so a scene or template may use the
// real templates. A file that cannot be used must be refused with an error line that names it, every entry
// logged must print as one line whatever the file put into it, and nothing may crash.

#include "FuzzGame.h"
#include "FuzzSupport.h"
#include "engine/audio/AudioClips.h"
#include "engine/core/Content.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/Layers.h"
#include "engine/input/InputBindings.h"
#include "engine/render/QualitySettings.h"
#include "items/ItemDatabase.h"
#include "items/ItemDatabaseCache.h"
#include "persistence/ServiceSettings.h"
#include "platform/achievements/AchievementCatalogue.h"
#include "support/LogCapture.h"
#include "support/TestWorld.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace
{
using namespace vh;

constexpr const char* kHarness = "content";

enum class Kind : std::uint8_t
{
    Items,
    Template,
    Scene,
    Layers,
    InputBindings,
    AudioRecipes,
    Quality,
    Achievements,
    Services,
    Count,
};

// The file each kind is written to, relative to the content folder.
const char* FileOf(Kind kind)
{
    switch (kind)
    {
    case Kind::Items:
        return "fuzz-items.json";
    case Kind::Template:
        return "templates/Fuzz.json";
    case Kind::Scene:
        return "scenes/Fuzz.json";
    case Kind::Layers:
        return "layers.json";
    case Kind::InputBindings:
        return "fuzz-input.json";
    case Kind::AudioRecipes:
        return "fuzz-audio.json";
    case Kind::Achievements:
        return "fuzz-achievements.json";
    case Kind::Services:
        return "fuzz-services.json";
    case Kind::Quality:
    case Kind::Count:
        break;
    }
    return "quality.json";
}

std::string g_Layers;
std::string g_Quality;

// The refusal must say which file it refused.
void ExpectNamed(const test::LogCapture& log, const std::string& file, const char* what)
{
    for (const engine::LogLine& line : log.Lines())
        if (line.level == engine::LogLevel::Error && line.text.find(file) != std::string::npos)
            return;
    fuzz::Fail(kHarness, std::string(what) + " was refused without an error line naming " + file);
}

// A world for one scene or template, with what a headless run has.
void BuildAndPlay(Kind kind, test::LogCapture& log)
{
    test::TestWorld world;
    fuzz::AddHeadlessSystems(world.GetEngine(), false);
    bool built = false;
    if (kind == Kind::Template)
        built = engine::ContentLoader::Instantiate(world.GetScene(), "Fuzz") != nullptr;
    else
        built = engine::ContentLoader::BuildScene(world.GetScene(), "Fuzz");
    if (!built)
        ExpectNamed(log, FileOf(kind), kind == Kind::Template ? "a template" : "a scene");
    else
        // What it does once it runs: Awake, Start and a few updates of every component it made.
        world.Step(3);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::SilenceLog();
    const std::string& content = fuzz::ScratchContent();
    fuzz::RegisterGameComponents();
    g_Layers = fuzz::ReadFile(content + "/layers.json");
    g_Quality = fuzz::ReadFile(content + "/quality.json");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const Kind kind = static_cast<Kind>(data[0] % static_cast<std::uint8_t>(Kind::Count));
    const std::string& content = fuzz::ScratchContent();
    const std::string file = FileOf(kind);
    fuzz::WriteFile(content + "/" + file, std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));

    test::LogCapture log;
    switch (kind)
    {
    case Kind::Items:
    {
        ItemDatabase database;
        if (!ItemDatabase::LoadFromFile(content + "/" + file, database))
            ExpectNamed(log, file, "an item database");
        break;
    }
    case Kind::Template:
    case Kind::Scene:
        engine::ContentLoader::ClearCache();
        BuildAndPlay(kind, log);
        break;
    case Kind::Layers:
        engine::Layers::Load();
        fuzz::WriteFile(content + "/layers.json", g_Layers);
        engine::Layers::Load();
        break;
    case Kind::InputBindings:
    {
        engine::InputBindings bindings;
        if (!bindings.Load(file))
            ExpectNamed(log, file, "an input bindings file");
        break;
    }
    case Kind::AudioRecipes:
    {
        engine::AudioClips clips;
        clips.LoadFile(file, 8000);
        break;
    }
    case Kind::Quality:
        engine::QualitySettings::Load();
        fuzz::WriteFile(content + "/quality.json", g_Quality);
        engine::QualitySettings::Reset();
        break;
    case Kind::Achievements:
    {
        std::string error;
        std::vector<std::string> errors;
        const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
        if (const std::optional<nlohmann::json> document = engine::Content::ParseJson(text, error))
            platform::AchievementCatalogue::Parse(*document, file, errors);
        else if (error.empty())
            fuzz::Fail(kHarness, "an achievements file that is no JSON was refused without a reason");
        for (const std::string& line : errors)
            if (!line.starts_with(file))
                fuzz::Fail(kHarness, "an achievements error does not name its file: " + line.substr(0, 160));
        break;
    }
    case Kind::Services:
    {
        const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
        for (const std::string& line : ServiceSettings::Load(text, file))
            if (!line.starts_with(file))
                fuzz::Fail(kHarness, "a services error does not name its file: " + line.substr(0, 160));
        ServiceSettings::Reset();
        break;
    }
    case Kind::Count:
        break;
    }
    fuzz::ExpectOneLinePerEntry(kHarness);
    return 0;
}
