/*
 * Checks the mini-map from marker to draw list in a small world with a camera, a terrain and one
 * widget. Markers register with the system, the widget places them around the player, and its draw
 * commands put the ground picture, the marks and the north label into the frame. Marker placement
 * and draw commands are worked out when asked for, so many checks need no frame in between.
 * Destroying objects and drawing the picture do need a Step.
 */
#include "platform/minimap/Minimap.h"

#include "engine/core/ContentLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Screen.h"
#include "engine/render/Terrain.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiDrawList.h"
#include "platform/minimap/MinimapComponents.h"
#include "platform/minimap/MinimapMarker.h"
#include "platform/minimap/MinimapSystem.h"
#include "support/TestWorld.h"

#include <functional>
#include <gtest/gtest.h>

namespace vh::test
{
namespace
{

using namespace engine;
using platform::Minimap;
using platform::MinimapMarker;
using platform::MinimapSystem;

// A headless world with the mini-map's system, a 200-unit round widget on a canvas of scale 1 showing 400 m,
// a player camera at the origin looking north, and a flat 320 m terrain centred on the origin.
class MinimapWorld : public TestWorld
{
public:
    MinimapWorld()
    {
        RegisterUiComponents();
        RegisterRenderComponents();
        platform::RegisterMinimapComponents();
        Canvas::SetScreenSize({1280.f, 720.f});
        system = GetEngine().AddSystem(std::make_unique<MinimapSystem>());
        GameObject* canvasObject = Create("Canvas");
        // Without scaling, one canvas unit is one pixel, so the 200-unit window showing 400 m has
        // 2 m to the unit and a radius of 200 m.
        canvasObject->AddComponent<Canvas>()->m_ScaleWithScreenSize = false;
        GameObject* widgetObject = Create("Minimap", canvasObject);
        auto* rt = widgetObject->AddComponent<RectTransform>();
        rt->SetAnchors({0.f, 0.f}, {0.f, 0.f});
        rt->SetPivot({0.f, 0.f});
        rt->SetSizeDelta({200.f, 200.f});
        // With anchors and pivot in the same corner, the window spans 1000 to 1200 across and 20
        // to 220 along the other axis, well inside the screen.
        rt->SetAnchoredPosition({1000.f, 20.f});
        widget = widgetObject->AddComponent<Minimap>();
        widget->m_ViewMetres = 400.f;
        player = Create("Player");
        // As long as the widget's m_Player is unset, its centre and heading come from this camera.
        player->SetTag("MainCamera");
        player->AddComponent<Camera>();
        GameObject* ground = Create("Ground");
        // A terrain's position is its corner, so half of 320 m is taken off on both axes to put
        // its middle at the origin.
        ground->GetTransform().SetPosition({-160.f, 0.f, -160.f});
        terrain = ground->AddComponent<Terrain>();
        terrain->Maps().SetSize({320.f, 100.f, 320.f});
        terrain->Maps().SetHeightmapResolution(65);
        Step();
    }
    ~MinimapWorld() override { Canvas::SetScreenSize({1280.f, 720.f}); }

    // The marker belongs to its object, so the returned pointer dangles once the object is
    // destroyed; tests that look at it afterwards hold a Ref.
    MinimapMarker* Marker(const std::string& name, const Vector3& at, GameObject* parent = nullptr)
    {
        GameObject* go = Create(name, parent);
        go->GetTransform().SetPosition(at);
        return go->AddComponent<MinimapMarker>();
    }
    // Asks the widget directly, so a change to a marker shows here without a Step.
    std::vector<MinimapMarker*> Visible() const
    {
        std::vector<MinimapMarker*> out;
        for (const Minimap::PlacedMarker& m : widget->VisibleMarkers())
            out.push_back(m.marker);
        return out;
    }
    // What the widget adds to the frame's draw list.
    std::vector<UiDrawCommand> WidgetCommands()
    {
        std::vector<UiDrawCommand> out;
        // The list is a temporary that lives until the loop ends, so its commands can be moved out
        // instead of copied.
        for (UiDrawCommand& c : UiDrawList::Build(GetScene()))
            if (c.source == &widget->GetGameObject())
                out.push_back(std::move(c));
        return out;
    }
    // The widget's second command carries the mesh of the marks, so the count falls when a mark
    // goes. It is 0 when there is no such command or it has no mesh.
    std::size_t OverlayVertices()
    {
        const std::vector<UiDrawCommand> commands = WidgetCommands();
        return commands.size() >= 2 && commands[1].mesh ? commands[1].mesh->vertices.size() : 0;
    }

    // These pointers are borrowed: the engine owns the system, and the objects own their
    // components.
    MinimapSystem* system = nullptr;
    Minimap* widget = nullptr;
    GameObject* player = nullptr;
    Terrain* terrain = nullptr;
};

// Whatever takes a marker's object out of the world takes the marker off the map, and nothing of it is left
// in the system or in what the widget draws.
TEST(MinimapMarkerTest, AMarkerLeavesTheMapWithItsObject)
{
    struct Case
    {
        const char* what;
        std::function<void(MinimapWorld&, GameObject& holder, MinimapMarker&)> act;
        // Gone before the frame ends (else at its end, with the object).
        bool atOnce;
        // A marker that is hidden or scaled to 0 is still counted by the system; it just isn't
        // placed on the map.
        bool stillRegistered;
    };
    const Case cases[] = {
        {"deactivated", [](auto&, auto&, auto& m) { m.GetGameObject().SetActive(false); }, true, false},
        {"parent deactivated", [](auto&, auto& h, auto&) { h.SetActive(false); }, true, false},
        {"marker disabled", [](auto&, auto&, auto& m) { m.SetEnabled(false); }, true, false},
        {"removed", [](auto&, auto&, auto& m) { m.Remove(); }, true, false},
        {"hidden", [](auto&, auto&, auto& m) { m.Hide(); }, true, true},
        {"scaled to 0", [](auto&, auto&, auto& m) { m.SetScale(0.f); }, true, true},
        {"destroyed", [](auto& w, auto&, auto& m) { w.GetEngine().Destroy(&m.GetGameObject()); }, false, false},
        {"parent destroyed", [](auto& w, auto& h, auto&) { w.GetEngine().Destroy(&h); }, false, false},
    };
    for (const Case& c : cases)
    {
        MinimapWorld world;
        GameObject* holder = world.Create("Camp");
        MinimapMarker* marker = world.Marker("Campfire", {20.f, 0.f, 30.f}, holder);
        // This marker is left alone in every case, to show that the change takes away the other
        // one and nothing more.
        world.Marker("Lake", {-50.f, 0.f, 10.f});
        world.Step();
        ASSERT_EQ(world.Visible().size(), 2u) << c.what;
        const std::size_t withBoth = world.OverlayVertices();
        const Ref<MinimapMarker> ref(marker);

        c.act(world, *holder, *marker);
        if (c.atOnce)
        {
            EXPECT_EQ(world.Visible().size(), 1u) << c.what;
        }
        world.Step();
        const std::vector<MinimapMarker*> left = world.Visible();
        ASSERT_EQ(left.size(), 1u) << c.what;
        EXPECT_EQ(left[0]->GetGameObject().Name(), "Lake") << c.what;
        EXPECT_LT(world.OverlayVertices(), withBoth) << c.what;
        EXPECT_EQ(world.system->MarkerCount(), c.stillRegistered ? 2u : 1u) << c.what;
        // A marker that was deactivated or disabled still exists, so the Ref is live and must
        // report that it is off the map. After a destruction the Ref is empty and there is nothing
        // to ask.
        if (!c.stillRegistered && ref)
        {
            EXPECT_FALSE(ref->OnMap()) << c.what;
        }
    }
}

// Hiding, scaling and deactivating are undone by their opposites; removing is for good.
TEST(MinimapMarkerTest, ShownAgainUnlessRemoved)
{
    MinimapWorld world;
    MinimapMarker* camp = world.Marker("Camp", {0.f, 0.f, 50.f});
    camp->Hide();
    camp->Show();
    camp->SetScale(0.f);
    camp->SetScale(1.f);
    camp->GetGameObject().SetActive(false);
    camp->GetGameObject().SetActive(true);
    EXPECT_EQ(world.Visible().size(), 1u);

    const Ref<MinimapMarker> ref(camp);
    camp->Remove();
    // No frame has passed since Remove, so the object is still there to be called; even so,
    // neither Show nor reactivation may bring the marker back.
    camp->Show();
    camp->GetGameObject().SetActive(false);
    camp->GetGameObject().SetActive(true);
    EXPECT_TRUE(world.Visible().empty());
    world.Step();
    EXPECT_FALSE(ref) << "a removed marker is destroyed";
    EXPECT_TRUE(world.Visible().empty());
}

// A copied object (a template copied at run time) carries a marker of its own: each leaves the map alone.
TEST(MinimapMarkerTest, ACopyIsAMarkerOfItsOwn)
{
    MinimapWorld world;
    MinimapMarker* crate = world.Marker("Crate", {0.f, 0.f, 50.f});
    GameObject* copy = ContentLoader::Instantiate(crate->GetGameObject(), {30.f, 0.f, 0.f}, Math::Identity());
    ASSERT_TRUE(copy && copy->GetComponent<MinimapMarker>());
    world.Step();
    EXPECT_EQ(world.Visible().size(), 2u);
    copy->GetComponent<MinimapMarker>()->Remove();
    world.Step();
    ASSERT_EQ(world.Visible().size(), 1u);
    EXPECT_EQ(world.Visible()[0], crate);
    // The copy's marker is already gone by now, so destroying its object must not take a second
    // marker off the map.
    world.GetEngine().Destroy(copy);
    world.Step();
    EXPECT_EQ(world.Visible().size(), 1u);
}

// Offsets are in radii of the window (200 m here), x to the right and y down.
TEST(MinimapTest, PlacesMarkersNorthUpOrTurnedAndPinsThoseOutsideToTheRim)
{
    struct Case
    {
        const char* what;
        Minimap::Shape shape;
        bool turn;
        float playerYaw;
        Vector3 marker;
        bool keepOnRim;
        bool visible;
        Vector2 offset;
        bool pinned;
    };
    const Minimap::Shape round = Minimap::Shape::Round, square = Minimap::Shape::Square;
    const float d = 0.7071f;
    // Distances are divided by the 200 m radius. At (150, 150) the marker is 212 m away, outside
    // the circle and so pinned at 45 degrees, (0.7071, -0.7071), while the square holds it at
    // 0.75. For the square, (1000, 500) gives (5, 2.5), which is scaled down along its own
    // direction to (1, 0.5); clamping the axes separately would give (1, 1) and a wrong bearing.
    // North is negative because y runs down.
    const Case cases[] = {
        {"north is up", round, false, 0.f, {0.f, 0.f, 100.f}, true, true, {0.f, -0.5f}, false},
        {"east is right", round, false, 0.f, {100.f, 0.f, 0.f}, true, true, {0.5f, 0.f}, false},
        {"north up facing east", round, false, 90.f, {0.f, 0.f, 100.f}, true, true, {0.f, -0.5f}, false},
        {"far north-east is pinned", round, false, 0.f, {1e3f, 0.f, 1e3f}, true, true, {d, -d}, true},
        {"a corner outside the circle", round, false, 0.f, {150.f, 0.f, 150.f}, true, true, {d, -d}, true},
        {"the square holds it", square, false, 0.f, {150.f, 0.f, 150.f}, true, true, {0.75f, -0.75f}, false},
        {"the square pins to an edge", square, false, 0.f, {1e3f, 0.f, 5e2f}, true, true, {1.f, -0.5f}, true},
        {"not kept on the rim", round, false, 0.f, {1e3f, 0.f, 0.f}, false, false, {}, false},
        {"turned east: east is up", round, true, 90.f, {100.f, 0.f, 0.f}, true, true, {0.f, -0.5f}, false},
        {"turned east: north is left", round, true, 90.f, {0.f, 0.f, 100.f}, true, true, {-0.5f, 0.f}, false},
    };
    for (const Case& c : cases)
    {
        MinimapWorld world;
        world.widget->m_Shape = c.shape;
        world.widget->SetTurnWithPlayer(c.turn);
        world.player->GetTransform().SetRotation(Math::Euler(0.f, c.playerYaw, 0.f));
        MinimapMarker* m = world.Marker("Mark", c.marker);
        m->m_KeepOnRim = c.keepOnRim;
        const std::vector<Minimap::PlacedMarker> shown = world.widget->VisibleMarkers();
        ASSERT_EQ(shown.size(), c.visible ? 1u : 0u) << c.what;
        // A marker that isn't kept on the rim is left out of the list altogether, so there is no
        // placement to compare.
        if (!c.visible)
            continue;
        EXPECT_NEAR(shown[0].placement.offset.x, c.offset.x, 1e-3f) << c.what;
        EXPECT_NEAR(shown[0].placement.offset.y, c.offset.y, 1e-3f) << c.what;
        EXPECT_EQ(shown[0].placement.pinned, c.pinned) << c.what;
    }
}

TEST(MinimapTest, TheArrowFollowsTheCameraUntilAPlayerIsSet)
{
    MinimapWorld world;
    struct Case
    {
        Vector3 euler;
        float heading;
    };
    // The heading is the yaw alone, from 0 up to 360, whatever the pitch. At a pitch of 90 the
    // camera looks straight down and its forward direction has no horizontal part, yet the heading
    // must still be 45.
    for (const Case c : {Case{{0.f, 0.f, 0.f}, 0.f}, Case{{10.f, 90.f, 0.f}, 90.f}, Case{{-20.f, 200.f, 0.f}, 200.f},
                         Case{{0.f, 359.f, 0.f}, 359.f}, Case{{90.f, 45.f, 0.f}, 45.f}})
    {
        world.player->GetTransform().SetRotation(Math::Euler(c.euler));
        EXPECT_NEAR(world.widget->Heading(), c.heading, 1e-2f) << c.euler.x << " " << c.euler.y;
    }
    world.player->GetTransform().SetPosition({5.f, 2.f, -7.f});
    EXPECT_EQ(world.widget->Centre(), Vector3(5.f, 2.f, -7.f));

    GameObject* runner = world.Create("FPSController");
    runner->GetTransform().SetPositionAndRotation({40.f, 1.f, 60.f}, Math::Euler(0.f, 270.f, 0.f));
    // From here the camera no longer counts: it was left at a yaw of 45, and the heading must be
    // the runner's 270.
    world.widget->m_Player = &runner->GetTransform();
    EXPECT_EQ(world.widget->Centre(), Vector3(40.f, 1.f, 60.f));
    EXPECT_NEAR(world.widget->Heading(), 270.f, 1e-2f);
}

// Scale 0 is how the game hides the map: nothing is drawn and nothing built; scale 1 brings the map, its
// marks and the north label back.
TEST(MinimapTest, AtScale0ItDrawsNothing)
{
    MinimapWorld world;
    world.Marker("Camp", {0.f, 0.f, 50.f});
    EXPECT_TRUE(world.widget->Shown());
    // The three commands are there although no map was ever set, so the widget doesn't wait for a
    // picture.
    EXPECT_EQ(world.WidgetCommands().size(), 3u);
    world.widget->SetScale(0.f);
    EXPECT_FALSE(world.widget->Shown());
    EXPECT_TRUE(world.WidgetCommands().empty());
    world.widget->SetScale(1.f);
    EXPECT_TRUE(world.widget->Shown());
    EXPECT_EQ(world.WidgetCommands().size(), 3u);
}

// The picture is as many pixels across the 400 m window as the window is units wide (200 for the 320 m
// terrain: 160), twice that on a dense screen; it is drawn once, and again only for a change of the ground
// or of the pixels the screen needs.
TEST(MinimapTest, ThePictureIsDrawnOnceAndAgainOnlyWhenTheGroundChanges)
{
    MinimapWorld world;
    EXPECT_FALSE(world.system->Picture());
    world.system->SetMap(*world.terrain, platform::MinimapPalette{});
    world.Step(10);
    ASSERT_TRUE(world.system->Picture());
    EXPECT_EQ(world.system->Picture()->Width(), 160);
    EXPECT_EQ(world.system->PicturesDrawn(), 1);
    // Hiding and showing the map, or adding a hidden marker, leaves the ground as it was and must
    // not cost a new picture.
    world.widget->SetScale(0.f);
    world.Step(2);
    world.widget->SetScale(1.f);
    world.Marker("Camp", {0.f, 0.f, 50.f})->Hide();
    world.Step(2);
    EXPECT_EQ(world.system->PicturesDrawn(), 1);

    // One changed height sample is enough for a new picture, and the three frames after it must
    // draw just one.
    world.terrain->Maps().SetHeights(10, 10, 1, 1, {0.5f});
    world.Step(3);
    EXPECT_EQ(world.system->PicturesDrawn(), 2);

    // The screen keeps its 1280 by 720 units but has twice the pixels each way, so the width goes
    // from 160 to 320. Returning to the first size draws once more instead of reusing the old
    // picture, which makes four: the first, the ground change, the dense screen and the way back.
    Screen::SetSize(1280, 720, 2560, 1440);
    world.Step();
    EXPECT_EQ(world.system->Picture()->Width(), 320);
    Screen::SetSize(1280, 720, 1280, 720);
    world.Step();
    EXPECT_EQ(world.system->PicturesDrawn(), 4);
}

// The middle of the window samples the picture under the player; north on the ground is up in the picture.
TEST(MinimapTest, TheWindowIsCentredOnThePlayerInThePicture)
{
    MinimapWorld world;
    world.system->SetMap(*world.terrain, platform::MinimapPalette{});
    world.Step();
    // The first vertex of the picture's mesh is the middle of the window. If there is no mesh, the
    // result is -1, which fails the comparisons below instead of reading out of bounds. EXPECT is
    // used because ASSERT can't return from a lambda that yields a value.
    const auto uvAtCentre = [&] {
        const std::vector<UiDrawCommand> commands = world.WidgetCommands();
        EXPECT_TRUE(!commands.empty() && commands[0].mesh && commands[0].mesh->texture);
        return commands.empty() || !commands[0].mesh ? Vector2(-1.f) : commands[0].mesh->vertices[0].uv;
    };
    Vector2 uv = uvAtCentre();
    EXPECT_NEAR(uv.x, 0.5f, 1e-4f);
    EXPECT_NEAR(uv.y, 0.5f, 1e-4f);
    // Measured from the terrain's corner, x is (32 + 160) / 320 = 0.6. North is (40 + 160) / 320 =
    // 0.625, and since v runs down from the north edge it becomes 1 - 0.625 = 0.375.
    world.player->GetTransform().SetPosition({32.f, 0.f, 40.f});
    uv = uvAtCentre();
    EXPECT_NEAR(uv.x, 0.6f, 1e-4f);
    EXPECT_NEAR(uv.y, 0.375f, 1e-4f);
}

} // namespace
} // namespace vh::test
