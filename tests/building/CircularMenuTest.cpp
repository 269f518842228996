/*
 * Checks how the circular menu places, names and selects its buttons. The first tests call the
 * static angle helpers alone; the fixture then builds a menu from JSON, feeds it a pointer or a
 * direction and steps the world until the selection follows. Angles run clockwise from up
 * throughout. Canvas and pointer positions have y pointing down while directions have y pointing
 * up, so the sign of y flips between them.
 */
#include "BuildingWorld.h"
#include "building/UICircularButton.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace vh::test
{
namespace
{

TEST(CircularMenuLayout, FourButtonsSitAtTheOddEighthsAndUpIsNegativeYOnTheCanvas)
{
    // Each of the four buttons owns a slice of 360 / 4 = 90° and sits in its middle: (0 + 0.5) *
    // 90 = 45 for the first, (2 + 0.5) * 90 = 225 for the third.
    const float angles[] = {45.f, 135.f, 225.f, 315.f};
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(UICircularMenu::ButtonAngle(i, 4), angles[i]) << i;
    // A single button owns the whole turn, and the middle of that is 180°, straight down.
    EXPECT_FLOAT_EQ(UICircularMenu::ButtonAngle(0, 1), 180.f);

    struct Case
    {
        float angle;
        engine::Vector2 position; // y down
    };
    // A point 160 from the centre on a diagonal is 160 * 0.7071 = 113.1 away along both x and y.
    const float d = 160.f * std::sqrt(0.5f);
    const Case cases[] = {
        {0.f, {0.f, -160.f}}, {45.f, {d, -d}}, {90.f, {160.f, 0.f}}, {180.f, {0.f, 160.f}}, {270.f, {-160.f, 0.f}}};
    for (const Case& c : cases)
    {
        // Sine and cosine in floats leave a small remainder where the exact value is 0, for
        // example x at 180°, so the comparison allows a tolerance.
        const engine::Vector2 p = UICircularMenu::ButtonPosition(160.f, c.angle);
        EXPECT_NEAR(p.x, c.position.x, 1e-3f) << c.angle;
        EXPECT_NEAR(p.y, c.position.y, 1e-3f) << c.angle;
    }
}

TEST(CircularMenuLayout, DirectionsAreMeasuredClockwiseFromUp)
{
    // The y of a direction points up: {1, 1} is up and right and gives 45°, while the button at
    // 45° has a negative y on the canvas. Left gives 270 and not -90, so the results here stay
    // within one positive turn.
    EXPECT_FLOAT_EQ(UICircularMenu::DirectionAngle({0.f, 1.f}), 0.f);
    EXPECT_FLOAT_EQ(UICircularMenu::DirectionAngle({1.f, 1.f}), 45.f);
    EXPECT_FLOAT_EQ(UICircularMenu::DirectionAngle({1.f, 0.f}), 90.f);
    EXPECT_FLOAT_EQ(UICircularMenu::DirectionAngle({0.f, -1.f}), 180.f);
    EXPECT_FLOAT_EQ(UICircularMenu::DirectionAngle({-1.f, 0.f}), 270.f);
}

TEST(CircularMenuLayout, BlendFactorsStopAtOne)
{
    // One sixtieth of a second gives a quarter, which fits a rate of 15 per second. Half a second
    // would then give 7.5, and a factor above 1 would carry a blended value past its goal, hence
    // the cap.
    EXPECT_FLOAT_EQ(UICircularMenu::BlendFactor(1.f / 60.f), 0.25f);
    EXPECT_FLOAT_EQ(UICircularMenu::BlendFactor(0.5f), 1.f);
}

// An angle is written into a name and read back from it, so both directions must ignore the
// decimal comma of the process locale. The test makes such a locale itself in a temporary folder
// and is skipped where that cannot be done.
TEST(CircularMenuLayout, AngleNamesSurviveATurkishLocale)
{
    // The process id keeps test processes that run at the same time out of each other's folder.
    const std::string folder = ::testing::TempDir() + "/vh-building-locale-" + std::to_string(::getpid());
    std::filesystem::create_directories(folder);
    const std::string command = "localedef -i tr_TR -f UTF-8 '" + folder + "/tr_TR.UTF-8' >/dev/null 2>&1";
    // localedef can report failure for mere warnings and still write the locale, so the test is
    // skipped only when the output is absent too.
    if (std::system(command.c_str()) != 0 && !std::filesystem::exists(folder + "/tr_TR.UTF-8"))
        GTEST_SKIP() << "localedef could not build tr_TR.UTF-8";
    // The text is copied, because the pointer from getenv may no longer be valid after setenv. The
    // pointer itself is later compared with null only, to tell an unset variable from an empty
    // one.
    const char* previousPath = std::getenv("LOCPATH");
    const std::string savedPath = previousPath ? previousPath : "";
    ::setenv("LOCPATH", folder.c_str(), 1);
    // A null locale only asks for the current name. The answer is copied since the next setlocale
    // call may overwrite it.
    const std::string savedLocale = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "tr_TR.UTF-8"))
    {
        previousPath ? ::setenv("LOCPATH", savedPath.c_str(), 1) : ::unsetenv("LOCPATH");
        GTEST_SKIP() << "the locale does not load";
    }
    // With a decimal comma, strtod stops at the dot and returns 22. Getting 22 therefore proves
    // that the locale is in force.
    EXPECT_EQ(std::strtod("22.5", nullptr), 22.0); // the trap is armed
    // Both results are taken under the Turkish locale but checked after it has been put back. A
    // failing ASSERT leaves the test at once, and would otherwise leave locale and environment
    // changed for the tests that follow.
    const std::string name = UICircularMenu::AngleName(22.5f);
    const std::optional<float> back = UICircularMenu::ReadAngle(name);
    std::setlocale(LC_ALL, savedLocale.c_str());
    previousPath ? ::setenv("LOCPATH", savedPath.c_str(), 1) : ::unsetenv("LOCPATH");
    std::filesystem::remove_all(folder);
    EXPECT_EQ(name, "22.5");
    ASSERT_TRUE(back);
    EXPECT_FLOAT_EQ(*back, 22.5f);
    // Text that is not wholly a number gives an empty result, and a decimal comma is refused
    // instead of being read as 22.
    EXPECT_FALSE(UICircularMenu::ReadAngle("Repair"));
    EXPECT_FALSE(UICircularMenu::ReadAngle("22,5"));
}

// A menu of one category of four buttons, its window open.
class CircularMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        world.AddPlayer();
        std::string buttons;
        // The order of the names matters: the layout hands out 45°, 135°, 225° and 315° in this
        // order, so each name matches the corner where its button ends up.
        for (const char* name : {"North East", "South East", "South West", "North West"})
            buttons += std::string(buttons.empty() ? "" : ",") + R"({"name": ")" + name + R"(", "components": [
                {"type": "RectTransform"}, {"type": "UICircularButton", "Text": ")" +
                       name + R"(", "TextTR": "TR )" + name +
                       R"(", "Actions": [{"m_Operation": "WindowKapatFunction"}]}]})";
        world.Build(R"({"name": "Circular Menu", "components": [{"type": "RectTransform"},
            {"type": "CustomBuildingMenu", "Window": "Window"},
            {"type": "UICircularMenu", "Selection": "Window/Selection",
             "Categories": [{"Name": "Test", "Content": "Window/Test", "NavigationText": "Window/Caption"}]}],
            "children": [{"name": "Window", "components": [{"type": "RectTransform"}], "children": [
                {"name": "Selection", "components": [{"type": "RectTransform"}, {"type": "Image", "m_FillMethod": 3,
                 "m_FillAmount": 0}]},
                {"name": "Caption", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
                {"name": "Test", "components": [{"type": "RectTransform"}], "children": [)" +
                    buttons + "]}]}]}");
        // This is the fixture's own pointer. The one in `world` stays null, because AddMenu is not
        // called here.
        menuObject = world.GetScene().Find("Circular Menu");
        menu = menuObject->GetComponent<UICircularMenu>();
        window = world.GetScene().Find("Window");
        world.Step();
        // Holding nothing at the start closed it.
        window->SetActive(true);
    }
    // Reads the button's Text and not its object's name, since the layout renames the objects to
    // their angles.
    std::string Selected() const { return menu->SelectedSeg ? menu->SelectedSeg->Text : "none"; }

    BuildingWorld world;
    engine::GameObject* menuObject = nullptr;
    engine::GameObject* window = nullptr;
    UICircularMenu* menu = nullptr;
};

TEST_F(CircularMenuTest, TheLayoutNamesEachButtonAfterItsAngle)
{
    ASSERT_EQ(menu->CurrentCategory->Buttons.size(), 4u);
    // Fill is the share of the circle that one button owns, 1 / 4 = 0.25.
    EXPECT_EQ(menu->Elements, 4);
    EXPECT_FLOAT_EQ(menu->Fill, 0.25f);
    const char* names[] = {"45", "135", "225", "315"};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(menu->CurrentCategory->Buttons[i]->GetGameObject().Name(), names[i]);
    const auto* rect = menu->CurrentCategory->Buttons[0]->GetGameObject().GetComponent<engine::RectTransform>();
    // The button at 45° lies right of the centre and above it, and above means a negative y.
    EXPECT_GT(rect->m_AnchoredPosition.x, 0.f);
    EXPECT_LT(rect->m_AnchoredPosition.y, 0.f);
}

TEST_F(CircularMenuTest, APointerUpAndRightOfTheCentreSelectsTheUpperRightButton)
{
    // Measured from the centre at (640, 360), the pointer is 100 to the right and 100 up, since
    // its y points down. That is the direction of 45°; the second position mirrors it to 225°.
    world.Input().SetPointer({640.f + 100.f, 360.f - 100.f});
    world.Step(2);
    EXPECT_EQ(Selected(), "North East");
    EXPECT_EQ(world.GetScene().Find("Caption")->GetComponent<engine::Text>()->GetText(), "North East");
    world.Input().SetPointer({640.f - 100.f, 360.f + 100.f});
    world.Step(2);
    EXPECT_EQ(Selected(), "South West");
}

TEST_F(CircularMenuTest, ATieBetweenTwoButtonsGoesToTheEarlierOne)
{
    menu->SetDirection({1.f, 0.f}); // 90°, halfway from 45° to 135°
    world.Step();
    EXPECT_EQ(Selected(), "North East");
}

TEST_F(CircularMenuTest, TheWedgeTurnsTowardsTheSelectionAndTheIconsTowardsTheirColours)
{
    // The y of a direction points up, so -1 means down.
    menu->SetDirection({1.f, -1.f}); // 135°
    // Fill and rotation approach their goals by a fraction of what is left, so they need many
    // steps and the checks below allow a small difference. The fill starts from 0 in the fixture's
    // JSON.
    world.Step(120);
    EXPECT_EQ(Selected(), "South East");
    EXPECT_NEAR(menu->Selection->FillAmount(), 0.25f, 1e-3f);
    // 135° less half the wedge's 90°: clockwise on the y-down canvas.
    EXPECT_NEAR(menu->WedgeAngle(), 90.f, 0.5f);
    const auto* icon = menu->CurrentCategory->Buttons[1]->Icon.Get();
    if (icon)
    {
        EXPECT_EQ(icon->GetColor(), menu->ButtonHoverColor);
    }
}

TEST_F(CircularMenuTest, OnTheDesktopTheLockedPointerStaysAndTheMouseMovesAPointerOfTheMenusOwn)
{
    world.Input().SetPointerLockAvailable(true);
    world.Input().SetPointerLocked(true);
    // The locked pointer rests on the centre and favours no button, so a selection can come only
    // from the mouse movement added below.
    world.Input().SetPointer({640.f, 360.f});
    world.Step();
    // Gives the menu's own pointer a known start, whatever the steps before have done to it.
    menu->ResetVirtualPointer();
    world.Input().AddPointerDelta({-50.f, -50.f}); // left and up on the screen
    world.Step(2);
    EXPECT_EQ(Selected(), "North West");
    // The release of the left button ends the first touch: the button's actions close the window.
    world.Input().SetKey(engine::KeyCode::Mouse0, true);
    // Holding the button down must not run the actions yet, so the window is checked between press
    // and release.
    world.Step();
    EXPECT_TRUE(window->ActiveSelf());
    world.Input().SetKey(engine::KeyCode::Mouse0, false);
    world.Step();
    EXPECT_FALSE(window->ActiveSelf());
}

TEST_F(CircularMenuTest, ACategoryThatIsNotThereChangesNothing)
{
    // An unknown name must leave both the index and the current category as they were, not just
    // one of them.
    menu->ChangeIndex("Nowhere");
    EXPECT_EQ(menu->DefaultCategoryIndex, 0);
    EXPECT_EQ(menu->CurrentCategory->Name, "Test");
}

} // namespace
} // namespace vh::test
