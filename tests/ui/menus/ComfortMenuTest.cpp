// The main menu's comfort and controls pages as the player uses them, on the authored scene: a key chosen on
// the controls page plays after a restart, a clash keeps what the player chose, the defaults come back, and
// the comfort rows follow the language.
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/OperationRegistry.h"
#include "engine/core/SystemInfo.h"
#include "engine/input/InputBindings.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInputDevices.h"
#include "engine/render/RenderComponents.h"
#include "engine/touch/TouchComponents.h"
#include "engine/touch/TouchLayout.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "persistence/GameStores.h"
#include "persistence/SettingsStore.h"
#include "platform/ads/LocalAdService.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "support/TestWorld.h"
#include "ui/daily/UiDailyComponents.h"
#include "ui/feedback/UiFeedbackComponents.h"
#include "ui/menus/Menu.h"
#include "ui/menus/UiMenusComponents.h"
#include "ui/scenes/UiScenesComponents.h"
#include "ui/settings/ControlBindings.h"
#include "ui/settings/TouchControlsSettings.h"
#include "ui/settings/UiSettingsComponents.h"
#include "world/WorldComponents.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <memory>

namespace vh::test
{
namespace
{

using namespace engine;

// Loads a new copy on each call. The tests use it both as the menu's defaults and as the starting
// bindings of the SDL devices, so both sides begin from the same keys.
InputBindings ContentBindings()
{
    InputBindings bindings;
    EXPECT_TRUE(bindings.Load());
    return bindings;
}

// The main menu as the program starts it: content bindings in the input kit, memory stores.
class MainMenuWorld
{
public:
    // The order matters: component types are registered before the scene that names them is built,
    // and the language, default bindings and services are in place before the first step starts
    // the menu.
    MainMenuWorld()
    {
        RegisterUiComponents();
        RegisterRenderComponents();
        RegisterWorldComponents();
        RegisterUiMenusComponents();
        RegisterUiFeedbackComponents();
        RegisterUiScenesComponents();
        RegisterUiDailyComponents();
        RegisterTouchComponents();
        RegisterUiSettingsComponents();
        // Fixes the starting language to English, so the expected texts do not depend on the
        // machine's language. The override is static, which is why the destructor clears it.
        SystemInfo::SetLanguageOverride("en");
        world.Input().SetDefaultBindings(ContentBindings());
        Engine& engine = world.GetEngine();
        engine.AddSystem(std::make_unique<AudioSystem>(std::make_unique<NullAudioBackend>(), ""));
        engine.AddSystem(std::unique_ptr<platform::AdService>(std::make_unique<platform::LocalAdService>(engine)));
        built = ContentLoader::BuildScene(world.GetScene(), "Main Menu");
        world.Step();
        menu = world.GetScene().FindObjectOfType<Menu>(true);
    }
    ~MainMenuWorld() { SystemInfo::SetLanguageOverride(""); }

    // Calls a menu operation through the registry by its name, then steps the world so that the
    // test sees the result. A failed ASSERT here leaves only this helper; the calling test goes
    // on.
    void Operation(const char* name, int argument = 0)
    {
        const OperationRegistry::Operation* op = OperationRegistry::Instance().Find("Menu", name);
        ASSERT_TRUE(op) << name;
        op->call(*menu, argument);
        world.Step();
    }
    // The row of `action` on the controls page, turning pages until it shows.
    int Row(const std::string& action)
    {
        Operation("ShowControlsPage");
        for (int page = 0; page < 6; ++page)
        {
            const std::vector<std::string> lines = menu->Comfort().Controls().Describe();
            // The spaces around the action keep a name from matching inside a longer one. The row
            // number is read from the fifth character on, and stoi stops at the first character
            // that is not a digit.
            for (const std::string& line : lines)
                if (line.find(" " + action + " keyboard ") != std::string::npos)
                    return std::stoi(line.substr(4));
            Operation("NextControlsPage");
        }
        // Zero stands for "not found after six pages", so a usable row is greater than zero.
        return 0;
    }
    void Press(const char* key)
    {
        // The first member tells a gamepad press from a keyboard one: false here, true where a
        // test reports a gamepad button.
        world.Input().ReportPress({false, key});
        world.Step();
    }
    std::string KeyboardCell(int row)
    {
        GameObject* text = world.GetScene().FindByPath("/Canvas/Comfort/ControlsPage/Rows/Row" + std::to_string(row) +
                                                       "/Keyboard/Text");
        // A missing row gives "(none)" instead of a null dereference, so the comparison in the
        // test fails with a readable text.
        return text ? text->GetComponent<Text>()->GetText() : "(none)";
    }
    std::vector<std::string> Keys(const char* action)
    {
        // Reads the bindings in force in the input system, not the text on the page. The result of
        // FindAction is dereferenced unchecked, so the action must exist.
        const InputBindings& b = world.Input().Bindings();
        return ControlBindings::BoundNames(b, *ControlBindings::FindAction(b, action),
                                           ControlBindings::Device::Keyboard);
    }

    TestWorld world;
    bool built = false;
    Menu* menu = nullptr;
};

using Names = std::vector<std::string>;

// Plays two launches in one test: the first binds Jump to K through the menu, the second starts
// from the kept settings alone and feeds raw SDL events to see which key jumps.
TEST(ComfortMenu, AKeyChosenOnTheControlsPagePlaysAfterARestart)
{
    // Declared outside the block because it has to outlive the first launch's world and stores.
    std::unique_ptr<platform::MemoryKeyValueStore> kept;
    {
        GameStores::MemoryStores stores = GameStores::UseMemory();
        MainMenuWorld menu;
        ASSERT_TRUE(menu.built && menu.menu);
        menu.Operation("SettingsMenu");
        menu.Operation("OpenComfort");
        const int jump = menu.Row("Jump");
        ASSERT_GT(jump, 0);
        EXPECT_EQ(menu.KeyboardCell(jump), "Space");
        menu.Operation("BindKeyboard", jump);
        EXPECT_EQ(menu.menu->Comfort().Controls().GetState(), ControlsPage::State::Waiting);
        // The page waits for a keyboard key, so a gamepad button must neither be bound nor end the
        // wait.
        menu.world.Input().ReportPress({true, "a"});
        menu.world.Step();
        EXPECT_EQ(menu.menu->Comfort().Controls().GetState(), ControlsPage::State::Waiting) << "the gamepad's press";
        menu.Press("K");
        EXPECT_EQ(menu.menu->Comfort().Controls().GetState(), ControlsPage::State::Idle);
        EXPECT_EQ(menu.KeyboardCell(jump), "K");
        // Copies the settings as a new launch would find them. This has to happen before Close,
        // which ends the use of the stores that `stores` refers to.
        kept = std::make_unique<platform::MemoryKeyValueStore>(
            static_cast<platform::MemoryKeyValueStore&>(stores.settings).Reopened());
        GameStores::Close();
    }
    // The next launch: the program's start puts the stored bindings in force before any scene.
    GameStores::Use(std::move(kept), std::make_unique<platform::MemoryKeyValueStore>());
    TestWorld play;
    // The devices get the content's bindings first and ApplyStored then lays the player's choice
    // over them. In the opposite order the defaults would have the last word.
    SdlInputDevices devices(play.Input(), ContentBindings());
    ControlBindings::ApplyStored(play.Input());
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_K;
    devices.HandleEvent(key);
    // EndEvents closes one frame's batch of events, here a sixtieth of a second, and the step
    // after it lets the game see them.
    devices.EndEvents(1.f / 60.f, 1280, 720);
    play.Step();
    EXPECT_TRUE(play.Input().GetButtonDown("Jump"));
    // K goes up and Space goes down in the same batch, so a Jump still held afterwards could not
    // be blamed on K.
    key.type = SDL_KEYUP;
    devices.HandleEvent(key);
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_SPACE;
    devices.HandleEvent(key);
    devices.EndEvents(1.f / 60.f, 1280, 720);
    play.Step();
    EXPECT_FALSE(play.Input().GetButton("Jump")) << "Space no longer jumps";
    GameStores::Close();
}

TEST(ComfortMenu, AClashKeepsWhatThePlayerChoseAndResetBringsTheDefaultsBack)
{
    GameStores::UseMemory();
    MainMenuWorld menu;
    ASSERT_TRUE(menu.built);
    menu.Operation("OpenComfort");
    // The row is looked up once and used for the three bindings below, which works because nothing
    // turns the page in between.
    const int crouch = menu.Row("Crouch");
    ControlsPage& page = menu.menu->Comfort().Controls();

    menu.Operation("BindKeyboard", crouch);
    // Space belongs to Jump, so the page asks instead of binding. Until the answer comes, neither
    // action changes.
    menu.Press("Space");
    EXPECT_EQ(page.GetState(), ControlsPage::State::Clash);
    EXPECT_EQ(page.Describe().back(), "asking \"'Space' is already bound to Jump. Which one stays?\"");
    menu.Operation("KeepOldBinding");
    EXPECT_EQ(menu.Keys("Crouch"), Names{"C"});
    EXPECT_EQ(menu.Keys("Jump"), Names{"Space"});
    EXPECT_FALSE(SettingsStore::Get().HasKey("Bind_Crouch_Keyboard")) << "kept: nothing written";

    menu.Operation("BindKeyboard", crouch);
    menu.Press("Space");
    // Taking the key moves it: Crouch goes from C to Space, and Jump is left with no key at all
    // instead of sharing it.
    menu.Operation("TakeNewBinding");
    EXPECT_EQ(menu.Keys("Crouch"), Names{"Space"});
    EXPECT_EQ(menu.Keys("Jump"), Names{}) << "the other gave it up";

    menu.Operation("BindKeyboard", crouch);
    // Escape while waiting cancels and is not bound itself, so Crouch keeps the Space it took
    // before.
    menu.Press("Escape");
    EXPECT_EQ(page.GetState(), ControlsPage::State::Idle) << "Escape gives up";
    EXPECT_EQ(menu.Keys("Crouch"), Names{"Space"});

    menu.Operation("ResetBindings");
    EXPECT_EQ(menu.Keys("Crouch"), Names{"C"});
    EXPECT_EQ(menu.Keys("Jump"), Names{"Space"});
    // The reset must clear the stored choices as well as the live ones, or the next launch would
    // bring them back.
    EXPECT_TRUE(ControlBindings::StoredBindings().empty());
    GameStores::Close();
}

TEST(ComfortMenu, TheComfortRowsFollowTheLanguageSwitch)
{
    GameStores::UseMemory();
    MainMenuWorld menu;
    ASSERT_TRUE(menu.built);
    // One step forward puts the row at TOGGLE. The language switch below must then rewrite both
    // this value and the row's caption, which come from two different label sets.
    menu.Operation("IleriAyarlarSprintMode");
    auto text = [&](const char* path) {
        return menu.world.GetScene().FindByPath(path)->GetComponent<Text>()->GetText();
    };
    EXPECT_EQ(text("/Canvas/Comfort/ComfortPage/SprintModeRow/SprintModeText"), "TOGGLE");
    menu.Operation("GeriAyarlarDil");
    EXPECT_EQ(text("/Canvas/Comfort/ComfortPage/SprintModeRow/SprintModeText"), "AÇ-KAPA");
    EXPECT_EQ(text("/Canvas/Comfort/ComfortPage/SprintModeRow/ASprintModeText"), "KOŞU");
    EXPECT_EQ(text("/Canvas/Settings/MoreSettingsButton/MoreSettingsText"), "DİĞER AYARLAR");
    // An empty list shows that the scene binds every field of the set, so no row is left behind in
    // the old language.
    EXPECT_EQ(menu.menu->Comfort().Labels().UnboundFields(), std::vector<std::string>{});
    EXPECT_EQ(menu.menu->Comfort().Rows().ValueLabels().UnboundFields(), std::vector<std::string>{});
    GameStores::Close();
}

// The main menu has no touch controls of its own: it lays out a copy that presses nothing, and keeps what the
// player leaves for the game's controls to take.
TEST(ComfortMenu, TheMainMenuLaysOutACopyOfTheTouchControlsAndKeepsWhatThePlayerLeaves)
{
    GameStores::UseMemory();
    MainMenuWorld menu;
    ASSERT_TRUE(menu.built);
    menu.Operation("SettingsMenu");
    menu.Operation("OpenComfort");
    menu.Operation("EditTouchLayout");
    auto* settings = menu.world.GetScene().FindObjectOfType<TouchControlsSettings>(true);
    ASSERT_TRUE(settings && settings->Layout());
    EXPECT_TRUE(settings->Layout()->Editing());
    EXPECT_FALSE(menu.world.GetScene().FindByPath("/Canvas/Comfort")->ActiveSelf()) << "out of the way";
    ASSERT_TRUE(settings->Layout()->Move("MoveStick", {100.f, -50.f}));
    // Taken while the copy still exists. Ending the edit removes it within the next two steps,
    // after which `settings` points at nothing usable.
    const std::string moved = settings->Layout()->Write();
    settings->Layout()->EndEdit();
    menu.world.Step(2);
    EXPECT_EQ(SettingsStore::Get().GetString("TouchLayout_1.78"), moved);
    EXPECT_FALSE(menu.world.GetScene().FindObjectOfType<TouchControlsSettings>(true)) << "the copy is gone";
    EXPECT_TRUE(menu.world.GetScene().FindByPath("/Canvas/Comfort")->ActiveSelf()) << "back on the page";
    GameStores::Close();
}

TEST(ComfortMenu, AKeptLayoutTheControlsCannotTakeLeavesTheAuthoredOneWithAWarning)
{
    GameStores::UseMemory();
    // The first entry is well formed and the second lacks a number: after the name come only 1e9
    // and 7, where X, Y and WIDTH are needed.
    SettingsStore::Get().SetString("TouchLayout_1.78", "MoveStick 300 -170 230;Run 1e9 7");
    MainMenuWorld menu;
    ASSERT_TRUE(menu.built);
    menu.Operation("EditTouchLayout");
    auto* settings = menu.world.GetScene().FindObjectOfType<TouchControlsSettings>(true);
    ASSERT_TRUE(settings);
    EXPECT_TRUE(menu.world.ExpectLogged("\"TouchLayout_1.78\" holds a layout the touch controls cannot take "
                                        "(\"Run 1e9 7\" is not NAME X Y WIDTH); they keep the authored one"));
    // One bad entry rejects the whole stored text: MoveStick stays at the authored 170 and does
    // not take the valid 300. The 22 characters compared are exactly the first entry.
    EXPECT_EQ(settings->Layout()->Write().substr(0, 22), "MoveStick 170 -170 230");
    EXPECT_TRUE(settings->Layout()->Valid());
    GameStores::Close();
}

} // namespace
} // namespace vh::test
