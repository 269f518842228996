#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace vh::engine
{
class ConfigContext;
}

namespace vh::platform
{

// A text the achievements panel shows, in Turkish and English.
struct PanelText
{
    std::string turkish;
    std::string english;

    // "tr" is Turkish; every other language code reads the English text.
    const std::string& In(std::string_view languageCode) const { return languageCode == "tr" ? turkish : english; }
};

// What the platform knows of the game's achievements and leaderboards, as a real platform's console would
// hold them, and the texts of its panel: content/achievements.json.
class AchievementCatalogue
{
public:
    static constexpr const char* FileName = "achievements.json";

    struct Achievement
    {
        std::string id;
        PanelText name;
        PanelText goal;
    };
    struct Leaderboard
    {
        std::string id;
        PanelText name;
    };

    PanelText title;
    PanelText signIn;
    PanelText signOut;
    PanelText signedOut;
    PanelText close;
    PanelText locked;
    PanelText unlocked;
    PanelText player;
    std::vector<Achievement> achievements;
    std::vector<Leaderboard> leaderboards;

    const Achievement* FindAchievement(std::string_view id) const;
    const Leaderboard* FindLeaderboard(std::string_view id) const;

    // Reads a catalogue; every fault is one line in `errors` ("achievements.json: achievement 3, field
    // 'name', field 'tr': expected a string") and the catalogue holds what could be read.
    static AchievementCatalogue Parse(const nlohmann::json& document, const std::string& source,
                                      std::vector<std::string>& errors);
    // content/achievements.json, read once; a missing or bad file is bad content, reported to the engine
    // (the run stops with status 2), and leaves the catalogue empty.
    static const AchievementCatalogue& Default();

private:
    static AchievementCatalogue Read(const nlohmann::json& document, engine::ConfigContext& context);
};

} // namespace vh::platform
