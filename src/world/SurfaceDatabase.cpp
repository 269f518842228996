/*
 * Turns the surfaces JSON into a list of named surfaces and answers which one a name or a hit
 * object stands for. Parse and Default share the same reader, which gathers faults in a context:
 * Parse hands them back to its caller, Default reports them. Lookups fall back step by step, from
 * the name asked for to "Default" and then to a built-in surface, so Get and SurfaceOf have an
 * answer even for an empty database.
 */
#include "world/SurfaceDatabase.h"

#include "engine/core/Config.h"
#include "engine/core/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "world/SurfaceIdentity.h"

#include <nlohmann/json.hpp>
#include <set>

namespace vh
{
namespace
{
// The order must follow the values of SurfaceSound, since names and kinds are matched by index:
// "Hit" is found at index 3 and cast to SurfaceSound::Hit. A kind added to the enum needs its name
// at the same place here.
constexpr std::array<std::string_view, kSurfaceSoundCount> kSoundNames = {
    "Footstep", "BulletImpact", "Chop", "Hit", "Jump", "Land", "SpearPenetration", "ArrowPenetration"};

// Carries on after a bad entry so that one run can report faults in several surfaces. The result
// may therefore hold surfaces even when the context has failed; callers learn of faults from the
// context, not from the list.
SurfaceDatabase Read(const nlohmann::json& document, engine::ConfigContext& context)
{
    std::vector<SurfaceData> surfaces;
    const engine::Config fields(document, context, "");
    if (!document.is_object())
    {
        fields.FailEntry("expected one object");
        return {};
    }
    const nlohmann::json* list = fields.List("surfaces", "a list of surfaces");
    if (!list)
    {
        if (!fields.Has("surfaces"))
            fields.FailMissing("surfaces", "a list of surfaces");
        return {};
    }
    std::set<std::string, std::less<>> names;
    for (std::size_t i = 0; i < list->size(); ++i)
    {
        const engine::Config entry = fields.Element((*list)[i], "surface " + std::to_string(i + 1));
        if (!(*list)[i].is_object())
        {
            entry.FailEntry("expected an object");
            continue;
        }
        SurfaceData surface;
        if (!entry.ReadRequired("name", surface.m_Name))
            continue;
        // A surface with an empty or repeated name is still read to the end, so faults in its
        // other fields show up in the same run. Of two with one name, Find returns the earlier.
        if (surface.m_Name.empty())
            entry.Fail("name", "expected a name that is not empty");
        else if (!names.insert(surface.m_Name).second)
            entry.Fail("name", "'" + surface.m_Name + "' is given twice");
        if (entry.Has("sounds"))
        {
            const nlohmann::json& sounds = (*list)[i]["sounds"];
            if (!sounds.is_object())
                entry.Fail("sounds", "expected an object of sound kinds, each a list of clip names");
            else
            {
                const engine::Config kinds = entry.Child("sounds");
                for (auto it = sounds.begin(); it != sounds.end(); ++it)
                {
                    // An unknown kind is reported and skipped before the cast below, which would
                    // otherwise have no valid index into m_Sounds.
                    const std::optional<SurfaceSound> kind = ParseSurfaceSound(it.key());
                    if (!kind)
                    {
                        kinds.Fail(it.key(), "no such sound kind (Footstep, BulletImpact, Chop, Hit, Jump, Land, "
                                             "SpearPenetration, ArrowPenetration)");
                        continue;
                    }
                    std::vector<std::string>& clips = surface.m_Sounds[static_cast<std::size_t>(*kind)];
                    kinds.Read(it.key(), clips);
                    for (const std::string& clip : clips)
                        if (clip.empty())
                            kinds.Fail(it.key(), "expected clip names that are not empty");
                }
            }
        }
        entry.Read("effectColor", surface.m_EffectColor);
        entry.Read("decalColor", surface.m_DecalColor);
        // Has to follow the last read of this entry: a field first read below this line would
        // count as unread.
        entry.FailUnreadFields();
        surfaces.push_back(std::move(surface));
    }
    fields.FailUnreadFields();
    // Asked only when nothing has failed so far. A rejected entry may have been the "Default" one,
    // and a second message saying it is absent would mislead.
    if (!context.Failed() && !names.contains(SurfaceDatabase::DefaultSurface))
        fields.Fail("surfaces", "expected a surface named 'Default'");
    return SurfaceDatabase(std::move(surfaces));
}
} // namespace

std::string_view SurfaceSoundName(SurfaceSound kind)
{
    const auto index = static_cast<std::size_t>(kind);
    // A value outside the enum gives "?"; a negative one becomes a huge index and fails the same
    // test.
    return index < kSoundNames.size() ? kSoundNames[index] : std::string_view("?");
}

std::optional<SurfaceSound> ParseSurfaceSound(std::string_view name)
{
    for (std::size_t i = 0; i < kSoundNames.size(); ++i)
        if (kSoundNames[i] == name)
            return static_cast<SurfaceSound>(i);
    return std::nullopt;
}

std::string SurfaceData::PickSound(SurfaceSound kind) const
{
    // The index is not checked here, so the kind must be one of the enumerators.
    const std::vector<std::string>& clips = m_Sounds[static_cast<std::size_t>(kind)];
    if (clips.empty())
        return {};
    // The index has to stay below the size: with three clips, 0, 1 or 2. The return above keeps an
    // empty list from reaching the draw.
    return clips[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(clips.size())))];
}

SurfaceDatabase SurfaceDatabase::Parse(std::string_view text, const std::string& source,
                                       std::vector<std::string>& errors)
{
    engine::ConfigContext context(source);
    std::string error;
    std::optional<nlohmann::json> document = engine::Content::ParseJson(text, error);
    SurfaceDatabase database;
    if (!document)
        context.AddError(error);
    else
        database = Read(*document, context);
    // Replaces whatever the caller's list held, so it is empty after a parse without faults.
    errors = context.Errors();
    return database;
}

const SurfaceDatabase& SurfaceDatabase::Default()
{
    // Initialised on the first call and kept until the program ends. A failed load is kept as
    // well: the file is not tried again, and Get then answers with its built-in surface.
    static const SurfaceDatabase database = [] {
        engine::ConfigContext context(FileName);
        std::string error;
        std::optional<nlohmann::json> document;
        if (const auto text = engine::Content::ReadText(FileName, error))
            document = engine::Content::ParseJson(*text, error);
        if (!document)
        {
            context.AddError(error);
            context.Report();
            return SurfaceDatabase{};
        }
        SurfaceDatabase read = Read(*document, context);
        context.Report();
        return read;
    }();
    return database;
}

// Null for an unknown name. The pointer leads into m_Surfaces, so it must not outlive this
// database.
const SurfaceData* SurfaceDatabase::Find(std::string_view name) const
{
    for (const SurfaceData& surface : m_Surfaces)
        if (surface.m_Name == name)
            return &surface;
    return nullptr;
}

const SurfaceData& SurfaceDatabase::Get(std::string_view name) const
{
    if (const SurfaceData* surface = Find(name))
        return *surface;
    if (const SurfaceData* fallback = Find(DefaultSurface))
        return *fallback;
    // Static because a reference to it is returned. It has no clips, so PickSound gives an empty
    // string for every kind.
    static const SurfaceData builtIn{DefaultSurface, {}, {}, {}};
    return builtIn;
}

// Accepts null, which counts as an object without a SurfaceIdentity.
const SurfaceData& SurfaceDatabase::SurfaceOf(const engine::GameObject* object) const
{
    if (!object)
        return Get(DefaultSurface);
    if (const SurfaceIdentity* identity = object->GetComponentInParent<SurfaceIdentity>())
        return Get(identity->m_Surface);
    return Get(DefaultSurface);
}

} // namespace vh
