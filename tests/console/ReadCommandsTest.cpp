/*
 * Checks the commands that inspect the world, read the log, pause the game, print help and spawn
 * templates. Small components defined here record calls or hold a reference, and are registered by
 * name so that printing and template loading can refer to them. Most tests build objects in code
 * and compare the complete output of one Run; the spawn tests also write templates to a temporary
 * content directory and check the scene afterwards.
 */
#include "ConsoleWorld.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Config.h"
#include "engine/core/Content.h"
#include "engine/core/Log.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <stdlib.h>

namespace vh
{
namespace
{

using Lines = std::vector<std::string>;

// Keeps the pause notifications in the order they arrive, so that a missing, doubled or swapped
// one shows up in a comparison.
class PauseProbe : public engine::Component
{
public:
    std::vector<std::string> calls;
    void OnApplicationPause(bool paused) override { calls.push_back(paused ? "pause" : "resume"); }
};

// Its target is read from template data as a reference to a scene object, which gives the spawn
// tests a field that can fail to resolve.
class Marker : public engine::Component
{
public:
    engine::Ref<engine::GameObject> m_Target;
    void Configure(const engine::Config& c) override { c.ReadRef("m_Target", m_Target); }
};

class ReadCommandsTest : public ::testing::Test
{
protected:
    // The suite derived from this fixture inherits this function, and GoogleTest calls it for that
    // suite too, so a full run registers both names twice.
    static void SetUpTestSuite()
    {
        engine::ComponentRegistry::Instance().Register<PauseProbe>("PauseProbe");
        engine::ComponentRegistry::Instance().Register<Marker>("Marker");
    }

    test::ConsoleWorld world;
};

TEST_F(ReadCommandsTest, PrintObjectShowsNamePoseStateAndComponents)
{
    engine::GameObject* parent = world.Create("Camp");
    engine::GameObject* box = world.Create("Storage Box", parent);
    box->AddComponent<Marker>();
    box->AddComponent<PauseProbe>()->SetEnabled(false);
    box->GetTransform().SetPosition({1.5f, -2.f, 1000.25f});
    // A yaw of -90 is expected back as 270, the same turn written as a positive angle.
    box->GetTransform().SetEulerAngles({0.f, -90.f, 0.f});
    world.Create("Lid", box);

    EXPECT_EQ(world.Run("print object \"/Camp/Storage Box\""),
              (Lines{"name Storage Box", "path /Camp/Storage Box", "active true", "position 1.500 -2.000 1000.250",
                     "rotation 0.000 270.000 0.000", "components Marker PauseProbe(disabled)", "children 1", "ok"}));

    // Only the parent is switched off. The box keeps its own active flag, so its line must name
    // the parent as the cause, while Camp itself prints plain "active false".
    parent->SetActive(false);
    const Lines byPath = world.Run("print object \"Camp/Storage Box\"");
    // Guards the index below: the active state is the third line, and an error answer would have
    // only one.
    ASSERT_GE(byPath.size(), 3u);
    EXPECT_EQ(byPath[2], "active false (a parent is inactive)");
    EXPECT_EQ(world.Run("print object Camp")[2], "active false") << "inactive objects are found by name too";

    EXPECT_EQ(world.Run("print object /Camp/Nothing"), (Lines{"error: no object found at '/Camp/Nothing'"}));
    EXPECT_EQ(world.Run("print object"), (Lines{"error: missing PATH (usage: print object PATH)"}));
}

TEST_F(ReadCommandsTest, PrintLogShowsTheLastLinesOldestFirst)
{
    engine::Log::Info("first");
    // The line break inside this entry must be printed as an escape, so that one log entry stays
    // one line and a count of 2 yields two lines.
    engine::Log::Warning("second\nhalf");
    engine::Log::Error("third");
    EXPECT_EQ(world.Run("print log 2"), (Lines{"log warning: second\\nhalf", "log error: third", "ok"}));
    EXPECT_EQ(world.Run("print log 0"), (Lines{"ok"}));
    EXPECT_EQ(world.Run("print log -1"), (Lines{"error: N must not be negative"}));
}

TEST_F(ReadCommandsTest, PauseAndResumeNotifyTheGameInPairs)
{
    auto* probe = world.Create("Probe")->AddComponent<PauseProbe>();
    // Four commands give only two notifications: the first resume and the second pause are refused
    // and must not reach the components.
    const Lines out = world.Play("resume\npause\npause\nresume\n");
    EXPECT_EQ(out, (Lines{"> resume", "error: the game is not paused", "> pause", "ok", "> pause",
                          "error: the game is already paused", "> resume", "ok"}));
    EXPECT_EQ(probe->calls, (Lines{"pause", "resume"}));
}

TEST_F(ReadCommandsTest, HelpListsCommandsAndStandIns)
{
    const Lines all = world.Run("help");
    EXPECT_NE(std::find(all.begin(), all.end(), "wait SECONDS"), all.end());
    EXPECT_NE(std::find(all.begin(), all.end(), "give ITEM COUNT  (not available in this build)"), all.end());
    EXPECT_EQ(all.back(), "ok");

    const Lines print = world.Run("help print");
    // The last line is the "ok" result and is left out. Writing i + 1 < size() also copes with an
    // empty list, where size() - 1 would wrap around.
    for (std::size_t i = 0; i + 1 < print.size(); ++i)
        EXPECT_EQ(print[i].rfind("print ", 0), 0u) << print[i];
    EXPECT_EQ(world.Run("help fly"), (Lines{"error: no command named 'fly' (see help)"}));
}

TEST_F(ReadCommandsTest, EveryFeatureCommandAnswersWithOneLine)
{
    // Whatever a build has, these never crash and end with one result line.
    for (const char* line : {"tap /GUI/Canvas/Button", "click /GUI/Canvas/Button", "drag Inventory 0 Hotbar 1 split",
                             "dragout Hotbar 0", "give \"Metal Hatchet\" 1", "tp 1 2 3", "look 90 0", "set Health 50",
                             "print collection Hotbar", "print player", "print feed", "print store save Coins",
                             "print store settings list *", "save", "hour 12", "screenshot shot.png"})
    {
        // Only the last line is checked, because the answer depends on which features the build
        // has. A command that needs frames would print nothing here and fail the next check.
        const Lines out = world.Run(line);
        ASSERT_FALSE(out.empty()) << line;
        EXPECT_TRUE(out.back() == "ok" || out.back().rfind("error: ", 0) == 0) << line << ": " << out.back();
    }
    EXPECT_EQ(world.Run("save"), (Lines{"error: saving is not available in this build"}));
}

// Gives spawn a content directory of its own with two templates: Crate, which fits any scene, and
// Sign, whose reference needs /Road/Post to exist.
class SpawnTest : public ReadCommandsTest
{
protected:
    void SetUp() override
    {
        // The directory is a global setting, so the old value is saved before anything can fail
        // and TearDown can put it back.
        m_Saved = engine::Content::Directory();
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/vh-console-spawn-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_Dir = pattern;
        std::filesystem::create_directories(m_Dir / "templates");
        std::ofstream(m_Dir / "templates" / "Crate.json")
            << R"({"name": "Crate", "components": [{"type": "Marker"}], "children": [{"name": "Lid"}]})";
        std::ofstream(m_Dir / "templates" / "Sign.json")
            << R"({"name": "Sign", "components": [{"type": "Marker", "m_Target": "/Road/Post"}]})";
        engine::Content::SetDirectory(m_Dir.string());
        // The cache is cleared after each change of directory, here and in TearDown, so that
        // content loaded from one directory is not served for the other.
        engine::ContentLoader::ClearCache();
    }
    void TearDown() override
    {
        engine::Content::SetDirectory(m_Saved);
        engine::ContentLoader::ClearCache();
        std::filesystem::remove_all(m_Dir);
    }

    std::string m_Saved;
    std::filesystem::path m_Dir;
};

TEST_F(SpawnTest, SpawnsATemplateWhereAsked)
{
    EXPECT_EQ(world.Run("spawn Crate 1 2 3"), (Lines{"spawned /Crate(Clone)", "ok"}));
    engine::GameObject* crate = world.GetScene().Find("Crate(Clone)");
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->GetTransform().Position(), engine::Vector3(1.f, 2.f, 3.f));
    EXPECT_NE(crate->GetComponent<Marker>(), nullptr);
}

TEST_F(SpawnTest, RefusesNamesThatAreNoTemplate)
{
    struct Case
    {
        const char* line;
        const char* error;
    };
    // A template is given by plain name, not by path. The second row is refused although its path
    // would lead back to the existing Crate file.
    const Case cases[] = {
        {"spawn Barrel 0 0 0", "error: no template named 'Barrel'"},
        {"spawn ../templates/Crate 0 0 0", "error: no template named '../templates/Crate'"},
        {"spawn /etc/passwd 0 0 0", "error: no template named '/etc/passwd'"},
        {"spawn Crate 0 up 0", "error: Y must be a number, not 'up'"},
        {"spawn Crate 0 0", "error: missing Z (usage: spawn TEMPLATE X Y Z)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(world.Run(c.line), (Lines{c.error})) << c.line;
    EXPECT_EQ(world.GetScene().Find("Crate(Clone)"), nullptr);
}

TEST_F(SpawnTest, ATemplateThatDoesNotFitTheSceneIsRefusedAndTheGamePlaysOn)
{
    // The template itself is found, but its reference has no object to point to. The answer stays
    // short and the log carries the exact file, object and field.
    EXPECT_EQ(world.Run("spawn Sign 0 0 0"), (Lines{"error: couldn't spawn 'Sign' (see the log)"}));
    EXPECT_TRUE(world.Log().Contains("templates/Sign.json: object '/Sign', component 'Marker', field 'm_Target': "
                                     "no object '/Road/Post'"));
    // A failed spawn must neither mark the engine's content as failed nor leave a half-built copy
    // in the scene.
    EXPECT_FALSE(world.GetEngine().ContentFailed());
    EXPECT_EQ(world.GetScene().Find("Sign(Clone)"), nullptr);

    // With the missing objects in place the same command succeeds, so the earlier failure is not
    // remembered.
    world.Create("Road");
    world.Create("Post", world.GetScene().Find("Road"));
    EXPECT_EQ(world.Run("spawn Sign 0 0 0"), (Lines{"spawned /Sign(Clone)", "ok"}));
}

} // namespace
} // namespace vh
