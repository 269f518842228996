/*
 * Flies airdrops in a stepped test world and checks when a plane is sent, where it drops, how a
 * crate lands and what a save keeps. The manager's timer counts up to 1200 seconds; then a plane
 * leaves for the chosen drop point and lets go of up to two crates, a second apart. SaveGame()
 * writes this state to the SaveStore, and Start() reads it back if "Saved" is set. To avoid long
 * waits, tests change the state directly through VerifiedPath, the store's keys or Destroy().
 */
#include "engine/audio/AudioRegistration.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "persistence/SaveStore.h"
#include "platform/minimap/MinimapComponents.h"
#include "world/PlaneManager.h"
#include "world/Vantor_AirDrop.h"
#include "world/Vantor_PlaneDropManager.h"
#include "world/WorldTestWorld.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace vh::test
{
namespace
{

// What the plane's and the crate's templates are made of.
void RegisterTemplateParts()
{
    // The templates name their component types, so these must be registered before one is
    // instantiated.
    engine::RegisterRenderComponents();
    engine::RegisterPhysicsComponents();
    engine::RegisterAudioComponents();
    platform::RegisterMinimapComponents();
}

// A world whose scenes can make planes and crates from their templates.
class TemplateWorld : public WorldTestWorld
{
public:
    TemplateWorld() { RegisterTemplateParts(); }
};

// A player at the origin, a plane start far east and drop points at the given places; the manager starts when
// the world steps.
class AirdropWorld : public TemplateWorld
{
public:
    // The manager is built last, after the objects its paths name. Drop points become "Stop 0",
    // "Stop 1" and so on in the order given, which is also their order in PlaneStop and settles
    // ties.
    explicit AirdropWorld(const std::vector<engine::Vector3>& dropPoints = {{300.f, 200.f, 0.f}})
    {
        Create("Player Body");
        Build(R"({"name": "Plane Start", "position": [2000, 200, 0]})");
        std::string stops;
        for (std::size_t i = 0; i < dropPoints.size(); ++i)
        {
            const engine::Vector3& p = dropPoints[i];
            Build(R"({"name": "Stop )" + std::to_string(i) + R"(", "position": [)" + std::to_string(p.x) + "," +
                  std::to_string(p.y) + "," + std::to_string(p.z) + "]}");
            stops += (i ? ", " : "") + std::string("\"/Stop ") + std::to_string(i) + "\"";
        }
        managerObject = Build(R"({"name": "Airdrop Manager", "components": [{"type": "Vantor_PlaneDropManager",
            "Player": "/Player Body", "Vantor_PlaneSpawn": "Airdrop Plane", "PlaneStart": "/Plane Start",
            "PlaneStop": [)" + stops +
                              "]}]}");
    }

    Vantor_PlaneDropManager* Manager() { return managerObject->GetComponent<Vantor_PlaneDropManager>(); }
    // The list is made at the time of the call, so planes sent or destroyed later need a new one.
    std::vector<PlaneManager*> Planes() { return GetScene().FindObjectsOfType<PlaneManager>(); }
    std::vector<Vantor_AirDrop*> Crates() { return GetScene().FindObjectsOfType<Vantor_AirDrop>(); }

    engine::GameObject* managerObject = nullptr;
};

// A new game's timer starts at 600 of 1200 seconds, so the first plane takes ten minutes and the
// next one twenty.
TEST(Airdrop, ANewGameSendsItsFirstPlaneAtTenMinutesAndTheNextTwentyMinutesLater)
{
    AirdropWorld world;
    world.Step();
    ASSERT_TRUE(world.Manager());
    // The first step both starts the manager and counts one frame.
    EXPECT_DOUBLE_EQ(world.Manager()->AirdropTimer, 600.0 + TestWorld::kFrame);
    // 1/60 s frames summed in a float would reach 600 s some thirty frames early.
    world.Step(600 * 60 - 2);
    // With the first step this makes 35999 frames, one short of ten minutes. The two steps below
    // reach 36001, which leaves one frame for rounding in the sum.
    EXPECT_TRUE(world.Planes().empty()) << "a frame before the tenth minute";
    world.Step(2);
    EXPECT_EQ(world.Planes().size(), 1u);
    // Compared in whole frames with one to spare, since the plane may leave on either of the two
    // frames just stepped.
    const int frames = static_cast<int>(std::lround(world.Manager()->SecondsToNextPlane() * 60.0));
    EXPECT_NEAR(frames, 1200 * 60, 1);
}

TEST(Airdrop, TheStoredTimerGoesOnAndABadOneIsANewGames)
{
    struct Case
    {
        const char* what;
        bool saved;
        float stored; // NaN: no key
        double expected;
        bool logged;
    };
    // NaN equals nothing, itself included, so the loop tests for it with isnan.
    const float none = std::numeric_limits<float>::quiet_NaN();
    // The first case stores 100 without setting "Saved", and the stored timer is then ignored.
    const Case cases[] = {
        {"a new game", false, 100.f, 600.0, false},
        {"a saved game", true, 100.f, 100.0, false},
        {"a save from before planes flew", true, none, 600.0, false},
        {"a negative timer", true, -5.f, 600.0, true},
        // The store keeps no infinity: it reads as a save without a timer.
        {"an infinite timer", true, std::numeric_limits<float>::infinity(), 600.0, false},
    };
    for (const Case& c : cases)
    {
        AirdropWorld world;
        SaveStore& store = SaveStore::Get();
        if (c.saved)
            store.SetInt("Saved", 1);
        if (!std::isnan(c.stored))
            store.SetFloat(Vantor_PlaneDropManager::TimerKey, c.stored);
        // Called directly and not through Step(), so no frame time is added and the timer can be
        // compared as it was read.
        world.Manager()->Start();
        EXPECT_DOUBLE_EQ(world.Manager()->AirdropTimer, c.expected) << c.what;
        bool logged = false;
        for (const engine::LogLine& line : world.Log().Lines())
            logged = logged || line.text.find("is not a time") != std::string::npos;
        EXPECT_EQ(logged, c.logged) << c.what;
        // The store is reached through a static call, so keys left in it could reach the next
        // case.
        store.DeleteKey("Saved");
        store.DeleteKey(Vantor_PlaneDropManager::TimerKey);
    }
}

// 1500 is past the interval of 1200, so the first step sends a plane. The timer then restarts from
// 0 and not from the 300 left over: two seconds later it is saved as about 2. The tolerance of
// 0.05 is three frames.
TEST(Airdrop, TheTimerIsSavedAndATimerPastTheIntervalSendsAPlaneAtOnce)
{
    AirdropWorld world;
    SaveStore::Get().SetInt("Saved", 1);
    SaveStore::Get().SetFloat(Vantor_PlaneDropManager::TimerKey, 1500.f);
    world.Step();
    EXPECT_EQ(world.Planes().size(), 1u);
    world.Advance(2.f);
    world.Manager()->SaveGame();
    EXPECT_NEAR(SaveStore::Get().GetFloat(Vantor_PlaneDropManager::TimerKey), 2.f, 0.05f);
}

TEST(Airdrop, TheNearestDropPointWithinReachIsChosenAndWithoutOneThePlaneWaitsForThePlayer)
{
    // Stop 0 lies beyond the reach of 1000, while Stop 1 and Stop 2 are equally far from the
    // player at the origin.
    AirdropWorld world({{1500.f, 200.f, 0.f}, {400.f, 200.f, 0.f}, {-400.f, 200.f, 0.f}});
    world.Step();
    engine::Transform* chosen = world.Manager()->GetClosestObject();
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->GetGameObject().Name(), "Stop 1") << "a tie keeps the earlier entry";

    AirdropWorld far({{3000.f, 200.f, 0.f}});
    far.Step();
    // Asks for a plane on the next step without waiting for the timer. No drop point is in reach,
    // so the request stays open.
    far.Manager()->VerifiedPath = true;
    far.Step();
    EXPECT_TRUE(far.Planes().empty());
    EXPECT_TRUE(far.Manager()->PlaneWaiting());
    far.Step(3);
    EXPECT_EQ(far.Log().Count("Airdrop: no drop point within 1000 of the player; the plane waits"), 1) << "logged once";
    // From x = 2500 the point is 500 away along x and 200 up, about 539 in a straight line and so
    // within 1000.
    far.GetScene().FindByPath("/Player Body")->GetTransform().SetPosition({2500.f, 0.f, 0.f});
    far.Step();
    EXPECT_EQ(far.Planes().size(), 1u) << "it goes once the player comes within reach";
}

// The drop happens once the plane has come level with the point or passed it along its own heading.
TEST(Airdrop, ThePlaneDropsWhenItReachesTheDropPointWhicheverWayItFlies)
{
    struct Case
    {
        const char* heading;
        engine::Vector3 start, dropPoint;
    };
    // Flights along both axes in both directions, so a comparison of one coordinate or for one
    // sign would fail a case.
    const Case cases[] = {
        {"west", {200.f, 200.f, 0.f}, {0.f, 50.f, 0.f}},
        {"east", {-200.f, 200.f, 0.f}, {0.f, 50.f, 0.f}},
        {"due north", {0.f, 200.f, -200.f}, {0.f, 50.f, 0.f}},
        {"due south", {0.f, 200.f, 200.f}, {0.f, 50.f, 0.f}},
    };
    for (const Case& c : cases)
    {
        TemplateWorld world;
        engine::GameObject* plane = engine::ContentLoader::Instantiate(world.GetScene(), "Airdrop Plane", c.start,
                                                                       engine::Quaternion(1.f, 0.f, 0.f, 0.f));
        ASSERT_TRUE(plane) << c.heading;
        // Aims at the drop point's x and z but at the plane's own height, which keeps the flight
        // level although the point lies 150 lower.
        plane->GetTransform().LookAt({c.dropPoint.x, c.start.y, c.dropPoint.z});
        auto* manager = plane->GetComponent<PlaneManager>();
        manager->AirdropPos = c.dropPoint;
        // The plane covers 100 a second: 190 after 1.9 seconds and 210 after 2.1, on either side
        // of the 200 to the point.
        world.Advance(1.9f);
        EXPECT_FALSE(manager->AirdropSpawned) << c.heading << ": 190 of 200 flown";
        world.Advance(0.2f);
        EXPECT_TRUE(manager->AirdropSpawned) << c.heading;
        EXPECT_NEAR(plane->GetTransform().Position().y, c.start.y, 1e-3f) << c.heading << ": level flight";
        EXPECT_EQ(manager->CratesDropped(), 1) << c.heading;
        world.Advance(1.f);
        EXPECT_EQ(manager->CratesDropped(), 2) << c.heading << ": the second a second later";
        // A Ref turns false once its object is destroyed, where the plain pointer would dangle.
        engine::Ref<engine::GameObject> alive(plane);
        // The crates leave at about 2 and 3 seconds. This runs to 13.2, just past ten seconds
        // after the second.
        world.Advance(10.1f);
        EXPECT_FALSE(alive) << c.heading << ": gone ten seconds after the second crate";
    }
}

TEST(Airdrop, ACrateLandsOnTheGroundButNotOnThePlayer)
{
    // The two floors differ in name alone, so the name is what tells the ground from the player.
    for (const char* below : {"Ground", "FPSController"})
    {
        TemplateWorld world;
        engine::GameObject* floor = world.Create(below);
        // The box is 1 high, so a centre at -0.5 puts its top at 0, 6 below the crate's start.
        floor->GetTransform().SetPosition({0.f, -0.5f, 0.f});
        floor->AddComponent<engine::BoxCollider>()->SetSize({20.f, 1.f, 20.f});
        engine::GameObject* crate = engine::ContentLoader::Instantiate(
            world.GetScene(), "Supply Crate", {0.f, 6.f, 0.f}, engine::Quaternion(1.f, 0.f, 0.f, 0.f));
        ASSERT_TRUE(crate);
        auto* drop = crate->GetComponent<Vantor_AirDrop>();
        world.Advance(0.5f);
        EXPECT_FALSE(drop->Landed) << below << ": the canopy holds it a while, and its own box is not the ground";
        world.Advance(6.f);
        const bool onGround = std::string(below) == "Ground";
        EXPECT_EQ(drop->Landed, onGround) << below;
        // The canopy goes when the crate lands, so over the player it must still be there.
        EXPECT_EQ(crate->GetTransform().Find("Canopy") == nullptr, onGround) << below;
    }
}

// A save between the two crates keeps the crate that fell and sends the plane again with the one it still
// carried, never a third; a restored opened crate keeps its removal time.
TEST(Airdrop, ASaveBetweenTheCratesRestoresTheFallenOneAndSendsOnlyTheOtherAgain)
{
    AirdropWorld world({{100.f, 200.f, 0.f}});
    world.Step();
    world.Manager()->VerifiedPath = true;
    world.Step();
    ASSERT_EQ(world.Planes().size(), 1u);
    PlaneManager* plane = world.Planes()[0];
    // Stops on the frame of the first crate, so the save falls within the second before the next.
    while (plane->CratesDropped() == 0)
        world.Step();
    ASSERT_EQ(world.Crates().size(), 1u);
    SaveStore::Get().SetInt("Saved", 1);
    world.Manager()->SaveGame();
    // One crate is still aboard and one has fallen, so both keys hold 1.
    EXPECT_EQ(SaveStore::Get().GetInt(Vantor_PlaneDropManager::PendingKey), 1);
    EXPECT_EQ(SaveStore::Get().GetInt(Vantor_PlaneDropManager::CountKey), 1);

    // Imitates a load within the same world: crates and plane are destroyed, a step lets that take
    // effect, and Start() rebuilds them from the store.
    for (Vantor_AirDrop* crate : world.Crates())
        world.GetEngine().Destroy(&crate->GetGameObject());
    world.GetEngine().Destroy(&plane->GetGameObject());
    world.Step();
    world.Manager()->Start();
    world.Step();
    ASSERT_EQ(world.Crates().size(), 1u) << "the fallen crate back where it was";
    ASSERT_EQ(world.Planes().size(), 1u);
    // One crate to drop plus the restored one makes two. A plane sent with its full load would
    // make three.
    EXPECT_EQ(world.Planes()[0]->CratesToDrop, 1);
    world.Advance(30.f);
    EXPECT_EQ(world.Crates().size(), 2u) << "one more, not two";

    world.Manager()->SaveGame();
    world.Advance(15.f);
    world.Manager()->SaveGame();
    EXPECT_EQ(SaveStore::Get().GetInt(Vantor_PlaneDropManager::PendingKey), 0) << "the plane has gone";
}

} // namespace
} // namespace vh::test
