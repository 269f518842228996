/*
 * Drives the on-screen console of a headless world with keys, typed text and touches, then checks
 * both what the view holds and what its Text components show. The fixture creates one view and
 * steps the world before a test body runs, so the view's objects can be looked up by path. Input
 * takes effect through frames: a key or touch is set first, the world is stepped, and only then is
 * the result read.
 */
#include "console/ConsoleView.h"

#include "ConsoleWorld.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

namespace vh
{
namespace
{

using Lines = std::vector<std::string>;
using engine::KeyCode;

class ConsoleViewTest : public ::testing::Test
{
protected:
    ConsoleViewTest()
    {
        view = world.System().CreateView();
        world.Step();
    }

    void Press(KeyCode key)
    {
        world.Input().PressKey(key);
        world.Step(2);
    }

    // Reads the text at a path below the view. A path that finds nothing gives "(missing)", so the
    // comparison fails with a readable value.
    std::string Shown(const char* path) const
    {
        engine::Transform* t = view->GetTransform().Find(path);
        return t ? t->GetGameObject().GetComponent<engine::Text>()->GetText() : "(missing)";
    }

    test::ConsoleWorld world;
    ConsoleView* view = nullptr;
};

TEST_F(ConsoleViewTest, BackquoteOpensALineThatRunsOnReturn)
{
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->IsOpen());
    view->TypeText("ignored");
    EXPECT_EQ(view->InputLine(), "") << "nothing is typed into a closed console";

    Press(KeyCode::BackQuote);
    ASSERT_TRUE(view->IsOpen());
    // The key that opens the console also arrives as a typed character, so the leading backquote
    // has to be dropped from the line.
    view->TypeText("`print ");
    view->TypeText("log 0");
    EXPECT_EQ(view->InputLine(), "print log 0") << "the toggle key's character is not part of the line";
    EXPECT_EQ(Shown("Panel/Input"), "> print log 0_");

    Press(KeyCode::Return);
    EXPECT_EQ(view->InputLine(), "");
    EXPECT_EQ(view->VisibleLines(), (Lines{"> print log 0", "ok"}));
    EXPECT_EQ(Shown("Panel/Output"), "> print log 0\nok");

    Press(KeyCode::Escape);
    EXPECT_FALSE(view->IsOpen());
}

TEST_F(ConsoleViewTest, HistoryAndBackspaceEditTheLine)
{
    view->SetOpen(true);
    // The history ends up as "frames 1", "wait 0". The second Up reaches the oldest entry, the
    // third stays there, and two Downs lead past "wait 0" to an empty line.
    for (const char* line : {"frames 1", "wait 0", "wait 0"})
    {
        view->TypeText(line);
        view->Submit();
    }
    Press(KeyCode::UpArrow);
    EXPECT_EQ(view->InputLine(), "wait 0");
    Press(KeyCode::UpArrow);
    EXPECT_EQ(view->InputLine(), "frames 1") << "a line repeated at once is kept once";
    Press(KeyCode::UpArrow);
    EXPECT_EQ(view->InputLine(), "frames 1");
    Press(KeyCode::DownArrow);
    Press(KeyCode::DownArrow);
    EXPECT_EQ(view->InputLine(), "");

    // The last letter takes two bytes in UTF-8, so removing a single byte would leave a broken
    // character.
    view->TypeText("dağ");
    Press(KeyCode::Backspace);
    EXPECT_EQ(view->InputLine(), "da") << "one character, not one byte";
}

TEST_F(ConsoleViewTest, ShowsTheLastLinesOfEveryConsoleOutput)
{
    view->m_VisibleLines = 3;
    // The script yields four lines, "> wait 0", "ok", "> print log 0" and "ok", so a pane of three
    // loses the first.
    world.Play("wait 0\nprint log 0\n");
    EXPECT_EQ(view->VisibleLines(), (Lines{"ok", "> print log 0", "ok"})) << "script output shows in the pane too";
}

TEST_F(ConsoleViewTest, StaysAcrossSceneLoadsAndOffersAButtonOnTouchScreens)
{
    world.GetEngine().Scenes().RegisterScene("Other", [](engine::Scene&) { return true; });
    world.GetEngine().Scenes().LoadScene("Other");
    world.Step(2);
    ASSERT_EQ(world.System().View(), view);

    engine::Transform* open = view->GetTransform().Find("Open");
    ASSERT_NE(open, nullptr);
    EXPECT_FALSE(open->GetGameObject().ActiveSelf());
    world.Input().SetTouches({engine::Touch{0, {10.f, 10.f}, {0.f, 0.f}, engine::TouchPhase::Began}});
    world.Step(2);
    EXPECT_TRUE(open->GetGameObject().ActiveSelf());
}

} // namespace
} // namespace vh
