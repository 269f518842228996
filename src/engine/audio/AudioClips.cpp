/*
 * Builds the game's sounds from JSON recipes and hands them out by name. LoadFile reads and parses
 * a content file and passes it to Load, which synthesises each recipe and stores it through Add;
 * Find and Get then look clips up. The set owns its clips, and the pointers it gives out last as
 * long as it does, since nothing here removes or replaces one.
 */
#include "engine/audio/AudioClips.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipRecipe.h"
#include "engine/core/Config.h"
#include "engine/core/Content.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

namespace vh::engine
{

const AudioClip* AudioClips::Find(std::string_view name)
{
    AudioSystem* system = AudioSystem::Current();
    return system ? system->Clips().Get(name) : nullptr;
}

int AudioClips::Load(const nlohmann::json& document, int sampleRate, const std::string& source)
{
    ConfigContext context(source);
    const Config fields(document, context, "");
    if (!document.is_object() || !document.contains("clips") || !document.at("clips").is_object())
        fields.FailEntry("expected {\"clips\": {name: recipe, ...}}");
    fields.Raw("clips");
    fields.FailUnreadFields();

    int added = 0;
    // A mistake in the document's outline skips every recipe; a mistake in one recipe skips just
    // that one. Report comes after the loop to cover them all.
    if (!context.Failed())
    {
        const nlohmann::json& clips = document.at("clips");
        for (auto it = clips.begin(); it != clips.end(); ++it)
        {
            ClipRecipe recipe;
            if (ClipRecipe::Parse(it.key(), fields.Element(it.value(), "clip '" + it.key() + "'"), recipe) &&
                Add(recipe.Synthesise(sampleRate)))
                ++added;
        }
    }
    context.Report();
    return added;
}

int AudioClips::LoadFile(const std::string& relative, int sampleRate)
{
    if (!Content::Exists(relative))
    {
        Log::Warning("Audio: no sound recipes at " + Content::Path(relative) + "; every sound is silent");
        return 0;
    }
    std::string error;
    std::optional<nlohmann::json> document;
    // Reading and parsing share the error string, so whichever failed is the one reported below.
    if (const auto text = Content::ReadText(relative, error))
        document = Content::ParseJson(*text, error);
    if (!document)
    {
        ConfigContext context(relative);
        context.AddError(error);
        context.Report();
        return 0;
    }
    return Load(*document, sampleRate, relative);
}

bool AudioClips::Add(AudioClip clip)
{
    if (m_Clips.count(clip.Name()))
    {
        Log::Warning("Audio: clip '" + clip.Name() + "' is defined twice; the first is kept");
        return false;
    }
    // Copied before the clip is moved: the order in which arguments are evaluated is open, so
    // reading the name inside the call could find it already moved out.
    std::string name = clip.Name();
    m_Clips.emplace(std::move(name), std::make_unique<const AudioClip>(std::move(clip)));
    return true;
}

const AudioClip* AudioClips::Get(std::string_view name) const
{
    auto it = m_Clips.find(name);
    if (it != m_Clips.end())
        return it->second.get();
    // The insert succeeds only for a new name, so a missing sound asked for every frame logs one
    // line.
    if (m_ReportedMissing.insert(std::string(name)).second)
        Log::Warning(name.empty() ? std::string("Audio: a sound was asked for without a clip name")
                                  : "Audio: no clip named '" + std::string(name) + "'; nothing is played");
    return nullptr;
}

bool AudioClips::Has(std::string_view name) const { return m_Clips.find(name) != m_Clips.end(); }

std::vector<std::string> AudioClips::Names() const
{
    std::vector<std::string> names;
    names.reserve(m_Clips.size());
    for (const auto& [name, clip] : m_Clips)
        names.push_back(name);
    return names;
}

} // namespace vh::engine
