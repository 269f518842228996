/*
 * Builds objects from JSON and checks lookup, field reading, error messages, templates, copies and
 * transforms. Marker has fields of many kinds, which its Configure fills from the JSON. The
 * template tests write small files into a temporary folder and point the content directory at it
 * while they build. That directory and the loader's cache are shared by the whole process, so both
 * are put back before the results are checked.
 */
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Config.h"
#include "engine/core/Content.h"
#include "engine/core/ContentLoader.h"
#include "support/TestWorld.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace vh::engine;
using vh::test::TestWorld;

namespace
{

class Marker : public Component
{
public:
    // These defaults differ from the values in the JSON below, so a field that was read can be
    // told from one that was left alone.
    int m_Count = 3;
    float m_Speed = 1.5f;
    std::string m_Text = "default";
    Vector3 m_Offset{0.f};
    Color m_Tint = Color::White();
    std::vector<int> m_List;
    Ref<GameObject> m_Target;
    Ref<Marker> m_Other;

    void Configure(const Config& c) override
    {
        c.Read("m_Count", m_Count);
        c.Read("m_Speed", m_Speed);
        c.Read("m_Text", m_Text);
        c.Read("m_Offset", m_Offset);
        c.Read("m_Tint", m_Tint);
        c.Read("m_List", m_List);
        // References are given as object names. For a component reference, the component is looked
        // up on the named object.
        c.ReadRef("m_Target", m_Target);
        c.ReadRef("m_Other", m_Other);
    }
};

class SceneTest : public ::testing::Test
{
protected:
    // The loader creates components by type name, so without this the JSON below would fail with
    // "no component type".
    void SetUp() override { ComponentRegistry::Instance().Register<Marker>("Marker"); }
    TestWorld world;
};

TEST_F(SceneTest, FindsByNamePathAndTag)
{
    ASSERT_TRUE(world.BuildScene(R"({"objects": [
        {"name": "GUI", "children": [{"name": "Canvas", "children": [
            {"name": "1-Windows", "active": false, "children": [{"name": "2-Inventory", "tag": "Window"}]}]}]},
        {"name": "Box", "tag": "StorageBox"}, {"name": "Box", "tag": "StorageBox"}]})"));
    Scene& s = world.GetScene();
    // A full path starts with a slash. Find takes the same path without it, as the next check
    // shows, and treats a text without slashes as a plain name.
    GameObject* inv = s.FindByPath("/GUI/Canvas/1-Windows/2-Inventory");
    ASSERT_NE(inv, nullptr);
    EXPECT_EQ(inv->Path(), "/GUI/Canvas/1-Windows/2-Inventory");
    EXPECT_EQ(s.Find("GUI/Canvas/1-Windows/2-Inventory"), inv) << "paths find inactive objects";
    EXPECT_EQ(s.Find("2-Inventory"), nullptr) << "names find only active objects";
    EXPECT_EQ(s.Find("2-Inventory", true), inv);
    EXPECT_EQ(s.FindByPath("/GUI/Nothing"), nullptr);
    EXPECT_EQ(s.FindGameObjectsWithTag("StorageBox").size(), 2u);
    EXPECT_EQ(s.FindWithTag("Window"), nullptr) << "inactive objects are not found by tag";
}

TEST_F(SceneTest, ConfigureReadsFieldsByNameAndKeepsDefaults)
{
    GameObject* go = world.Build(R"({"name": "A", "children": [{"name": "B", "components": [{"type": "Marker"}]}],
        "components": [{"type": "Marker", "m_Count": 7, "m_Offset": [1, 2, 3], "m_Tint": "#FF0000",
                        "m_List": [4, 5], "m_Target": "B", "m_Other": "B"}]})");
    ASSERT_NE(go, nullptr);
    auto* m = go->GetComponent<Marker>();
    EXPECT_EQ(m->m_Count, 7);
    // Speed and text are missing from the JSON, so they keep the defaults of the class.
    EXPECT_FLOAT_EQ(m->m_Speed, 1.5f);
    EXPECT_EQ(m->m_Text, "default");
    EXPECT_EQ(m->m_Offset, Vector3(1, 2, 3));
    EXPECT_EQ(m->m_Tint, Color::Red());
    EXPECT_EQ(m->m_List, (std::vector<int>{4, 5}));
    ASSERT_TRUE(m->m_Target);
    EXPECT_EQ(m->m_Target->Name(), "B");
    // The component reference resolves to the Marker on the child B, not to the one on A that
    // holds it.
    EXPECT_EQ(m->m_Other.Get(), go->GetTransform().GetChild(0)->GetGameObject().GetComponent<Marker>());
}

TEST_F(SceneTest, BadContentIsReportedByFileObjectComponentAndField)
{
    struct Case
    {
        const char* json;
        const char* expected;
    };
    // A component of unknown type cannot be named in the message, so it is given by its position,
    // counted from 1. Misspelt fields are errors too, not silently skipped.
    const Case cases[] = {
        {R"({"name": "A", "components": [{"type": "Marker", "m_Count": "lots"}]})",
         "test: object '/A', component 'Marker', field 'm_Count': expected a whole number"},
        {R"({"name": "A", "components": [{"type": "Marker", "m_Cuont": 2}]})",
         "test: object '/A', component 'Marker', field 'm_Cuont': no such field"},
        {R"({"name": "A", "components": [{"type": "Nope"}]})",
         "test: object '/A', component 1, field 'type': no component type 'Nope'"},
        {R"({"name": "A", "components": [{"m_Count": 1}]})",
         "test: object '/A', component 1, field 'type': missing; expected a string"},
        {R"({"name": "A", "components": [{"type": "Marker", "m_Target": "Ghost"}]})",
         "test: object '/A', component 'Marker', field 'm_Target': no object 'Ghost'"},
        {R"({"name": "A", "positon": [0, 0, 0]})", "test: object '/A', field 'positon': no such field"},
        {R"({"name": "A", "position": [0, 0]})", "test: object '/A', field 'position': expected [x, y, z]"},
    };
    for (const Case& c : cases)
    {
        // Without this, a message from an earlier case could satisfy the check of a later one.
        world.Log().Clear();
        EXPECT_EQ(world.Build(c.json), nullptr) << c.json;
        EXPECT_TRUE(world.Log().Contains(LogLevel::Error, c.expected)) << c.expected;
        EXPECT_TRUE(world.GetEngine().ContentFailed());
        EXPECT_EQ(world.GetScene().Find("A"), nullptr) << "a failed build leaves nothing behind";
    }
}

// A fault inside a placed template is the template file's, not the file that placed it.
TEST_F(SceneTest, ErrorsInsideAPlacedTemplateNameTheTemplateFile)
{
    const std::string dir = ::testing::TempDir() + "/vh_template_errors";
    // Creates the parent folder too, and is no error when the folders are left from an earlier
    // run.
    std::filesystem::create_directories(dir + "/templates");
    std::ofstream(dir + "/templates/Cell.json")
        << R"({"name": "Cell", "components": [{"type": "Marker", "m_Cuont": 1, "m_Target": "Ghost"}]})";
    const std::string previous = Content::Directory();
    Content::SetDirectory(dir);
    // A template named Cell is also used by another test with other content; a cached one would be
    // built instead of the file just written.
    ContentLoader::ClearCache();
    // Four faults in one build: two in the template file, an unknown template and a misspelt
    // field. All are expected in the log, so loading has to go on after the first.
    EXPECT_EQ(world.Build(R"({"name": "Grid", "children": [{"template": "Cell", "name": "A"},
                                                            {"template": "Nothing"}], "tga": "x"})"),
              nullptr);
    Content::SetDirectory(previous);
    ContentLoader::ClearCache();
    // The path ends in the template's own name, Cell, although the placing entry calls it A.
    for (const char* line : {
             "templates/Cell.json: object '/Grid/Cell', component 'Marker', field 'm_Cuont': no such field",
             "templates/Cell.json: object '/Grid/Cell', component 'Marker', field 'm_Target': no object "
             "'Ghost'",
             "test: object '/Grid/Nothing', field 'template': no template 'Nothing'",
             "test: object '/Grid', field 'tga': no such field",
         })
        EXPECT_TRUE(world.Log().Contains(LogLevel::Error, line)) << line;
}

TEST_F(SceneTest, ReferencesInsideAPlacedTemplateNameItsOwnObjects)
{
    const std::string dir = ::testing::TempDir() + "/vh_scope_content";
    std::filesystem::create_directories(dir + "/templates");
    // The temporary stream closes at the end of the statement, so the file is complete before
    // Build reads it.
    std::ofstream(dir + "/templates/Cell.json")
        << R"({"name": "Cell", "components": [{"type": "Marker", "m_Target": "Icon"}], "children": [{"name": "Icon"}]})";
    const std::string previous = Content::Directory();
    Content::SetDirectory(dir);
    ContentLoader::ClearCache();
    // Both cells contain an object called Icon, so a search through the whole grid could give B
    // the icon of A.
    GameObject* grid = world.Build(R"({"name": "Grid", "children": [{"template": "Cell", "name": "A"},
                                                                    {"template": "Cell", "name": "B"}]})");
    // Restored before the assertion, which would leave the test on failure and let later tests
    // read from the temporary folder.
    Content::SetDirectory(previous);
    ContentLoader::ClearCache();
    ASSERT_NE(grid, nullptr);
    for (const char* cell : {"A", "B"})
    {
        GameObject& go = grid->GetTransform().Find(cell)->GetGameObject();
        // Compares addresses, since the names of the two icons are equal.
        EXPECT_EQ(go.GetComponent<Marker>()->m_Target.Get(), &go.GetTransform().Find("Icon")->GetGameObject()) << cell;
    }
}

TEST_F(SceneTest, CopiesAreNamedWithCloneEvenCopiesOfCopies)
{
    GameObject* original = world.Create("Box");
    auto* m = original->AddComponent<Marker>();
    // Differs from the default of 3, so the copy must take over the current value and not just
    // create a new Marker.
    m->m_Count = 9;
    world.Create("Lid", original);
    GameObject* copy = ContentLoader::Instantiate(*original, Vector3(1, 0, 0), Math::Identity());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "Box(Clone)");
    EXPECT_EQ(copy->GetComponent<Marker>()->m_Count, 9);
    EXPECT_NE(copy->GetTransform().Find("Lid"), nullptr);
    // The suffix is added to whatever name the source has, so a copy of a copy carries it twice.
    GameObject* copyOfCopy = ContentLoader::Instantiate(*copy, Vector3(0.f), Math::Identity());
    EXPECT_EQ(copyOfCopy->Name(), "Box(Clone)(Clone)");
}

TEST_F(SceneTest, TransformHierarchyComposesPoses)
{
    GameObject* parent = world.Create("P");
    GameObject* child = world.Create("C", parent);
    parent->GetTransform().SetPosition({10, 0, 0});
    parent->GetTransform().SetRotation(Math::Euler(0, 90, 0));
    // The parent's turn takes the local (0, 0, 1) to (1, 0, 0), and its position adds 10 on X,
    // which gives 11.
    child->GetTransform().SetLocalPosition({0, 0, 1});
    const Vector3 p = child->GetTransform().Position();
    EXPECT_NEAR(p.x, 11.f, 1e-5f) << "+Z forward turned 90 degrees about Y points along +X";
    EXPECT_NEAR(p.z, 0.f, 1e-5f);
    // Without a parent the local pose is the world pose, so it has to be recalculated for the
    // object to stay in place.
    child->GetTransform().SetParent(nullptr);
    EXPECT_NEAR(child->GetTransform().Position().x, 11.f, 1e-5f) << "world pose kept when re-parented";
}

TEST(MathTest, EulerAnglesRoundTripInZXYOrder)
{
    // The angles are given from 0 up to 360, the form in which they must come back: 350 has to
    // return as 350, not as -10. The X turns stay clear of 90 degrees, where different angles can
    // describe the same rotation.
    const Vector3 cases[] = {{10, 20, 30}, {0, 270, 0}, {350, 45, 10}, {30, 0, 300}};
    for (const Vector3& e : cases)
    {
        const Vector3 back = Math::EulerAngles(Math::Euler(e));
        EXPECT_NEAR(back.x, e.x, 1e-3f);
        EXPECT_NEAR(back.y, e.y, 1e-3f);
        EXPECT_NEAR(back.z, e.z, 1e-3f);
    }
    // Pitch applied after roll and before yaw: a positive X turn looks down.
    const Vector3 down = Math::Euler(90, 0, 0) * Math::Forward();
    // Forward is +Z, and a 90 degree turn about X takes it to -Y.
    EXPECT_NEAR(down.y, -1.f, 1e-5f);
    // Fixes the sign convention: from forward to right, seen about up, is +90 and not -90.
    EXPECT_NEAR(Math::SignedAngle(Math::Forward(), Math::Right(), Math::Up()), 90.f, 1e-4f);
    const Quaternion look = Math::LookRotation({1, 0, 0});
    // Looking along +X is the same turn as a yaw of 90 degrees, so LookRotation and Euler must
    // agree on direction.
    EXPECT_NEAR(Math::EulerAngles(look).y, 90.f, 1e-3f);
}

} // namespace
