/*
 * Holds the program's one quality state: the level list, the current level, three modes that can
 * be overridden, and the listeners. Load swaps in a new list only when every entry has parsed,
 * then goes through SetQualityLevel, which resets the modes and afterwards calls the listeners.
 * Shadow and view distances are read straight from the current level and have no override.
 */
#include "engine/render/QualitySettings.h"

#include "engine/core/Content.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

namespace vh::engine
{

namespace
{
// The values are positional and must follow QualityLevel's field order: name, shadows, shadow
// distance, anisotropic, view distance scale, render scale.
std::vector<QualityLevel> BuiltIn()
{
    return {
        {"High", ShadowQuality::HardOnly, 70.f, AnisotropicFiltering::Enable, 1.f, 0.5f},
        {"Medium", ShadowQuality::HardOnly, 45.f, AnisotropicFiltering::Enable, 0.8f, 0.5f},
        {"Low", ShadowQuality::Disable, 0.f, AnisotropicFiltering::Disable, 0.6f, 0.5f},
    };
}

struct State
{
    // Must stay ahead of the modes below: they are initialised from levels[0], and members are
    // initialised in order of declaration.
    std::vector<QualityLevel> levels = BuiltIn();
    int level = 0;
    ShadowQuality shadows = levels[0].shadows;
    AnisotropicFiltering anisotropic = levels[0].anisotropic;
    float renderScale = levels[0].renderScale;
    std::vector<std::pair<int, std::function<void()>>> listeners;
    int nextListener = 1;
};

// The state is built on first use, so calls made during static initialisation find it ready.
State& S()
{
    static State state;
    return state;
}

bool ParseShadows(const std::string& s, ShadowQuality& out)
{
    if (s == "Disable")
        out = ShadowQuality::Disable;
    else if (s == "HardOnly")
        out = ShadowQuality::HardOnly;
    else if (s == "All")
        out = ShadowQuality::All;
    else
        return false;
    return true;
}

bool ParseAnisotropic(const std::string& s, AnisotropicFiltering& out)
{
    if (s == "Disable")
        out = AnisotropicFiltering::Disable;
    else if (s == "Enable")
        out = AnisotropicFiltering::Enable;
    else if (s == "ForceEnable")
        out = AnisotropicFiltering::ForceEnable;
    else
        return false;
    return true;
}
} // namespace

void QualitySettings::Load()
{
    // A missing file is normal and passes without a log.
    if (!Content::Exists("quality.json"))
        return;
    auto json = Content::ReadJson("quality.json");
    if (!json)
        return;
    // Collected aside, so an error in the third entry discards the first two and leaves the list
    // in use unchanged.
    std::vector<QualityLevel> levels;
    const auto* list = json->is_object() && json->contains("levels") ? &(*json)["levels"] : nullptr;
    if (!list || !list->is_array() || list->empty())
    {
        Log::Error("quality.json: needs a non-empty \"levels\" list; using the built-in quality levels");
        return;
    }
    for (const auto& entry : *list)
    {
        // Keys the entry omits keep QualityLevel's defaults, such as 60 m of shadow, not the
        // values of a built-in level.
        QualityLevel level;
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string())
        {
            Log::Error("quality.json: every level needs a \"name\"; using the built-in quality levels");
            return;
        }
        level.name = entry["name"].get<std::string>();
        const std::string where = "quality.json, level '" + level.name + "'";
        // The type is tested first because get<std::string> throws on anything but a string.
        if (entry.contains("shadows") &&
            (!entry["shadows"].is_string() || !ParseShadows(entry["shadows"].get<std::string>(), level.shadows)))
        {
            Log::Error(where + ": \"shadows\" must be \"Disable\", \"HardOnly\" or \"All\"");
            return;
        }
        if (entry.contains("anisotropic") &&
            (!entry["anisotropic"].is_string() ||
             !ParseAnisotropic(entry["anisotropic"].get<std::string>(), level.anisotropic)))
        {
            Log::Error(where + ": \"anisotropic\" must be \"Disable\", \"Enable\" or \"ForceEnable\"");
            return;
        }
        // Both fields share one check; the pairs point into level, so a valid number is stored
        // there directly.
        for (auto [key, field] : {std::pair{"shadowDistance", &level.shadowDistance},
                                  std::pair{"viewDistanceScale", &level.viewDistanceScale}})
            if (entry.contains(key))
            {
                if (!entry[key].is_number() || entry[key].get<float>() < 0.f)
                {
                    Log::Error(where + ": \"" + key + "\" must be a number of at least 0");
                    return;
                }
                *field = entry[key].get<float>();
            }
        if (entry.contains("renderScale"))
        {
            const auto& value = entry["renderScale"];
            if (!value.is_number() || !(value.get<float>() >= kMinRenderScale && value.get<float>() <= 1.f))
            {
                Log::Error(where + ": \"renderScale\" must be a number from 0.5 to 1");
                return;
            }
            level.renderScale = value.get<float>();
        }
        levels.push_back(std::move(level));
    }
    State& s = S();
    s.levels = std::move(levels);
    // Applied even when the index stays the same, since the level behind it may have changed.
    // Index 2 becomes 1 when the new list has two entries.
    SetQualityLevel(std::min(s.level, LevelCount() - 1));
}

int QualitySettings::LevelCount() { return static_cast<int>(S().levels.size()); }

const QualityLevel& QualitySettings::Level(int index)
{
    // The list is never empty, so the clamp's upper bound is at least 0. The reference lasts only
    // until Load or Reset replaces the list.
    return S().levels[static_cast<std::size_t>(std::clamp(index, 0, LevelCount() - 1))];
}

std::vector<std::string> QualitySettings::Names()
{
    std::vector<std::string> names;
    for (const auto& l : S().levels)
        names.push_back(l.name);
    return names;
}

int QualitySettings::GetQualityLevel() { return S().level; }

void QualitySettings::SetQualityLevel(int level)
{
    State& s = S();
    s.level = std::clamp(level, 0, LevelCount() - 1);
    s.shadows = s.levels[s.level].shadows;
    s.anisotropic = s.levels[s.level].anisotropic;
    s.renderScale = s.levels[s.level].renderScale;
    // Listeners may add or remove listeners.
    const auto listeners = s.listeners;
    // Runs after the modes are set, so a listener's own choices survive. A listener added during
    // the walk is first called at the next change; one removed during it is still called in this
    // round.
    for (const auto& [id, listener] : listeners)
        listener();
}

ShadowQuality QualitySettings::Shadows() { return S().shadows; }
void QualitySettings::SetShadows(ShadowQuality mode) { S().shadows = mode; }
AnisotropicFiltering QualitySettings::Anisotropic() { return S().anisotropic; }
void QualitySettings::SetAnisotropic(AnisotropicFiltering mode) { S().anisotropic = mode; }
float QualitySettings::ShadowDistance() { return Level(S().level).shadowDistance; }
float QualitySettings::ViewDistanceScale() { return Level(S().level).viewDistanceScale; }

float QualitySettings::RenderScale() { return S().renderScale; }

void QualitySettings::SetRenderScale(float scale)
{
    // std::clamp would pass NaN through, because its comparisons with NaN are false.
    if (!std::isnan(scale))
        S().renderScale = std::clamp(scale, kMinRenderScale, 1.f);
}

int QualitySettings::AddLevelListener(std::function<void()> listener)
{
    State& s = S();
    // Ids count up from 1 and are not reused before a Reset.
    s.listeners.emplace_back(s.nextListener, std::move(listener));
    return s.nextListener++;
}

void QualitySettings::RemoveLevelListener(int id)
{
    std::erase_if(S().listeners, [id](const auto& l) { return l.first == id; });
}

// Drops the listeners without calling them, and ids start from 1 again.
void QualitySettings::Reset() { S() = State{}; }

} // namespace vh::engine
