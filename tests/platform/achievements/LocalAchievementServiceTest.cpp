/*
 * Checks the achievement service that keeps progress, scores and the sign-in in the platform
 * store, and the panel it shows. The fixture installs a counting store, adds the service to a test
 * engine and builds a scene with a full-screen button under the panel. Tests report values through
 * the service, then compare the write and flush counts, the stored keys, the unlock notifications
 * and the panel's labels. The last test checks the catalogue parser by itself, with the shipped
 * file and with faulty entries.
 */
#include "platform/achievements/LocalAchievementService.h"

#include "CountingStore.h"
#include "engine/core/Content.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiDrawList.h"
#include "platform/store/PlatformStore.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>

namespace vh::test
{
namespace
{

using namespace engine;
using platform::AchievementCatalogue;
using platform::LocalAchievementService;

// Builds a small catalogue with two achievements and one leaderboard, and expects it to parse
// without errors, so a failure here is not taken for one in the service.
AchievementCatalogue Catalogue()
{
    std::vector<std::string> errors;
    AchievementCatalogue catalogue = AchievementCatalogue::Parse(nlohmann::json::parse(R"({
        "title": {"tr": "BAŞARIMLAR", "en": "ACHIEVEMENTS"}, "signIn": {"tr": "Giriş yap", "en": "Sign in"},
        "signOut": {"tr": "Çıkış yap", "en": "Sign out"},
        "signedOut": {"tr": "Giriş yapılmadı", "en": "Signed out"},
        "close": {"tr": "KAPAT", "en": "CLOSE"}, "locked": {"tr": "Kilitli", "en": "Locked"},
        "unlocked": {"tr": "Açıldı", "en": "Unlocked"}, "player": {"tr": "Sen", "en": "You"},
        "achievements": [
          {"id": "boars", "name": {"tr": "Domuz Avcısı", "en": "Boar Hunter"},
           "goal": {"tr": "10 domuz avla", "en": "Kill 10 boars"}},
          {"id": "trees", "name": {"tr": "Oduncu", "en": "Lumberjack"},
           "goal": {"tr": "10 ağaç kes", "en": "Fell 10 trees"}}],
        "leaderboards": [{"id": "kills", "name": {"tr": "En çok av", "en": "Most kills"}}]})"),
                                                                 "test catalogue", errors);
    EXPECT_EQ(errors, std::vector<std::string>{});
    return catalogue;
}

class LocalAchievementServiceTest : public ::testing::Test
{
protected:
    LocalAchievementServiceTest()
    {
        // Comes before BuildScene, whose JSON names UI components by type.
        RegisterUiComponents();
        Canvas::SetScreenSize({1280, 720});
        // PlatformStore takes ownership; the plain pointer is kept for reading the counts and is
        // valid only until the store is closed or replaced.
        auto owned = std::make_unique<CountingStore>();
        store = owned.get();
        platform::PlatformStore::Use(std::move(owned));
        // Added after the store is installed, so the service works on the counting store from its
        // first access. The engine owns the service, and the test holds a plain pointer to it.
        world.GetEngine().AddSystem(std::unique_ptr<platform::AchievementService>(
            std::make_unique<LocalAchievementService>(world.GetEngine(), catalogue)));
        service = LocalAchievementService::Of(world.GetEngine());
        service->AddUnlockedListener([this](const std::string& id) { unlocked.push_back(id); });
        // The Play button is as large as the screen, so a click anywhere reaches it unless
        // something above takes the click. The modal check relies on this.
        EXPECT_TRUE(world.BuildScene(R"({"objects": [
          {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
          {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Play", "components": [{"type": "RectTransform", "m_SizeDelta": [1280, 720]},
              {"type": "Image"}, {"type": "Button"}]}]}]})"));
        world.GetScene().Find("Play")->GetComponent<Button>()->AddClickListener([this] { ++menuClicks; });
        world.Step();
    }
    // The store is shared through PlatformStore and not through the fixture, so it has to be
    // closed here or the next test would find this one's progress.
    ~LocalAchievementServiceTest() override { platform::PlatformStore::Close(); }

    // Gives null for a path that does not exist or has no text. Tests that dereference the result
    // depend on the panel being shown.
    Text* Label(const std::string& path)
    {
        GameObject* object = world.GetScene().Find(path, true);
        return object ? object->GetComponent<Text>() : nullptr;
    }
    // False when the object is missing or the button does not take the press, so an expectation on
    // the result covers both.
    bool Press(const std::string& path)
    {
        GameObject* object = world.GetScene().Find(path, true);
        return object && object->GetComponent<Button>()->Press();
    }

    // Declared before world and therefore destroyed after it, so the catalogue outlives the engine
    // and the service made with it.
    AchievementCatalogue catalogue = Catalogue();
    TestWorld world;
    CountingStore* store = nullptr;
    LocalAchievementService* service = nullptr;
    std::vector<std::string> unlocked;
    int menuClicks = 0;
};

TEST_F(LocalAchievementServiceTest, ProgressOnlyRisesAndAReportNotAboveTheStoredValueWritesNothing)
{
    service->ReportProgress("boars", 40.f);
    EXPECT_EQ(store->memory.GetFloat("Achievement_boars"), 40.f);
    // The baseline is taken after the first report. Of the three that follow, 40 is equal to the
    // stored value and 10 and -5 are below it, so none may write.
    const int writes = store->writes;
    for (float lower : {40.f, 10.f, -5.f})
        service->ReportProgress("boars", lower);
    EXPECT_EQ(store->writes, writes);
    EXPECT_EQ(service->Progress("boars"), 40.f);
    EXPECT_TRUE(unlocked.empty());
    EXPECT_FALSE(service->IsUnlocked("boars"));
}

TEST_F(LocalAchievementServiceTest, AnUnlockReportedEveryFrameWritesFlushesAndTellsOnce)
{
    // Game code may report a finished achievement each frame. Of 600 reports only the first raises
    // the value, so there is one write, one flush and one notification.
    for (int frame = 0; frame < 600; ++frame)
        service->ReportProgress("trees", 100.f);
    EXPECT_EQ(store->writes, 1);
    EXPECT_EQ(store->flushes, 1);
    EXPECT_EQ(unlocked, std::vector<std::string>{"trees"});
    EXPECT_TRUE(service->IsUnlocked("trees"));
    EXPECT_EQ(store->memory.Reopened().GetFloat("Achievement_trees"), 100.f) << "flushed";
    // 250 is above the stored 100 and would pass a plain test for a higher value; it must be cut
    // to 100 first, which then is no rise.
    service->ReportProgress("trees", 250.f);
    EXPECT_EQ(store->writes, 1) << "100 is the most there is";
}

TEST_F(LocalAchievementServiceTest, SignedOutEveryReportIsDroppedAndNothingComesLater)
{
    EXPECT_TRUE(service->IsSignedIn()) << "no key means signed in";
    service->SignOut();
    // The default of 7 tells a stored 0 from a missing key, and the reopened copy shows that
    // SignOut flushed it.
    EXPECT_EQ(store->memory.Reopened().GetInt("AchievementsSignedIn", 7), 0);
    // Counted after SignOut, because signing out writes a key of its own.
    const int writes = store->writes;
    for (int frame = 0; frame < 10; ++frame)
    {
        service->ReportProgress("boars", 100.f);
        service->ReportScore("kills", 12);
    }
    EXPECT_EQ(store->writes, writes);
    // Signing in again and running five steps gives any held-back report a chance to arrive. None
    // may, and the score stays at -1, the answer for a board without one.
    service->SignIn();
    world.Step(5);
    EXPECT_TRUE(unlocked.empty());
    EXPECT_FALSE(service->IsUnlocked("boars"));
    EXPECT_EQ(service->BestScore("kills"), -1);
}

TEST_F(LocalAchievementServiceTest, TheSignInAndEverythingReportedOutliveTheService)
{
    service->ReportProgress("boars", 100.f);
    service->ReportScore("kills", 9);
    // Signed out last, since reports made while signed out are dropped.
    service->SignOut();
    // A second service on the same store has seen none of the reports, so what it knows can only
    // come from the stored keys.
    LocalAchievementService again(world.GetEngine(), catalogue);
    EXPECT_FALSE(again.IsSignedIn());
    EXPECT_TRUE(again.IsUnlocked("boars"));
    EXPECT_EQ(again.BestScore("kills"), 9);
    // Another store (a test's, a wiped one) is read afresh, and a sign-in of another type reads as signed in.
    auto other = std::make_unique<platform::MemoryKeyValueStore>();
    other->SetString("AchievementsSignedIn", "no");
    // Replaces the counting store, so the fixture's store pointer must not be used after this. The
    // service has to notice the change and not answer from values it read earlier.
    platform::PlatformStore::Use(std::move(other));
    EXPECT_TRUE(again.IsSignedIn());
    EXPECT_FALSE(again.IsUnlocked("boars"));
}

TEST_F(LocalAchievementServiceTest, ALeaderboardKeepsTheBestScore)
{
    // 3 and then 8 are each a new best and are written; 5 is lower and the second 8 only equals
    // the best, which leaves two writes.
    for (int score : {3, 8, 5, 8})
        service->ReportScore("kills", score);
    EXPECT_EQ(service->BestScore("kills"), 8);
    EXPECT_EQ(store->writes, 2);
}

TEST_F(LocalAchievementServiceTest, NamesComeFromTheCatalogueInTheLanguageAndUnknownIdsShowThemselves)
{
    EXPECT_EQ(service->Name("boars", "tr"), "Domuz Avcısı");
    EXPECT_EQ(service->Name("boars", "en"), "Boar Hunter");
    // An id without an entry is returned as its own name, so a caller gets some text to show even
    // then.
    EXPECT_EQ(service->Name("dragons", "tr"), "dragons");
}

TEST_F(LocalAchievementServiceTest, ThePanelIsModalShowsTheProgressItWasGivenAndSignsInAndOut)
{
    service->ReportProgress("trees", 100.f);
    service->ReportScore("kills", 14);
    // Each entry gives an id, the progress and the goal. The rows follow the order of this list,
    // so Row1 is boars with "7/10" and Row2 is trees.
    service->ShowAchievements({{"boars", 7, 10}, {"trees", 12, 10}}, "tr");
    world.Step();
    ASSERT_TRUE(service->IsShowingAchievements());
    EXPECT_EQ(Label("/Achievements/Window/Title")->GetText(), "BAŞARIMLAR");
    EXPECT_EQ(Label("/Achievements/Window/Row1/Name")->GetText(), "Domuz Avcısı");
    EXPECT_EQ(Label("/Achievements/Window/Row1/Goal")->GetText(), "10 domuz avla");
    EXPECT_EQ(Label("/Achievements/Window/Row1/Progress")->GetText(), "7/10");
    EXPECT_EQ(Label("/Achievements/Window/Row1/State")->GetText(), "Kilitli");
    EXPECT_EQ(Label("/Achievements/Window/Row2/State")->GetText(), "Açıldı");
    EXPECT_EQ(Label("/Achievements/Window/Scores")->GetText(), "En çok av: Sen 14");
    EXPECT_EQ(Label("/Achievements/Window/SignIn/Caption")->GetText(), "Çıkış yap");
    const std::vector<UiDrawCommand> drawn = UiDrawList::Build(world.GetScene());
    ASSERT_FALSE(drawn.empty());
    // The last command drawn lies on top, so its sort order shows that the panel covers the game's
    // own canvas.
    EXPECT_EQ(drawn.back().canvasSortOrder, LocalAchievementService::PanelSortOrder);
    // This point lies within the full-screen Play button; if the panel let the click through,
    // menuClicks would become 1.
    EventSystem::Current()->SimulateClick({40, 40});
    world.Step();
    EXPECT_EQ(menuClicks, 0) << "the panel is modal";

    // The same button signs out and in again. The caption and the score line are checked right
    // after the press, so the panel must refresh at once and not on a later step.
    EXPECT_TRUE(Press("/Achievements/Window/SignIn"));
    EXPECT_FALSE(service->IsSignedIn());
    EXPECT_EQ(Label("/Achievements/Window/SignIn/Caption")->GetText(), "Giriş yap");
    EXPECT_EQ(Label("/Achievements/Window/Scores")->GetText(), "Giriş yapılmadı");
    EXPECT_TRUE(Press("/Achievements/Window/SignIn"));
    EXPECT_TRUE(service->IsSignedIn());

    EXPECT_TRUE(Press("/Achievements/Window/Close"));
    // The step gives the closed panel a frame in which to leave the scene before it is looked for.
    world.Step();
    EXPECT_FALSE(service->IsShowingAchievements());
    EXPECT_EQ(world.GetScene().Find("Achievements", true), nullptr);
}

TEST(AchievementCatalogue, TheShippedFileReadsAndBadContentIsOneLineNamingTheEntryAndTheField)
{
    std::string error;
    const auto text = engine::Content::ReadText(AchievementCatalogue::FileName, error);
    ASSERT_TRUE(text) << error;
    std::vector<std::string> errors;
    const AchievementCatalogue shipped = AchievementCatalogue::Parse(nlohmann::json::parse(*text), "a.json", errors);
    EXPECT_EQ(errors, std::vector<std::string>{});
    EXPECT_EQ(shipped.achievements.size(), 8u);
    EXPECT_EQ(shipped.leaderboards.size(), 1u);

    // Valid values for every other field the parser wants, so each case below has just the one
    // fault in its achievements and gives just one line.
    const std::string texts = R"("title": {"tr": "t", "en": "t"}, "signIn": {"tr": "t", "en": "t"},
        "signOut": {"tr": "t", "en": "t"}, "signedOut": {"tr": "t", "en": "t"},
        "close": {"tr": "t", "en": "t"}, "locked": {"tr": "t", "en": "t"}, "unlocked": {"tr": "t", "en": "t"},
        "player": {"tr": "t", "en": "t"}, "leaderboards": [], )";
    const std::string good = R"({"id": "a", "name": {"tr": "A", "en": "A"}, "goal": {"tr": "g", "en": "g"}})";
    // Entries are counted from 1 in the messages: the second of two equal ids is reported as
    // achievement 2. The cases cover a missing language, a repeated id, a misspelt extra field and
    // an object in place of the list.
    const std::pair<std::string, std::string> cases[] = {
        {R"("achievements": [{"id": "a", "name": {"tr": "A"}, "goal": {"tr": "g", "en": "g"}}])",
         "a.json: achievement 1, field 'name', field 'en': missing; expected a string"},
        {R"("achievements": [)" + good + ", " + good + "]", "a.json: achievement 2, field 'id': 'a' is given twice"},
        {R"("achievements": [{"id": "a", "name": {"tr": "A", "en": "A"}, "goal": {"tr": "g", "en": "g"},
            "gol": 1}])",
         "a.json: achievement 1, field 'gol': no such field"},
        {R"("achievements": {})", "a.json: field 'achievements': expected a list of entries"},
    };
    for (const auto& [entries, expected] : cases)
    {
        // The errors list is reused from case to case, so comparing it with a single line also
        // requires Parse to drop what an earlier call left there.
        AchievementCatalogue::Parse(nlohmann::json::parse("{" + texts + entries + "}"), "a.json", errors);
        EXPECT_EQ(errors, std::vector<std::string>{expected}) << entries;
    }
}

} // namespace
} // namespace vh::test
