/*
 * Checks how service settings are loaded from JSON, validated and looked up. Load takes the text
 * and the name to use in messages, and returns the errors as a list, empty on success; String and
 * Get then read single keys, with a matching entry in SettingsStore taking precedence. The loaded
 * settings are shared by the whole process, so the fixture resets them around each case.
 */
#include "persistence/ServiceSettings.h"

#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "persistence/GameStores.h"
#include "persistence/SettingsStore.h"
#include "support/LogCapture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace vh::test
{
namespace
{

class ServiceSettingsTest : public ::testing::Test
{
protected:
    ServiceSettingsTest()
    {
        // Overrides are looked up in the settings store, so an empty one in memory keeps values
        // from elsewhere out of the cases.
        GameStores::UseMemory();
        ServiceSettings::Reset();
    }
    ~ServiceSettingsTest() override
    {
        ServiceSettings::Reset();
        GameStores::Close();
    }
};

TEST_F(ServiceSettingsTest, TheShippedFileDeclaresEveryKeyWithItsType)
{
    std::ifstream in(engine::Content::Path("services.json"));
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(ServiceSettings::Load(text.str(), "services.json"), std::vector<std::string>{});
    // An empty "NetCaFile" means no extra CA; every other key needs a value.
    for (const std::string& key : ServiceSettings::Keys())
    {
        // The optional is asserted before it is dereferenced below; a key the file lacks ends the
        // test with its name.
        const std::optional<ServiceSettings::Value> value = ServiceSettings::Get(key);
        ASSERT_TRUE(value) << key;
        // The type test guards std::get, which throws when the value holds another type; a number
        // such as the port is only required to exist.
        if (key != "NetCaFile" && std::holds_alternative<std::string>(*value))
        {
            EXPECT_FALSE(std::get<std::string>(*value).empty()) << key;
        }
    }
}

// The time address and the achievement service's ids, which the cases below all have right.
constexpr const char* kAchievementIds =
    R"("TimeUrl": "https://127.0.0.1/time", "NetCaFile": "", "AchievementSurvival": "a1", "AchievementBoars": "a2", "AchievementDeer": "a3",
    "AchievementWolves": "a4", "AchievementBears": "a5", "AchievementCannibals": "a6",
    "AchievementRocks": "a7", "AchievementTrees": "a8", "LeaderboardKills": "l1", "BundleId": "com.vornhal.test", "mailFrom": "[Your mail from which messages will be sent]", "mailTo": "[Your feedback mail]", "SmtpHost": "127.0.0.1", "SmtpPort": 587, "StoreLink": "market://details?id=", "OtherGameId": "com.vornhal.other", "InstagramApp": "instagram://user?username=v", "InstagramWeb": "https://127.0.0.1/i", "FacebookApp": "fb://page/v", "FacebookWeb": "https://127.0.0.1/f", "TwitterApp": "twitter://user?screen_name=v", "TwitterWeb": "https://127.0.0.1/t", "WebSite": "https://127.0.0.1/", "LinkAppSchemes": "market,instagram,fb,twitter", )";

// Each of the first three texts has a single fault and must give exactly one message. The last two
// have no object to look keys up in, so they get one line about the file rather than a "missing"
// line for each key.
TEST_F(ServiceSettingsTest, BadContentIsOneLineNamingTheFileAndTheKey)
{
    struct Case
    {
        std::string text;
        std::vector<std::string> errors;
    };
    // The fragment has no braces and ends with a comma, so a text built from it adds the opening
    // brace, at least one more key and the closing brace.
    const std::string ids = kAchievementIds;
    const Case cases[] = {
        {"{" + ids + R"("AndroidAppKey": "a", "IOSAppKey": "b", "AndroidAppKye": "c"})",
         {"services.json, key 'AndroidAppKye': no such setting"}},
        {"{" + ids + R"("AndroidAppKey": 7, "IOSAppKey": "b"})",
         {"services.json, key 'AndroidAppKey': expected a string"}},
        {"{" + ids + R"("AndroidAppKey": "a"})", {"services.json, key 'IOSAppKey': missing (a string)"}},
        {R"(["AndroidAppKey"])", {"services.json: expected one object of settings"}},
        {R"({"AndroidAppKey": )", {"services.json: not valid JSON"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ServiceSettings::Load(c.text, "services.json"), c.errors) << c.text;
}

TEST_F(ServiceSettingsTest, ASettingsKeyOfTheSameNameAndTypeOverridesTheFile)
{
    ASSERT_TRUE(ServiceSettings::Load("{" + std::string(kAchievementIds) +
                                          R"("AndroidAppKey": "from the file", "IOSAppKey": "ios"})",
                                      "t")
                    .empty());
    EXPECT_EQ(ServiceSettings::String("AndroidAppKey"), "from the file");
    // Set after the key was already read once, and effective at the next lookup: the override is
    // consulted on each read, not merged in by Load.
    SettingsStore::Get().SetString("AndroidAppKey", "from the device");
    EXPECT_EQ(ServiceSettings::String("AndroidAppKey"), "from the device");
    SettingsStore::Get().SetInt("IOSAppKey", 5);
    EXPECT_EQ(ServiceSettings::String("IOSAppKey"), "ios") << "another type does not count";
}

TEST_F(ServiceSettingsTest, ABadShippedFileStopsTheRunAsBadContent)
{
    const std::string folder = ::testing::TempDir() + "/vh-services-content";
    std::filesystem::create_directories(folder);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before anything reads it.
    std::ofstream(folder + "/services.json") << "{" << kAchievementIds << R"("AndroidAppKey": "a", "IOSAppKey": 1})";
    // The content directory is process-wide and has to be put back, or later tests would look for
    // their content in the removed folder.
    const std::string previous = engine::Content::Directory();
    engine::Content::SetDirectory(folder);
    LogCapture log;
    // Has to exist before the first lookup, because the failed load is reported through its
    // ContentFailed().
    engine::Engine engine;
    // There is no call to Load here: after the fixture's reset, this lookup itself reads
    // services.json from the content directory. The correct key still gives its value although the
    // file as a whole is rejected.
    EXPECT_EQ(ServiceSettings::String("AndroidAppKey"), "a");
    EXPECT_TRUE(engine.ContentFailed());
    EXPECT_TRUE(log.Contains("services.json, key 'IOSAppKey': expected a string"));
    // Reached even when a check above fails, since EXPECT macros record the failure and carry on.
    engine::Content::SetDirectory(previous);
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace vh::test
