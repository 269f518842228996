/*
 * Checks the authored game screen by building it with the player in a small scene and measuring
 * where its parts land. The fixture registers the component types, installs the item database and
 * switches to stores in memory before it builds the scene, since the scene refers to all of them.
 * The tests then change the screen size, the HUD scale, the scroll position or the touch layout,
 * and compare screen rectangles with the screen, the safe area and each other. The canvas size and
 * insets and the stores are shared by the whole process and have to be put back. A last test
 * outside the fixture creates the pickup of each throwable item from the item database.
 */
#include "core/CoreComponents.h"
#include "core/GameController.h"
#include "crafting/CraftingComponents.h"
#include "engine/core/Content.h"
#include "engine/core/ContentLoader.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderComponents.h"
#include "engine/touch/TouchComponents.h"
#include "engine/touch/TouchLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiTree.h"
#include "items/ItemDatabase.h"
#include "items/ItemDatabaseCache.h"
#include "items/ItemHolder.h"
#include "items/SavableItem.h"
#include "items/ammo/AmmoComponents.h"
#include "items/inventory/InventoryComponents.h"
#include "items/inventory/InventoryController.h"
#include "items/inventory/ItemPickup.h"
#include "items/ui/GUIController.h"
#include "items/ui/ItemContainer.h"
#include "items/ui/ItemsUiComponents.h"
#include "items/ui/Slot.h"
#include "persistence/GameStores.h"
#include "persistence/PersistenceComponents.h"
#include "persistence/SettingsStore.h"
#include "platform/minimap/MinimapComponents.h"
#include "player/PlayerComponents.h"
#include "support/TestWorld.h"
#include "ui/feed/UiFeedComponents.h"
#include "ui/menus/UiMenusComponents.h"
#include "ui/settings/ComfortSettings.h"
#include "ui/settings/HudScale.h"
#include "ui/settings/TouchControlsSettings.h"
#include "ui/settings/UiSettingsComponents.h"
#include "world/WorldComponents.h"

#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <set>

using namespace vh;
using namespace vh::test;

namespace
{

// The authored game screen and player, in a scene shaped like the game's: the player with its camera and an
// event system.
class GameScreenTest : public ::testing::Test
{
protected:
    GameScreenTest()
    {
        // The scene text names its components by type, so the types have to be registered before
        // anything is built from it.
        RegisterCoreComponents();
        engine::RegisterUiComponents();
        engine::RegisterPhysicsComponents();
        engine::RegisterRenderComponents();
        RegisterItemsUiComponents();
        RegisterInventoryComponents();
        RegisterAmmoComponents();
        RegisterPersistenceComponents();
        RegisterUiFeedComponents();
        RegisterPlayerComponents();
        platform::RegisterMinimapComponents();
        RegisterUiMenusComponents();
        RegisterCraftingComponents();
        RegisterWorldComponents();
        ItemDatabaseCache::Install();
        // Comes before the build so that whatever the components load or save when they start
        // stays in memory.
        GameStores::UseMemory();
        // The result is kept in a field because a fatal assertion cannot be used in a constructor;
        // each test of the fixture asserts it first.
        built = world.BuildScene(R"({"objects": [
            {"name": "FPSController", "template": "Player"},
            {"name": "GameController", "components": [{"type": "GameController"}]},
            {"name": "GUI", "template": "GameScreen"},
            {"name": "TouchControls"},
            {"name": "EventSystem", "components": [{"type": "EventSystem"}]}]})");
        // The new objects get two frames before a test looks at them.
        world.Step(2);
    }
    ~GameScreenTest() override
    {
        GameStores::Close();
        // The size is static to the canvas and would otherwise carry over into whichever test runs
        // next in the process.
        engine::Canvas::SetScreenSize({1280.f, 720.f});
    }

    // Goes through the controller's single instance, so it works only after the scene with the
    // game screen has been built.
    ItemContainer* Container(const std::string& name) { return GUIController::Instance()->GetContainer(name); }
    // The path must name an existing object with a RectTransform. The rectangle is read anew on
    // each call, so it follows the current screen size and scale.
    engine::UiRect Rect(const std::string& path)
    {
        return world.GetScene().FindByPath(path)->GetComponent<engine::RectTransform>()->ScreenRect();
    }

    // The real touch controls in place of the empty object the player's fields point at.
    bool BuildTouchControls()
    {
        // Registered here and not in the constructor because only the tests with real touch
        // controls need these types; it still has to happen before the template is built.
        engine::RegisterTouchComponents();
        RegisterUiSettingsComponents();
        if (engine::GameObject* stand = world.GetScene().Find("TouchControls"))
            world.GetEngine().Destroy(stand);
        // Gives the destruction a frame to finish, so that two objects named TouchControls are not
        // in the scene together and later lookups find the new one.
        world.Step();
        return world.Build(R"({"name": "TouchControls", "template": "TouchControls"})");
    }

    TestWorld world;
    // Whether the scene was built; without it the lookups by path in the tests would have nothing
    // to find.
    bool built = false;
};

TEST_F(GameScreenTest, ANewGameShowsTheKitAndTheInventoryKeyOpensTheWindow)
{
    ASSERT_TRUE(built);
    ItemContainer* hotbar = Container("Hotbar");
    ASSERT_TRUE(hotbar);
    ASSERT_EQ(hotbar->Slots().size(), 6u);
    // A new game starts with items in the hotbar, so its first slot can be read without putting
    // anything there.
    EXPECT_EQ(hotbar->Slots()[0]->CurrentItem()->Name(), "Metal Hatchet");
    EXPECT_EQ(Container("Inventory")->Slots().size(), 24u);
    for (const char* equipment : {"Head", "Torso", "Legs", "Feet"})
        EXPECT_EQ(Container(equipment)->Slots().size(), 1u) << equipment;

    engine::GameObject* window = world.GetScene().FindByPath("/GUI/Canvas/x/1-Windows/2-Inventory");
    ASSERT_TRUE(window);
    // The window exists from the start but is hidden, so the key only has to show it.
    EXPECT_FALSE(window->ActiveSelf());
    world.Advance(0.6f);
    world.Input().PressButton("Inventory");
    world.Step(2);
    EXPECT_TRUE(window->ActiveSelf());
    // The inventory key must open its own window only; the loot window next to it stays hidden.
    EXPECT_FALSE(world.GetScene().FindByPath("/GUI/Canvas/x/1-Windows/3-Loot")->ActiveSelf());
}

TEST_F(GameScreenTest, TheScreenFitsOnPhonesAndTheDesktopWindowWithFingerSizedSlots)
{
    ASSERT_TRUE(built);
    // Both windows are shown by hand so that they are measured side by side, which is the tightest
    // case.
    world.GetScene().FindByPath("/GUI/Canvas/x/1-Windows/2-Inventory")->SetActive(true);
    world.GetScene().FindByPath("/GUI/Canvas/x/1-Windows/3-Loot")->SetActive(true);
    struct Screen
    {
        // The least allowed length of a slot's shorter side, in the same units as the screen. It
        // is about a tenth of the height: 70 of 720, 38 of 360 and 110 of 1080.
        float width, height, minSlot;
    };
    // A desktop window, a 19.5:9 phone in pixels, a small phone in points and a 16:9 phone.
    for (const Screen s :
         {Screen{1280, 720, 70}, Screen{2340, 1080, 110}, Screen{780, 360, 38}, Screen{1920, 1080, 110}})
    {
        // No frame is stepped between the new size and the measuring, so the rectangles have to
        // follow the size at once.
        engine::Canvas::SetScreenSize({s.width, s.height});
        const engine::UiRect screen(0.f, 0.f, s.width, s.height);
        const engine::UiRect inventory = Rect("/GUI/Canvas/x/1-Windows/2-Inventory");
        const engine::UiRect loot = Rect("/GUI/Canvas/x/1-Windows/3-Loot");
        const engine::UiRect hotbar = Rect("/GUI/Canvas/x/Hotbar");
        // Each of these four must lie fully on the screen; the bounds are exact here, with no
        // tolerance.
        for (const engine::UiRect& r : {inventory, loot, hotbar, Rect("/GUI/Canvas/x/Backpack")})
        {
            EXPECT_GE(r.x, 0.f) << s.width << "x" << s.height;
            EXPECT_LE(r.Max().x, s.width) << s.width << "x" << s.height;
            EXPECT_GE(r.y, 0.f) << s.width << "x" << s.height;
            EXPECT_LE(r.Max().y, s.height) << s.width << "x" << s.height;
        }
        // The loot window and the inventory may touch but not overlap, since items are moved
        // between them while both are open.
        EXPECT_TRUE(inventory.Intersect(loot).Empty()) << s.width << "x" << s.height;
        EXPECT_TRUE(inventory.Intersect(hotbar).Empty()) << s.width << "x" << s.height;
        for (const char* name : {"Inventory", "Hotbar", "Head", "Feet"})
            for (Slot* slot : Container(name)->Slots())
            {
                const engine::UiRect r = slot->GetGameObject().GetComponent<engine::RectTransform>()->ScreenRect();
                // The shorter side counts, because a wide but flat slot would still be hard to
                // hit.
                EXPECT_GE(std::min(r.width, r.height), s.minSlot) << name << " at " << s.width << "x" << s.height;
                EXPECT_FALSE(r.Intersect(screen).Empty());
            }
    }
}

// The mini-map sits in the top right corner, clear of the edges, and is large enough to read on the desktop
// window; on a phone in points it keeps the same share of the screen's height.
TEST_F(GameScreenTest, TheMiniMapSitsTopRightAndIsReadable)
{
    ASSERT_TRUE(built);
    for (const engine::Vector2 size : {engine::Vector2(1280.f, 720.f), engine::Vector2(844.f, 390.f)})
    {
        engine::Canvas::SetScreenSize(size);
        const engine::UiRect map = Rect("/GUI/Canvas/x/Minimap");
        const std::string at =
            std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y));
        // The left edge must lie in the right two fifths: from 768 on a screen 1280 wide, and from
        // 506.4 on one 844 wide.
        EXPECT_GE(map.x, size.x * 0.6f) << at;
        EXPECT_LE(map.Max().x, size.x - 8.f) << at;
        EXPECT_GE(map.y, 6.f) << at;
        // The map has to end within the top 30 % of the height, which is 216 of 720 and 117 of
        // 390.
        EXPECT_LE(map.Max().y, size.y * 0.3f) << at;
        // 160 units on the desktop window, scaled by height: on the phone 390 * 160 / 720 gives a
        // least width of about 86.7.
        EXPECT_GE(map.width, size.y * 160.f / 720.f) << at;
        // The map stays square at every size, within a rounding of the layout.
        EXPECT_NEAR(map.width, map.height, 0.01f) << at;
    }
}

// The death bag's 34 slots (4 equipment, 6 hotbar, 24 inventory) scroll in the loot window, whose slots keep
// their size; a crate's 8 fit without scrolling.
TEST_F(GameScreenTest, TheDeathBagsSlotsScrollInTheLootWindowAtEverySize)
{
    ASSERT_TRUE(built);
    world.GetScene().FindByPath("/GUI/Canvas/x/1-Windows/3-Loot")->SetActive(true);
    ItemContainer* loot = Container("Loot");
    ASSERT_TRUE(loot);
    auto* scroll =
        world.GetScene().FindByPath("/GUI/Canvas/x/1-Windows/3-Loot/Loot")->GetComponent<engine::ScrollRect>();
    ASSERT_TRUE(scroll);
    for (const engine::Vector2 size : {engine::Vector2(1280.f, 720.f), engine::Vector2(844.f, 390.f)})
    {
        engine::Canvas::SetScreenSize(size);
        std::vector<std::shared_ptr<ItemHolder>> bag;
        for (int i = 0; i < 34; ++i)
            bag.push_back(std::make_shared<ItemHolder>());
        // The same container is set up again for each bag and crate, and its slot count must
        // follow the number of holders. Empty holders are enough, as only the layout is measured.
        loot->Setup(bag);
        // The slots have just been made, so a frame passes before they are measured.
        world.Step();
        const engine::UiRect view = Rect("/GUI/Canvas/x/1-Windows/3-Loot/Loot");
        const engine::UiRect window = Rect("/GUI/Canvas/x/1-Windows/3-Loot");
        // The slots are checked against the view below, which proves little unless the view itself
        // lies within the window.
        EXPECT_TRUE(window.x <= view.x && window.y <= view.y && view.Max().x <= window.Max().x &&
                    view.Max().y <= window.Max().y)
            << "the view lies inside the window at " << size.x;
        ASSERT_EQ(loot->Slots().size(), 34u);
        // Looks the slot up at each call and keeps no pointer, because the second setup changes
        // the container's slots.
        auto slotRect = [&](std::size_t i) {
            return loot->Slots()[i]->GetGameObject().GetComponent<engine::RectTransform>()->ScreenRect();
        };
        // Within the view, give or take a rounding of the layout.
        auto inside = [&](const engine::UiRect& r) {
            return r.x >= view.x - 0.01f && r.y >= view.y - 0.01f && r.Max().x <= view.Max().x + 0.01f &&
                   r.Max().y <= view.Max().y + 0.01f;
        };
        EXPECT_TRUE(inside(slotRect(0))) << size.x;
        // This also shows that the list starts at its top, with the end still hidden.
        EXPECT_TRUE(view.Intersect(slotRect(33)).Empty()) << "the last slot is below, out of view, at " << size.x;
        EXPECT_GT(scroll->MaxScroll().y, 0.f) << size.x;
        scroll->SetScrollPosition(scroll->MaxScroll());
        world.Step();
        // The largest scroll must be enough to bring the last slot fully into view, not just its
        // upper edge.
        EXPECT_TRUE(inside(slotRect(33))) << "scrolled down, at " << size.x;

        std::vector<std::shared_ptr<ItemHolder>> crate;
        for (int i = 0; i < 8; ++i)
            crate.push_back(std::make_shared<ItemHolder>());
        loot->Setup(crate);
        world.Step();
        // With nothing to scroll, the range must be zero. The view was left at the bottom of the
        // bag, and that position must not push the crate's slots out of sight.
        EXPECT_EQ(scroll->MaxScroll().y, 0.f) << size.x;
        EXPECT_TRUE(inside(slotRect(7))) << "a crate's last slot at " << size.x;
        // Puts the list back to the top, so that the next screen size starts with the first slot
        // in view.
        scroll->SetScrollPosition({0.f, 0.f});
    }
}

// What the UI tree lays out at one screen size: the controls a thumb must always reach (the touch controls and
// the console's button) and the pieces of the game screen (every window, the hotbar, the backpack, the feed).
struct ScreenPieces
{
    struct Piece
    {
        // The path names the piece in the failure messages and lets a test look up that it was
        // found at all.
        std::string path;
        engine::UiRect rect;
    };
    // Kept in two lists because each piece is checked against each control, while controls are not
    // compared with one another here.
    std::vector<Piece> controls;
    std::vector<Piece> pieces;
};

bool IsControl(const engine::GameObject& go)
{
    // Recognised by the component's type name, so a new kind of touch control has to be added here
    // to be protected.
    for (const auto& component : go.Components())
        if (component->TypeName() == "TouchStick" || component->TypeName() == "TouchButton")
            return true;
    // The console's button is matched by its path, since its components are not what marks it
    // here.
    return go.Path() == "/Console/Open";
}

ScreenPieces LayOut(engine::Scene& scene)
{
    ScreenPieces out;
    engine::UiTree::Walk(scene, [&](const engine::UiNode& node) {
        const engine::GameObject& go = *node.object;
        if (IsControl(go))
        {
            // A control is filed here and never counted as a piece as well, or it would be found
            // covering itself.
            out.controls.push_back({go.Path(), node.rect});
            return false;
        }
        const engine::Transform* parent = go.GetTransform().Parent();
        // An object at the top of the scene has no parent; the empty path matches neither of the
        // two below.
        const std::string parentPath = parent ? parent->GetGameObject().Path() : "";
        // Takes the direct children of the windows' container and of the HUD. The container itself
        // is left out, as it is not a piece of its own and its windows are listed one by one.
        if (parentPath == "/GUI/Canvas/x/1-Windows" || (parentPath == "/GUI/Canvas/x" && go.Name() != "1-Windows"))
            out.pieces.push_back({go.Path(), node.rect});
        return true;
    });
    return out;
}

// What a piece of the game screen draws, rectangle by rectangle.
void Drawn(const engine::GameObject& object, std::vector<engine::UiRect>& out)
{
    // A hidden object ends the search for its whole branch, as its children are not drawn either.
    if (!object.ActiveInHierarchy())
        return;
    // Only objects with a graphic count. A container that merely arranges its children may span a
    // large area without covering anything.
    if (object.GetComponent<engine::Graphic>())
        if (const engine::UiRect r = object.GetComponent<engine::RectTransform>()->ScreenRect(); !r.Empty())
            out.push_back(r);
    // The children are visited even if the object itself draws nothing, since their drawings
    // belong to the same piece.
    for (const engine::Transform* child : object.GetTransform().Children())
        Drawn(child->GetGameObject(), out);
}

// The pairs of the HUD's pieces (not the windows) whose drawings overlap.
std::set<std::pair<std::string, std::string>> OverlappingPieces(engine::Scene& scene)
{
    std::vector<std::pair<std::string, std::vector<engine::UiRect>>> pieces;
    for (const engine::Transform* child : scene.FindByPath("/GUI/Canvas/x")->GetTransform().Children())
        if (child->GetGameObject().Name() != "1-Windows")
        {
            // The entry is added first and then filled in place. A piece that draws nothing keeps
            // an empty list and so overlaps none.
            pieces.push_back({child->GetGameObject().Path(), {}});
            Drawn(child->GetGameObject(), pieces.back().second);
        }
    std::set<std::pair<std::string, std::string>> pairs;
    // Starting the second index after the first gives each pair once and never a piece with
    // itself. The order follows the children, so the pairs of two calls can be compared directly.
    for (std::size_t i = 0; i < pieces.size(); ++i)
        for (std::size_t j = i + 1; j < pieces.size(); ++j)
            for (const engine::UiRect& a : pieces[i].second)
                for (const engine::UiRect& b : pieces[j].second)
                    if (!a.Intersect(b).Empty())
                        pairs.insert({pieces[i].first, pieces[j].first});
    // A set, so a pair whose drawings overlap in several places is still reported once.
    return pairs;
}

// The screen as the island scene has it, every window open and the console's button shown: no window or
// piece of the game screen may lie over a control, nor leave the screen, on the desktop window nor on phones
// in points and in pixels, at the HUD scales a player can choose.
TEST_F(GameScreenTest, NoWindowCoversATouchControl)
{
    ASSERT_TRUE(built);
    // The controls have to exist before the HUD scale is built below, because that component names
    // them as the area to keep clear of.
    ASSERT_TRUE(BuildTouchControls());
    const auto console = engine::Content::ReadJson("ui/Console.json");
    ASSERT_TRUE(console);
    engine::GameObject* consoleRoot =
        engine::ContentLoader::BuildFromJson(world.GetScene(), *console, "ui/Console.json");
    ASSERT_TRUE(consoleRoot);
    ASSERT_TRUE(world.Build(R"({"name": "Comfort", "components": [{"type": "HudScale",
        "m_Hud": "/GUI/Canvas/x", "m_Windows": "/GUI/Canvas/x/1-Windows", "m_Feed": "/GUI/Canvas/x/Messages",
        "m_SizedPieces": ["/GUI/Canvas/x/Minimap"], "m_KeepClearOf": "/TouchControls"}]})"));
    world.Step();
    // Everything that can be on the screen is shown at once, so each window is tested against each
    // control, the console's button among them.
    consoleRoot->GetTransform().Find("Open")->GetGameObject().SetActive(true);
    for (engine::Transform* window : world.GetScene().FindByPath("/GUI/Canvas/x/1-Windows")->GetTransform().Children())
        window->GetGameObject().SetActive(true);

    // A piece grown or shrunk never lies over another that it is clear of at 100 %.
    std::map<int, std::set<std::pair<std::string, std::string>>> authoredOverlaps;
    // The scale of 1 must come first: its overlaps are the yardstick for 1.5 and 0.75 at the same
    // screen size.
    for (const char* hud : {"1", "1.5", "0.75"})
        for (const engine::Vector2 size :
             {engine::Vector2(1280.f, 720.f), engine::Vector2(844.f, 390.f), engine::Vector2(2340.f, 1080.f)})
        {
            std::string why;
            ASSERT_TRUE(ComfortSettings::Set(*ComfortSettings::Find("HudScale"), hud, why)) << why;
            // The setting is applied, the size changed and a frame stepped before measuring, so
            // the HUD has to adapt to the new size as well as to the new scale.
            ComfortSettings::ApplyTo(world.GetScene());
            engine::Canvas::SetScreenSize(size);
            world.Step();
            const std::string at =
                std::string("HUD ") + hud + " at " + std::to_string(int(size.x)) + "x" + std::to_string(int(size.y));
            const ScreenPieces screen = LayOut(world.GetScene());
            const auto overlaps = OverlappingPieces(world.GetScene());
            // Keyed by the width alone, which is enough because the three widths 1280, 844 and
            // 2340 differ.
            if (std::string(hud) == "1")
                authoredOverlaps[int(size.x)] = overlaps;
            // Overlaps that the layout already has at 100 % are allowed; only a pair that appears
            // through scaling fails. At 100 % itself the set is compared with itself and cannot
            // fail.
            for (const auto& [a, b] : overlaps)
                EXPECT_TRUE(authoredOverlaps[int(size.x)].count({a, b})) << a << " covers " << b << " with " << at;
            const auto has = [](const std::vector<ScreenPieces::Piece>& list, const std::string& path) {
                return std::any_of(list.begin(), list.end(),
                                   [&](const ScreenPieces::Piece& p) { return p.path == path; });
            };
            // These four guard the loops below, which would pass without checking anything if the
            // walk had found no controls or no windows.
            ASSERT_TRUE(has(screen.controls, "/TouchControls/MoveStick"));
            ASSERT_TRUE(has(screen.controls, "/Console/Open"));
            ASSERT_TRUE(has(screen.pieces, "/GUI/Canvas/x/1-Windows/2-Inventory"));
            ASSERT_TRUE(has(screen.pieces, "/GUI/Canvas/x/1-Windows/3-Loot"));
            for (const ScreenPieces::Piece& piece : screen.pieces)
            {
                // Compares the whole rectangles and not just what is drawn, so even an empty
                // margin of a piece may not reach over a control.
                for (const ScreenPieces::Piece& control : screen.controls)
                    EXPECT_TRUE(piece.rect.Intersect(control.rect).Empty())
                        << piece.path << " covers " << control.path << " with " << at;
                // Half a unit of tolerance on each side absorbs the rounding of scaled edges.
                EXPECT_GE(piece.rect.x, -0.5f) << piece.path << " with " << at;
                EXPECT_GE(piece.rect.y, -0.5f) << piece.path << " with " << at;
                EXPECT_LE(piece.rect.Max().x, size.x + 0.5f) << piece.path << " with " << at;
                EXPECT_LE(piece.rect.Max().y, size.y + 0.5f) << piece.path << " with " << at;
            }
        }
}

// The authored touch controls on the desktop window, a phone in points and a phone in pixels with a notch:
// whatever a player drags or resizes, and however far, no two controls overlap and every one stays inside
// the safe area; and the layout is kept per shape of screen.
TEST_F(GameScreenTest, TheTouchLayoutStaysClearAndInsideAfterEveryEdit)
{
    ASSERT_TRUE(built);
    ASSERT_TRUE(BuildTouchControls());
    ASSERT_TRUE(world.Build(R"({"name": "Comfort", "components": [
        {"type": "TouchControlsSettings", "m_TouchControls": "/TouchControls"}]})"));
    world.Step();
    // The layout under test is the one the settings component made for the control root named in
    // its field.
    auto* settings = world.GetScene().Find("Comfort")->GetComponent<TouchControlsSettings>();
    engine::TouchLayout* layout = settings->Layout();
    ASSERT_TRUE(layout);
    const std::vector<engine::GameObject*> controls = layout->Controls();
    ASSERT_EQ(controls.size(), 8u) << "the stick, six buttons on land and one in the water";
    // The land's and the water's buttons are never shown at once; the stick is shown with both.
    const auto shownTogether = [&](engine::GameObject* a, engine::GameObject* b) {
        // A control directly under the root is shown with every other; two buttons otherwise meet
        // only if they share a group. Land and water buttons may therefore occupy the same place.
        const engine::Transform* root = &world.GetScene().Find("TouchControls")->GetTransform();
        const engine::Transform* groupA = a->GetTransform().Parent();
        const engine::Transform* groupB = b->GetTransform().Parent();
        return groupA == root || groupB == root || groupA == groupB;
    };

    struct Screen
    {
        engine::Vector2 size;
        // Passed as the first of the four safe area insets; only the phone in pixels has one, of
        // 96.
        float notch;
    };
    // A fixed seed gives the same edits on every run, so the edit number in a failure message is
    // enough to find the case again.
    std::mt19937 random(31);
    const Screen screens[] = {{{1280.f, 720.f}, 0.f}, {{844.f, 390.f}, 0.f}, {{2340.f, 1080.f}, 96.f}};
    for (const Screen screen : screens)
    {
        engine::Canvas::SetScreenSize(screen.size);
        engine::Canvas::SetSafeAreaInsets(screen.notch, 0.f, 0.f, 0.f);
        // The layout gets two frames to fit itself to the new shape and insets.
        world.Step(2);
        const std::string at = std::to_string(int(screen.size.x)) + "x" + std::to_string(int(screen.size.y));
        std::string why;
        // The starting point must be valid already; otherwise a failure in the loop could not be
        // blamed on an edit.
        ASSERT_TRUE(layout->Valid(&why)) << "the authored layout fitted to " << at << ": " << why;
        int moved = 0;
        for (int edit = 0; edit < 400; ++edit)
        {
            engine::GameObject* control = controls[random() % controls.size()];
            // About one edit in three resizes and the others move.
            const bool resize = random() % 3 == 0;
            // The remainder runs from 0 to 1200, so the value lies between -600 and 600, far
            // enough to push controls against the edges and each other.
            const float a = static_cast<float>(static_cast<int>(random() % 1201) - 600);
            const float b = static_cast<float>(static_cast<int>(random() % 1201) - 600);
            // A size cannot be negative, so a resize takes the absolute value: at most 600 * 0.6,
            // which is 360, and down to 0. The layout has to cope with both extremes.
            const bool changed =
                resize ? layout->Resize(control->Name(), std::fabs(a) * 0.6f) : layout->Move(control->Name(), {a, b});
            // An edit that changes nothing adds 0, so this counts the edits that took effect.
            moved += changed;
            const engine::UiRect safe = engine::Canvas::SafeArea();
            // A hidden group's button where it shows when its group does.
            const auto rectOf = [](engine::GameObject* o) {
                // The group is switched on only for the measurement and then put back as it was,
                // so the test does not change which buttons are shown.
                engine::GameObject& group = o->GetTransform().Parent()->GetGameObject();
                const bool hidden = !group.ActiveSelf();
                group.SetActive(true);
                const engine::UiRect r = o->GetComponent<engine::RectTransform>()->ScreenRect();
                group.SetActive(!hidden);
                return r;
            };
            for (engine::GameObject* one : controls)
            {
                const engine::UiRect r = rectOf(one);
                const std::string where = one->Name() + " at " + at + " after edit " + std::to_string(edit);
                // Checked after each edit and for all controls, not just the edited one, and
                // stopped at the first failure, as later edits would start from a broken layout.
                ASSERT_GE(r.x, safe.x - 0.5f) << where;
                ASSERT_GE(r.y, safe.y - 0.5f) << where;
                ASSERT_LE(r.Max().x, safe.Max().x + 0.5f) << where;
                ASSERT_LE(r.Max().y, safe.Max().y + 0.5f) << where;
                for (engine::GameObject* other : controls)
                    if (other != one && shownTogether(one, other))
                    {
                        // Both rectangles are taken with their groups shown, so hidden water
                        // buttons are held to the same rule among themselves.
                        ASSERT_TRUE(r.Intersect(rectOf(other)).Empty()) << where << " covers " << other->Name();
                    }
            }
        }
        // A layout that refused every edit would pass all the checks above; more than 100 of the
        // 400 must really have changed something.
        EXPECT_GT(moved, 100) << "most edits found room at " << at;
        // What the player leaves is kept for this shape of screen only.
        layout->BeginEdit({});
        // Ending the edit is what stores the layout, under a key for the current shape of screen;
        // the text stored must be the one the layout writes.
        layout->EndEdit();
        EXPECT_EQ(SettingsStore::Get().GetString(TouchControlsSettings::LayoutKey()), layout->Write());
    }
    // The insets are shared like the screen size, but the fixture puts back only the size, so the
    // notch is removed here.
    engine::Canvas::SetSafeAreaInsets(0.f, 0.f, 0.f, 0.f);
    // The key ends in the shape of the screen: 844 / 390 is about 2.164, kept to two decimals.
    const std::string phone = SettingsStore::Get().GetString("TouchLayout_2.16");
    ASSERT_FALSE(phone.empty());
    engine::Canvas::SetScreenSize({844.f, 390.f});
    world.Step(2);
    // Other screens have been edited since, so this holds only if the stored layout was found
    // again by its shape.
    EXPECT_EQ(layout->Write(), phone) << "back on the phone, its own layout";
    // 16:9 like the desktop window, 1.25 times as large: the same places, to the half pixel an edge is kept
    // by.
    engine::Canvas::SetScreenSize({1280.f, 720.f});
    world.Step(2);
    // Taken after the layout has settled at 1280x720, with the edits made on that screen earlier
    // in this test.
    std::vector<engine::UiRect> desktop;
    for (engine::GameObject* control : controls)
        desktop.push_back(control->GetComponent<engine::RectTransform>()->ScreenRect());
    // 1600 / 900 and 1280 / 720 have the same ratio, so both sizes share one stored layout.
    engine::Canvas::SetScreenSize({1600.f, 900.f});
    world.Step(2);
    for (std::size_t i = 0; i < controls.size(); ++i)
    {
        const engine::UiRect r = controls[i]->GetComponent<engine::RectTransform>()->ScreenRect();
        // Dividing by 1.25 brings the larger screen back to desktop units; for example, an edge at
        // 500 there belongs at 400 here, give or take one.
        EXPECT_NEAR(r.x / 1.25f, desktop[i].x, 1.f) << controls[i]->Name();
        EXPECT_NEAR(r.y / 1.25f, desktop[i].y, 1.f) << controls[i]->Name();
        EXPECT_NEAR(r.width / 1.25f, desktop[i].width, 1.f) << controls[i]->Name();
    }
    EXPECT_TRUE(layout->Valid());
}

// At 150 % the HUD grows where there is room for it, the windows keep the size they are laid out at, and the
// in-game menu's panels keep the scale the menu gives them.
TEST_F(GameScreenTest, TheHudGrowsAboutItsCornersAndTheWindowsNeverGrow)
{
    ASSERT_TRUE(built);
    ASSERT_TRUE(BuildTouchControls());
    ASSERT_TRUE(world.Build(R"({"name": "Comfort", "components": [{"type": "HudScale",
        "m_Hud": "/GUI/Canvas/x", "m_Windows": "/GUI/Canvas/x/1-Windows", "m_Feed": "/GUI/Canvas/x/Messages",
        "m_SizedPieces": ["/GUI/Canvas/x/Minimap"], "m_MenuPanels": ["/GUI/Canvas/x/Settings"],
        "m_KeepClearOf": "/TouchControls"}]})"));
    world.Step();
    auto* scale = world.GetScene().Find("Comfort")->GetComponent<HudScale>();
    // Both rectangles are taken before the scale is changed and serve as the 100 % reference for
    // everything below.
    const engine::UiRect mapAtOne = Rect("/GUI/Canvas/x/Minimap");
    const engine::UiRect inventoryAtOne = Rect("/GUI/Canvas/x/1-Windows/2-Inventory");
    std::string why;
    ASSERT_TRUE(ComfortSettings::Set(*ComfortSettings::Find("HudScale"), "1.5", why));
    ComfortSettings::ApplyTo(world.GetScene());
    world.Step();
    const engine::UiRect map = Rect("/GUI/Canvas/x/Minimap");
    // The scale really given to the map, which may be less than the one asked for; the expected
    // size and place are worked out from it.
    const float k = scale->ScaleOf(*world.GetScene().FindByPath("/GUI/Canvas/x/Minimap"));
    EXPECT_GT(k, 1.f);
    EXPECT_LT(k, 1.5f) << "at 1280x720 the buttons on the right stop the map short of 150 %";
    EXPECT_NEAR(map.width, mapAtOne.width * k, 0.5f);
    // The gap to the right edge grows with the scale, too: a map ending 10 units from the edge
    // would end 12 units from it at 1.2.
    EXPECT_NEAR(map.Max().x, 1280.f - (1280.f - mapAtOne.Max().x) * k, 0.5f) << "about its top-right corner";
    EXPECT_NEAR(map.y, mapAtOne.y * k, 0.5f);
    // Compared exactly: a scale above 1 must leave the windows untouched, not merely close to
    // their size.
    EXPECT_EQ(Rect("/GUI/Canvas/x/1-Windows/2-Inventory"), inventoryAtOne);
    EXPECT_GT(scale->ScaleOf(*world.GetScene().FindByPath("/GUI/Canvas/x/Hotbar")), 1.f);
    // The panel is still hidden at this point, and the second argument lets the lookup find it all
    // the same.
    engine::GameObject* settings = world.GetScene().Find("/GUI/Canvas/x/Settings", true);
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->GetTransform().LocalScale().x, 1.f) << "hidden, the settings panel was not grown";
    settings->SetActive(true);
    world.Step();
    // The scale is read again after a frame with the panel shown, because that is when a scale
    // could have been written to it.
    EXPECT_EQ(settings->GetTransform().LocalScale().x, 1.f) << "shown, it is the menu's to scale";
    settings->SetActive(false);
    // A zero scale is how the map hides itself; the frame after it must not bring the map back by
    // writing the HUD's scale over it.
    world.GetScene().FindByPath("/GUI/Canvas/x/Minimap")->GetTransform().SetLocalScale(engine::Vector3(0.f));
    world.Step();
    EXPECT_TRUE(Rect("/GUI/Canvas/x/Minimap").Empty()) << "the map's own hiding still works";
    ASSERT_TRUE(ComfortSettings::Set(*ComfortSettings::Find("HudScale"), "0.75", why));
    ComfortSettings::ApplyTo(world.GetScene());
    // Below 100 % the windows do shrink with the HUD, to three quarters here. No frame is stepped,
    // so applying the setting must take effect at once.
    EXPECT_NEAR(Rect("/GUI/Canvas/x/1-Windows/2-Inventory").width, inventoryAtOne.width * 0.75f, 0.5f);
}

} // namespace

namespace
{

// Every item that can be thrown names a pickup template that carries that very item, so a pickup authored
// into a scene and one thrown by the player look and behave alike.
TEST(PickupTemplates, EveryThrowableItemHasAPickupOfItsOwn)
{
    TestWorld world;
    // This test does not use the fixture, so it registers the types that the pickup templates need
    // by itself.
    RegisterCoreComponents();
    engine::RegisterPhysicsComponents();
    engine::RegisterRenderComponents();
    RegisterInventoryComponents();
    ItemDatabase database;
    ASSERT_TRUE(ItemDatabase::LoadDefault(database));
    // The controller gets a pointer that shares no ownership, since the database is a local
    // variable and must not be deleted through it. It is set before any pickup is created, so that
    // their items can be looked up.
    world.Create("GameController")
        ->AddComponent<GameController>()
        ->SetItemDatabase(std::shared_ptr<const ItemDatabase>(std::shared_ptr<const ItemDatabase>(), &database));
    int pickups = 0;
    for (const std::string& name : database.GetAllItemNames())
    {
        const ItemData& data = *database.FindItemByName(name);
        // Buildable items are left out, as they are not among the throwable items this rule is
        // for.
        if (data.m_IsBuildable)
            continue;
        // The item's data names the template, and a missing or misspelled name makes this fail
        // with the item's name in the message.
        engine::GameObject* made = engine::ContentLoader::Instantiate(world.GetScene(), data.m_WorldObject);
        ASSERT_TRUE(made) << name;
        const ItemPickup* pickup = made->GetComponent<ItemPickup>();
        // The item is resolved while the template is instantiated; no frame is stepped before it
        // is read.
        ASSERT_TRUE(pickup && pickup->ItemToAdd) << name;
        // Catches a template that was copied from another item and still hands out the old one.
        EXPECT_EQ(pickup->ItemToAdd->Name(), name);
        EXPECT_EQ(pickup->m_PickupMethod, PickupMethod::OnInteract) << name;
        // Without a rigid body a thrown pickup would hang in the air where it was created.
        EXPECT_TRUE(made->GetComponent<engine::Rigidbody>()) << name;
        ++pickups;
    }
    // Guards against a database in which every item was skipped, where the loop would have proved
    // nothing.
    EXPECT_GT(pickups, 0);
}

} // namespace
