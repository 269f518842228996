/*
 * Turns the achievements JSON into a catalogue of bilingual texts, achievements and leaderboards,
 * and looks entries up by id. Parse and Default both go through Read, which records faults in a
 * ConfigContext and carries on, so one pass can collect several. They differ in what happens to
 * the faults: Parse hands them to its caller, while Default reports them to the engine.
 */
#include "platform/achievements/AchievementCatalogue.h"

#include "engine/core/Config.h"
#include "engine/core/Content.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <set>

namespace vh::platform
{
namespace
{
using engine::Config;

// Leaves `out` empty when the field is absent. Otherwise both languages are required, and fields
// other than "tr" and "en" are reported.
void ReadText(const Config& parent, std::string_view field, PanelText& out)
{
    if (!parent.Has(field))
    {
        parent.FailMissing(field, "an object {\"tr\": ..., \"en\": ...}");
        return;
    }
    const Config text = parent.Child(field);
    text.ReadRequired("tr", out.turkish);
    text.ReadRequired("en", out.english);
    text.FailUnreadFields();
}

// Shared by both lists; `label` names the entry kind in fault messages.
template <class Entry>
void ReadEntries(const Config& fields, std::string_view field, std::string_view label, std::vector<Entry>& out)
{
    const nlohmann::json* list = fields.List(field, "a list of entries");
    if (!list)
    {
        // Only an absent field is reported here; a null list for a field that is present adds no
        // message in this function.
        if (!fields.Has(field))
            fields.FailMissing(field, "a list of entries");
        return;
    }
    std::set<std::string> ids;
    for (std::size_t i = 0; i < list->size(); ++i)
    {
        // Entries are counted from 1 in messages, so index 2 is "achievement 3".
        const Config entry = fields.Element((*list)[i], std::string(label) + " " + std::to_string(i + 1));
        if (!(*list)[i].is_object())
        {
            entry.FailEntry("expected an object");
            continue;
        }
        Entry read;
        // An entry without a readable id is dropped, and its other fields are not checked.
        if (!entry.ReadRequired("id", read.id))
            continue;
        // An empty or repeated id is a fault, yet the entry is still added. The lookups return the
        // first match, so a repeat is reachable only through the list.
        if (read.id.empty())
            entry.Fail("id", "expected an id that is not empty");
        else if (!ids.insert(read.id).second)
            entry.Fail("id", "'" + read.id + "' is given twice");
        ReadText(entry, "name", read.name);
        // Compiled in only for entry types that have a goal: achievements do, leaderboards do not.
        // A "goal" on a leaderboard is therefore left unread and reported below.
        if constexpr (requires { read.goal; })
            ReadText(entry, "goal", read.goal);
        entry.FailUnreadFields();
        out.push_back(std::move(read));
    }
}
} // namespace

const AchievementCatalogue::Achievement* AchievementCatalogue::FindAchievement(std::string_view id) const
{
    for (const Achievement& a : achievements)
        if (a.id == id)
            return &a;
    return nullptr;
}

const AchievementCatalogue::Leaderboard* AchievementCatalogue::FindLeaderboard(std::string_view id) const
{
    for (const Leaderboard& l : leaderboards)
        if (l.id == id)
            return &l;
    return nullptr;
}

AchievementCatalogue AchievementCatalogue::Parse(const nlohmann::json& document, const std::string& source,
                                                 std::vector<std::string>& errors)
{
    engine::ConfigContext context(source);
    AchievementCatalogue catalogue = Read(document, context);
    // Replaces whatever `errors` held before.
    errors = context.Errors();
    return catalogue;
}

AchievementCatalogue AchievementCatalogue::Read(const nlohmann::json& document, engine::ConfigContext& context)
{
    const Config fields(document, context, "");
    AchievementCatalogue catalogue;
    if (!document.is_object())
        fields.FailEntry("expected one object");
    else
    {
        ReadText(fields, "title", catalogue.title);
        ReadText(fields, "signIn", catalogue.signIn);
        ReadText(fields, "signOut", catalogue.signOut);
        ReadText(fields, "signedOut", catalogue.signedOut);
        ReadText(fields, "close", catalogue.close);
        ReadText(fields, "locked", catalogue.locked);
        ReadText(fields, "unlocked", catalogue.unlocked);
        ReadText(fields, "player", catalogue.player);
        ReadEntries(fields, "achievements", "achievement", catalogue.achievements);
        ReadEntries(fields, "leaderboards", "leaderboard", catalogue.leaderboards);
        fields.FailUnreadFields();
    }
    return catalogue;
}

const AchievementCatalogue& AchievementCatalogue::Default()
{
    // Initialised on the first call only, so the file is read and its faults reported once; later
    // calls return the same object.
    static const AchievementCatalogue catalogue = [] {
        engine::ConfigContext context(FileName);
        std::string error;
        std::optional<nlohmann::json> document;
        if (const auto text = engine::Content::ReadText(FileName, error))
            document = engine::Content::ParseJson(*text, error);
        // Reached both when the file can't be read and when its text is not JSON; `error` carries
        // the reason in either case.
        if (!document)
        {
            context.AddError(error);
            context.Report();
            return AchievementCatalogue{};
        }
        AchievementCatalogue read = Read(*document, context);
        context.Report();
        return read;
    }();
    return catalogue;
}

} // namespace vh::platform
