/*
 * Checks that operations named in scene JSON are called when a control is used. The fixture
 * registers a Recorder component and its operations, and Build puts one control, with bindings
 * supplied by the test, into a scene with two recorders. Pressing the control runs the bindings,
 * the recorders write to a shared journal, and the tests compare that journal. Bindings that
 * cannot be resolved are looked for in the world's log instead.
 */
#include "engine/core/ComponentRegistry.h"
#include "engine/core/OperationRegistry.h"
#include "engine/touch/TouchButton.h"
#include "engine/touch/TouchComponents.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiComponents.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vh::test
{
namespace
{

using namespace engine;

// Writes what it was asked to do, in order.
class Recorder : public Component
{
public:
    // One journal serves all recorders, so calls on different objects keep their relative order.
    // It is static and outlives both the recorders and the scene, which is why the fixture clears
    // it for every test.
    static std::vector<std::string>& Journal()
    {
        static std::vector<std::string> journal;
        return journal;
    }
    void Open() { Journal().push_back(GetGameObject().Name() + " open"); }
    void Select(int index) { Journal().push_back(GetGameObject().Name() + " select " + std::to_string(index)); }
    // Notes the name first and then asks the engine to destroy the recorder's own object, from
    // inside the call that a binding made.
    void Vanish()
    {
        Journal().push_back(GetGameObject().Name() + " vanish");
        GetScene().GetEngine().Destroy(&GetGameObject());
    }
};

class OperationBindingTest : public ::testing::Test
{
protected:
    // The world member already exists when this body runs. Types and operations are registered
    // here, before any Build, because the JSON refers to them by name. The body runs once per
    // test, so the same registrations are repeated within one process.
    OperationBindingTest()
    {
        RegisterUiComponents();
        RegisterTouchComponents();
        ComponentRegistry::Instance().Register<Recorder>("Recorder");
        OperationRegistry& ops = OperationRegistry::Instance();
        ops.Add<Recorder>("Recorder", "Open", &Recorder::Open);
        ops.Add<Recorder>("Recorder", "Select", &Recorder::Select);
        ops.Add<Recorder>("Recorder", "Vanish", &Recorder::Vanish);
        Canvas::SetScreenSize({1280, 720});
        Recorder::Journal().clear();
    }

    // A scene with two recorders and a canvas holding one control whose components are `control`.
    bool Build(const std::string& control)
    {
        // The text of `control` is pasted in as the last entry of the component list, and the
        // closing brackets follow it, so it must be one or more complete JSON objects separated by
        // commas. The control covers (0, 0) to (100, 100) at scale 1, so a pointer at (50, 50) is
        // in its middle.
        return world.BuildScene(R"({"objects": [
          {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
          {"name": "Player", "components": [{"type": "Recorder"}]},
          {"name": "Chest", "components": [{"type": "Recorder"}]},
          {"name": "Canvas", "components": [{"type": "Canvas", "m_ScaleWithScreenSize": false}], "children": [
            {"name": "Control", "components": [
              {"type": "RectTransform", "m_AnchorMin": [0, 0], "m_AnchorMax": [0, 0], "m_Pivot": [0, 0],
               "m_SizeDelta": [100, 100]}, {"type": "Image"}, )" +
                                control + R"(]}]}]})");
    }

    // Gives the first log line that contains the part, or an empty string if there is none;
    // callers test for that.
    std::string Logged(const std::string& part)
    {
        for (const LogLine& line : world.Log().Lines())
            if (line.text.find(part) != std::string::npos)
                return line.text;
        return "";
    }

    TestWorld world;
};

TEST_F(OperationBindingTest, AClickCallsTheBoundOperationsInOrderThenTheListeners)
{
    // One target is written as a path with a leading slash and the other as a bare name; both must
    // resolve. Chest is bound first, so it must also be first in the journal.
    ASSERT_TRUE(Build(R"({"type": "Button", "m_OnClick": [
        {"m_Target": "/Chest", "m_Component": "Recorder", "m_Operation": "Open"},
        {"m_Target": "Player", "m_Component": "Recorder", "m_Operation": "Select", "m_Argument": 3}]})"));
    world.Step();
    auto* button = world.GetScene().FindByPath("/Canvas/Control")->GetComponent<Button>();
    button->AddClickListener([] { Recorder::Journal().push_back("listener"); });
    EXPECT_TRUE(button->Press());
    EXPECT_EQ(Recorder::Journal(), (std::vector<std::string>{"Chest open", "Player select 3", "listener"}));

    // Cleared so that the three entries counted below come from the pointer click alone.
    Recorder::Journal().clear();
    EventSystem::Current()->SimulateClick({50, 50});
    EXPECT_EQ(Recorder::Journal().size(), 3u) << "a click of the pointer does the same";
}

TEST_F(OperationBindingTest, ABindingWhoseTargetWentAwayWarnsAndTheOthersStillRun)
{
    ASSERT_TRUE(Build(R"({"type": "Button", "m_OnClick": [
        {"m_Target": "/Chest", "m_Component": "Recorder", "m_Operation": "Vanish"},
        {"m_Target": "/Chest", "m_Component": "Recorder", "m_Operation": "Open"},
        {"m_Target": "/Player", "m_Component": "Recorder", "m_Operation": "Open"}]})"));
    world.Step();
    auto* button = world.GetScene().FindByPath("/Canvas/Control")->GetComponent<Button>();
    // This press destroys the chest. The step after it separates the destruction from the second
    // press, and the journal is cleared because only the second press is judged.
    button->Press();
    world.Step();
    Recorder::Journal().clear();
    // Both chest bindings now have no target, yet the press still counts as handled and the third
    // binding still reaches the player.
    EXPECT_TRUE(button->Press());
    EXPECT_EQ(Recorder::Journal(), (std::vector<std::string>{"Player open"}));
    EXPECT_NE(Logged("The binding /Chest Recorder.Vanish finds nothing to call any more"), "");
}

TEST_F(OperationBindingTest, BadBindingsAreContentErrorsNamingTheObjectAndTheField)
{
    struct Case
    {
        const char* binding;
        const char* problem;
    };
    // Each binding breaks one rule: an unknown object, a missing component, an unknown operation,
    // an argument left out, an argument too many, a missing component name and an unknown field.
    const Case cases[] = {
        {R"({"m_Target": "/Nobody", "m_Component": "Recorder", "m_Operation": "Open"})", "no object '/Nobody'"},
        {R"({"m_Target": "/EventSystem", "m_Component": "Recorder", "m_Operation": "Open"})",
         "object '/EventSystem' has no Recorder"},
        {R"({"m_Target": "/Chest", "m_Component": "Recorder", "m_Operation": "Fly"})",
         "Recorder has no operation 'Fly'"},
        {R"({"m_Target": "/Chest", "m_Component": "Recorder", "m_Operation": "Select"})",
         "Recorder.Select needs \"m_Argument\""},
        {R"({"m_Target": "/Chest", "m_Component": "Recorder", "m_Operation": "Open", "m_Argument": 2})",
         "Recorder.Open takes no argument"},
        {R"({"m_Target": "/Chest", "m_Operation": "Open"})", "needs \"m_Target\", \"m_Component\" and \"m_Operation\""},
        {R"({"m_Target": "/Chest", "m_Component": "Recorder", "m_Operation": "Open", "m_Method": "x"})",
         "has no field 'm_Method'"},
    };
    for (const Case& c : cases)
    {
        // Without clearing, Logged could find the line of an earlier case and hide that this one
        // reported nothing.
        world.Log().Clear();
        EXPECT_FALSE(Build(std::string(R"({"type": "Button", "m_OnClick": [)") + c.binding + "]}")) << c.binding;
        const std::string line = Logged(c.problem);
        EXPECT_NE(line, "") << c.problem;
        // The same line must name the problem, the object and the field, so that a content author
        // can find the binding from the log alone.
        EXPECT_NE(line.find("Control"), std::string::npos) << line;
        EXPECT_NE(line.find("m_OnClick"), std::string::npos) << line;
        // Empties the scene so that the next case does not build beside objects of this one.
        world.GetScene().DestroyAllObjects();
    }
}

TEST_F(OperationBindingTest, ATouchButtonWithoutANamedButtonActsOncePerPressThroughItsBindings)
{
    ASSERT_TRUE(Build(R"({"type": "TouchButton", "m_Button": "", "m_OnPress": [
        {"m_Target": "/Player", "m_Component": "Recorder", "m_Operation": "Open"}]})"));
    world.Step();
    EventSystem* events = EventSystem::Current();
    events->SimulatePointerDown({50, 50});
    // The pointer stays down over this Step(3). The single journal entry expected at the end shows
    // that holding does not repeat the operation and that the release adds none.
    world.Step(3);
    EXPECT_FALSE(world.Input().GetButton("Jump"));
    events->SimulatePointerUp({50, 50});
    world.Step();
    EXPECT_EQ(Recorder::Journal(), (std::vector<std::string>{"Player open"}));
    EXPECT_TRUE(world.Input().ButtonNames().empty()) << "no named button was fed";
}

} // namespace
} // namespace vh::test
