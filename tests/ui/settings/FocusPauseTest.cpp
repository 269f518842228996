// The pause on focus loss, driven through the window's own events as the window loop hands them over.
#include "ui/settings/FocusPause.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/SdlWindowEvents.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "persistence/GameStores.h"
#include "persistence/PersistenceComponents.h"
#include "persistence/Save.h"
#include "persistence/SettingsStore.h"
#include "support/TestWorld.h"
#include "ui/settings/UiSettingsComponents.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace vh::test
{
namespace
{

// Drives the real path of a focus change: Window() makes an SDL event, SdlWindowEvents turns it
// into the engine's notification, and the step after it lets the FocusPause component react. Each
// test calls Build() first, because pause and saver are null until then, and afterwards looks at
// the time scale, the number of saves and the texts on the pause screen.
class FocusPauseTest : public ::testing::Test
{
protected:
    FocusPauseTest()
    {
        engine::RegisterUiComponents();
        RegisterPersistenceComponents();
        RegisterUiSettingsComponents();
        GameStores::UseMemory();
        // Stored outright because the default without a window is OFF, and then no test here would
        // see a pause.
        SettingsStore::Get().SetString("PauseOnFocusLoss", "ON");
    }
    ~FocusPauseTest() override
    {
        // The time scale is static, and a test may end while still paused; without this the next
        // one would start in slowed time.
        engine::Time::SetTimeScale(1.f);
        GameStores::Close();
    }

    // The save object is spliced into the scene's list, so its text ends with a comma; passing an
    // empty string builds the scene without one, and saver is then null.
    void Build(const std::string& save = R"({"name": "Save", "components": [{"type": "Save"}]},)")
    {
        ASSERT_TRUE(world.BuildScene(R"({"objects": [)" + save + R"(
          {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
          {"name": "Comfort", "components": [{"type": "FocusPause"}]}]})"));
        // Lets the components start before the first window event reaches them.
        world.Step();
        pause = world.GetScene().Find("Comfort")->GetComponent<FocusPause>();
        saver = world.GetScene().FindObjectOfType<Save>();
    }
    // One event of the window, as the window loop hands it to the engine.
    void Window(Uint8 event)
    {
        // Zeroed, so the fields a test does not set hold no chance values.
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        windowEvents.Handle(world.GetEngine(), e);
        world.Step();
    }
    // Gives "(none)" for a missing object, so a pause screen that never came up shows as a failed
    // comparison and not as a crash.
    std::string OverlayText(const char* name)
    {
        engine::GameObject* object = world.GetScene().FindByPath(std::string("/FocusPause/Cover/") + name);
        return object ? object->GetComponent<engine::Text>()->GetText() : "(none)";
    }

    TestWorld world;
    engine::SdlWindowEvents windowEvents;
    FocusPause* pause = nullptr;
    Save* saver = nullptr;
};

TEST_F(FocusPauseTest, FocusLostInPlayPausesSavesOnceAndOnlyATapResumes)
{
    Build();
    // Counted from here, so a save made while the scene was starting does not matter.
    const int saves = saver->SavesCommitted();
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(pause->Paused());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), FocusPause::PausedTimeScale) << "as the pause menu does";
    EXPECT_EQ(saver->SavesCommitted(), saves + 1);
    EXPECT_EQ(OverlayText("Title"), "PAUSED");
    EXPECT_EQ(OverlayText("Saved"), "GAME SAVED");

    // Gaining the focus twice and then letting three seconds pass rules out a resume by the event,
    // by its repetition and by a timer.
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    world.Advance(3.f);
    EXPECT_TRUE(pause->Paused()) << "coming back resumes nothing";
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_EQ(saver->SavesCommitted(), saves + 1) << "a second loss while paused saves nothing more";

    // Goes through the event system like a real tap, so the pause screen itself has to catch it.
    world.GetScene().FindObjectOfType<engine::EventSystem>()->SimulateClick({640.f, 600.f});
    world.Step();
    EXPECT_FALSE(pause->Paused());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.f);
    EXPECT_FALSE(world.GetScene().FindByPath("/FocusPause")) << "the screen is gone";
}

TEST_F(FocusPauseTest, NothingPausesWhenTheSettingIsOffOrTheGameIsAlreadyStopped)
{
    Build();
    const int saves = saver->SavesCommitted();
    // Changed after the component has started: the setting is read when the focus goes and not
    // once at the start.
    SettingsStore::Get().SetString("PauseOnFocusLoss", "OFF");
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_FALSE(pause->Paused());
    SettingsStore::Get().SetString("PauseOnFocusLoss", "ON");
    // 0.01 counts as stopped just as 0 does, so a test for exactly zero would not do. Pausing on
    // top of a menu would also mean that resuming starts the game behind it.
    for (const float stopped : {0.f, 0.01f})
    {
        engine::Time::SetTimeScale(stopped);
        Window(SDL_WINDOWEVENT_FOCUS_LOST);
        Window(SDL_WINDOWEVENT_FOCUS_GAINED);
        EXPECT_FALSE(pause->Paused()) << "a shop or menu at " << stopped << " keeps the game as it is";
        // Checked after the focus is back as well, since a resume that sets the scale to 1 would
        // break the menu's own stop.
        EXPECT_FLOAT_EQ(engine::Time::TimeScale(), stopped);
    }
    EXPECT_EQ(saver->SavesCommitted(), saves);
}

TEST_F(FocusPauseTest, WithoutASaveThePauseSaysItDidNotSave)
{
    Build("");
    // Stored before the focus goes, because the texts are written when the pause screen is made.
    SettingsStore::Get().SetString("Language", "TURKISH");
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(pause->Paused());
    EXPECT_EQ(OverlayText("Title"), "DURAKLATILDI");
    EXPECT_EQ(OverlayText("Saved"), "KAYDEDİLEMEDİ");
    EXPECT_EQ(world.GetScene().FindByPath("/FocusPause/Cover/Saved")->GetComponent<engine::Text>()->GetColor(),
              engine::Color(1.f, 0.f, 0.f, 1.f));
}

// Needs no scene: Handle returns whether the event was a change the engine was told of, and
// repeated events must give false, so a pause or a save is not set off twice.
TEST(WindowEvents, EachChangeIsTheNotificationOnce)
{
    TestWorld world;
    engine::SdlWindowEvents events;
    auto handled = [&](Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        return events.Handle(world.GetEngine(), e);
    };
    EXPECT_TRUE(handled(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_FALSE(world.GetEngine().HasFocus());
    EXPECT_FALSE(handled(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_TRUE(handled(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_TRUE(world.GetEngine().HasFocus());
    // SDL can report a window as shown when it was never minimised, so a resume counts only after
    // a minimise, as the three lines below have it.
    EXPECT_FALSE(handled(SDL_WINDOWEVENT_SHOWN)) << "shown without a minimise is no resume";
    EXPECT_TRUE(handled(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_FALSE(handled(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(handled(SDL_WINDOWEVENT_RESTORED));
}

} // namespace
} // namespace vh::test
