/*
 * Checks the order in which components receive their lifecycle calls, and when objects are really
 * destroyed. Recorder components append label and call name to one shared list, which the tests
 * compare with the expected sequence after stepping the world. Requests such as Destroy and
 * LoadScene are only queued; the Step that follows carries them out, so tests look at the state
 * both before and after it.
 */
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Config.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace vh::engine;
using vh::test::TestWorld;

namespace
{

// Shared by all recorders so that the order between different components shows too. SetUp empties
// it, or calls from an earlier test would be compared as well.
std::vector<std::string> g_Calls;

class Recorder : public Component
{
public:
    // Prefix of each entry. Scene JSON can replace it, which tells two recorders apart in one
    // list.
    std::string m_Label = "r";

    void Configure(const Config& config) override { config.Read("m_Label", m_Label); }
    void Awake() override { g_Calls.push_back(m_Label + ".Awake"); }
    void OnEnable() override { g_Calls.push_back(m_Label + ".OnEnable"); }
    void Start() override { g_Calls.push_back(m_Label + ".Start"); }
    void Update() override { g_Calls.push_back(m_Label + ".Update"); }
    void OnDisable() override { g_Calls.push_back(m_Label + ".OnDisable"); }
    void OnDestroy() override { g_Calls.push_back(m_Label + ".OnDestroy"); }
};

// Overrides nothing, so it stands for a component that the engine has no reason to update.
class Quiet : public Component
{
};

class LifecycleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_Calls.clear();
        // Scene JSON names component types by string, so the type must be registered before
        // BuildScene can create it.
        ComponentRegistry::Instance().Register<Recorder>("Recorder");
    }
    TestWorld world;
};

TEST_F(LifecycleTest, AwakeEnableNowThenStartBeforeTheFirstUpdate)
{
    GameObject* go = world.Create("A");
    go->AddComponent<Recorder>();
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    world.Step();
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update"}));
    world.Step();
    EXPECT_EQ(g_Calls.back(), "r.Update");
    EXPECT_EQ(std::count(g_Calls.begin(), g_Calls.end(), "r.Start"), 1);
}

TEST_F(LifecycleTest, InactiveObjectIsAwokenWhenFirstActivated)
{
    GameObject* go = world.Create("A");
    go->SetActive(false);
    go->AddComponent<Recorder>();
    // Awake is held back as well as Start and Update: three frames on an inactive object leave the
    // list empty.
    world.Step(3);
    EXPECT_TRUE(g_Calls.empty());
    go->SetActive(true);
    world.Step();
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update"}));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesChildrenAndReactivatingDoesNotAwakeTwice)
{
    GameObject* parent = world.Create("P");
    GameObject* child = world.Create("C", parent);
    child->AddComponent<Recorder>();
    world.Step();
    // Drops the calls of the first frame, so that a second Awake or Start would stand out in the
    // list below.
    g_Calls.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    // The child's own flag is untouched; only the parent's state makes it inactive. That is why it
    // comes back when the parent does.
    EXPECT_TRUE(child->ActiveSelf());
    world.Step();
    parent->SetActive(true);
    world.Step();
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"r.OnDisable", "r.OnEnable", "r.Update"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrameAndHandlesTurnFalse)
{
    GameObject* go = world.Create("A");
    GameObject* child = world.Create("B", go);
    auto* recorder = go->AddComponent<Recorder>();
    // The handles are tested after the objects are gone, which the raw pointers would not allow.
    Ref<GameObject> handle(go);
    Ref<GameObject> childHandle(child);
    Ref<Recorder> componentHandle(recorder);
    world.Step();
    world.GetEngine().Destroy(go);
    EXPECT_TRUE(handle) << "still there until the frame ends";
    EXPECT_EQ(world.GetScene().Find("A"), go);
    // Ends the frame and carries out the destruction, which takes the child and the components
    // along with the object.
    world.Step();
    EXPECT_FALSE(handle);
    EXPECT_FALSE(childHandle);
    EXPECT_FALSE(componentHandle);
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_EQ(world.GetScene().Find("A"), nullptr);
    EXPECT_EQ(g_Calls.back(), "r.OnDestroy");
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime)
{
    GameObject* go = world.Create("A");
    Ref<GameObject> handle(go);
    world.GetEngine().Destroy(go, 1.f);
    // The delay is 1 s of game time: the object is there at 0.9 s and gone by 1.1 s.
    world.Advance(0.9f);
    EXPECT_TRUE(handle);
    world.Advance(0.2f);
    EXPECT_FALSE(handle);
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesTheObject)
{
    GameObject* go = world.Create("A");
    auto* recorder = go->AddComponent<Recorder>();
    go->AddComponent<Quiet>();
    world.GetEngine().Destroy(recorder);
    world.Step();
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_NE(go->GetComponent<Quiet>(), nullptr);
    EXPECT_EQ(go->Components().size(), 1u);
}

TEST_F(LifecycleTest, ComponentWithoutUpdateIsNotInTheUpdateList)
{
    GameObject* go = world.Create("A");
    go->AddComponent<Quiet>();
    EXPECT_EQ(world.GetEngine().UpdateListSize(), 0u);
    go->AddComponent<Recorder>();
    // The list grows as soon as the component is added, with no Step in between, and holds the
    // Recorder but not the Quiet one.
    EXPECT_EQ(world.GetEngine().UpdateListSize(), 1u);
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdateButKeepsItsStart)
{
    GameObject* go = world.Create("A");
    auto* r = go->AddComponent<Recorder>();
    // Disabled before its first frame, so Start is still owed. It runs once the component is
    // enabled again, ahead of the first Update.
    r->SetEnabled(false);
    world.Step(2);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.OnDisable"}));
    r->SetEnabled(true);
    world.Step();
    EXPECT_EQ(g_Calls.back(), "r.Update");
    EXPECT_EQ(std::count(g_Calls.begin(), g_Calls.end(), "r.Start"), 1);
}

TEST_F(LifecycleTest, LoadedSceneRunsEveryStartBeforeAnyUpdate)
{
    ASSERT_TRUE(world.BuildScene(R"({"objects": [
        {"name": "A", "components": [{"type": "Recorder", "m_Label": "a"}]},
        {"name": "B", "components": [{"type": "Recorder", "m_Label": "b"}]}]})"));
    world.Step();
    // Awake and OnEnable run in pairs, object by object, but Start and Update are separate passes.
    // A component may thus rely in its Update on the Start of others in the same scene.
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start", "b.Start",
                                                 "a.Update", "b.Update"}));
}

TEST_F(LifecycleTest, ApplicationPauseAndQuitReachActiveComponents)
{
    struct Listener : Component
    {
        std::vector<std::string> seen;
        void OnApplicationPause(bool paused) override { seen.push_back(paused ? "pause" : "resume"); }
        void OnApplicationQuit() override { seen.push_back("quit"); }
    };
    auto* l = world.Create("A")->AddComponent<Listener>();
    world.GetEngine().NotifyApplicationPause(true);
    world.GetEngine().NotifyApplicationPause(false);
    world.GetEngine().NotifyApplicationQuit();
    EXPECT_EQ(l->seen, (std::vector<std::string>{"pause", "resume", "quit"}));
}

TEST_F(LifecycleTest, SceneLoadDestroysOldObjectsButKeepsPersistentOnes)
{
    // The builder fills the new scene and returns true for success. It runs when the load is
    // carried out, not when it is registered.
    world.GetEngine().Scenes().RegisterScene("Next", [](Scene& s) {
        s.CreateObject("Fresh");
        return true;
    });
    GameObject* old = world.Create("Old");
    GameObject* kept = world.Create("Kept");
    Ref<GameObject> oldRef(old), keptRef(kept);
    world.GetEngine().Scenes().DontDestroyOnLoad(*kept);
    world.GetEngine().Scenes().LoadScene("Next");
    EXPECT_TRUE(oldRef) << "loading waits for the end of the frame";
    world.Step();
    EXPECT_FALSE(oldRef);
    EXPECT_TRUE(keptRef);
    EXPECT_EQ(world.GetScene().Name(), "Next");
    EXPECT_NE(world.GetScene().Find("Fresh"), nullptr);
    // Compares pointers: the kept object itself moves to the new scene, not a copy of it.
    EXPECT_EQ(world.GetScene().Find("Kept"), kept);
}

} // namespace
