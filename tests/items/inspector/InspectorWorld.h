/*
 * Adds an item inspector window to the ammunition world and gives tests ways to tap slots, press
 * its buttons and read its texts. The base constructor prepares the canvas and opens the
 * inventory; this one then builds the window from JSON assembled as strings and looks up the
 * resulting objects. Taps and presses go through the event system at screen positions, so they
 * take the same path as real input. The parts refer to each other by path, so object names and
 * reference strings have to change together.
 */
#pragma once

#include "engine/ui/Text.h"
#include "items/ammo/AmmoWorld.h"
#include "items/inspector/InspectorComponents.h"
#include "items/inspector/ItemInspector.h"
#include "persistence/SettingsStore.h"

#include <string>
#include <vector>

namespace vh::test
{

// The ammunition world with the item inspector: its window (below the collections, with the five buttons in
// a row, each bound to its operation) and, on an object of its own, the inspector and the unloader.
class InspectorWorld : public AmmoWorld
{
public:
    explicit InspectorWorld(const platform::MemoryKeyValueStore* committedSave = nullptr) : AmmoWorld(committedSave)
    {
        // Has to come before Build, because the JSON names the component types by string.
        RegisterInspectorComponents();
        // The settings store is shared, so a language set by an earlier test would otherwise show
        // up in the texts.
        SettingsStore::Get().SetString("Language", "ENGLISH");
        std::string buttons;
        // Paired by index with the operations below; keep both lists in the same order. The names
        // also become path parts for the inspector's references and for Press.
        const char* names[] = {"Consume", "Dismantle", "Split", "Drop", "Unload"};
        const char* operations[] = {"On_ConsumeClicked", "On_DismantleClicked", "On_SplitClicked", "On_DropClicked",
                                    "On_UnloadClicked"};
        // The x position is 10 + 70 * i, giving 10, 80, 150, 220 and 290; with a width of 64 this
        // leaves 6 between neighbours. Only the first entry goes without a leading comma.
        for (int i = 0; i < 5; ++i)
            buttons += std::string(i ? "," : "") + R"({"name": ")" + names[i] + R"(", "components": [
                {"type": "RectTransform", "m_AnchorMin": [0, 0], "m_AnchorMax": [0, 0], "m_Pivot": [0, 0],
                 "m_SizeDelta": [64, 64], "m_AnchoredPosition": [)" +
                       std::to_string(10 + 70 * i) + R"(, 130]},
                {"type": "Image"},
                {"type": "Button", "m_OnClick": [{"m_Target": "/Canvas/Inspector", "m_Component": "ItemInspector",
                                                  "m_Operation": ")" +
                       operations[i] + R"("}]}],
                "children": [{"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]})";
        // Full path of the window, used for the inspector's references and for the lookup after
        // the build.
        const std::string w = "/Canvas/Inspector/Window";
        // The window starts inactive. The child list ends in a comma before the buttons are
        // appended, so the button string must not be empty or begin with a comma.
        const std::string windowJson = R"({"name": "Window", "active": false, "components": [
            {"type": "RectTransform", "m_AnchorMin": [0, 0], "m_AnchorMax": [0, 0], "m_Pivot": [0, 0],
             "m_SizeDelta": [600, 200], "m_AnchoredPosition": [0, 400]}, {"type": "Image"}],
            "children": [
              {"name": "Name", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
              {"name": "Main", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
              {"name": "Secondary", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
              {"name": "Third", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
              {"name": "Magazine", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
              {"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
              {"name": "Bar", "components": [{"type": "RectTransform"}, {"type": "Image"}], "children": [
                {"name": "Fill", "components": [{"type": "RectTransform"}, {"type": "Image", "m_FillMethod": 1}]}]},
              )" + buttons + "]}";
        // The inspector sits on the parent, which stays active while the window below it is
        // hidden. The buttons find it through "/Canvas/Inspector", so this name and the canvas as
        // parent are part of the wiring.
        inspectorObject =
            Build(R"({"name": "Inspector", "components": [
            {"type": "RectTransform", "m_AnchorMin": [0, 0], "m_AnchorMax": [0, 0], "m_SizeDelta": [0, 0]},
            {"type": "ItemInspector", "m_Window": ")" +
                      w + R"(", "m_ItemName": ")" + w + R"(/Name", "m_MainDescription": ")" + w +
                      R"(/Main", "m_SecondaryDescription": ")" + w + R"(/Secondary", "m_ThirdDescription": ")" + w +
                      R"(/Third", "m_Magazine": ")" + w + R"(/Magazine", "m_Icon": ")" + w +
                      R"(/Icon", "m_DurabilityBar": ")" + w + R"(/Bar", "m_ConsumeButton": ")" + w +
                      R"(/Consume", "m_DismantleButton": ")" + w + R"(/Dismantle", "m_SplitButton": ")" + w +
                      R"(/Split", "m_DropButton": ")" + w + R"(/Drop", "m_UnloadButton": ")" + w +
                      R"(/Unload", "m_SplitLabel": ")" + w + R"(/Split/Label", "m_UnloadLabel": ")" + w +
                      R"(/Unload/Label"},
            {"type": "ItemUnload"}], "children": [)" +
                      windowJson + "]}",
                  canvasObject);
        window = GetScene().FindByPath(w);
        inspector = inspectorObject ? inspectorObject->GetComponent<ItemInspector>() : nullptr;
        // A mistake in the JSON shows up here as a missing inspector. The logged lines are turned
        // into test failures so that the cause can be read; a fatal assertion cannot be used in a
        // constructor.
        if (!inspector)
            for (const engine::LogLine& line : Log().Lines())
                ADD_FAILURE() << line.text;
        // One frame for the new components before a test sends its first tap.
        Step();
    }

    // A finger tap on inventory slot `i` (down and up in one frame), then a frame.
    void TapInventory(std::size_t i)
    {
        eventSystem->SimulateClick(Centre(*inventoryContainer, i));
        Step();
    }
    // The same tap as on the inventory, aimed at the hotbar's container.
    void TapHotbar(std::size_t i)
    {
        eventSystem->SimulateClick(Centre(*hotbarContainer, i));
        Step();
    }
    // A tap on a button of the window, as a player presses it.
    void Press(const std::string& button)
    {
        // The name must be one of the five buttons, as the result is used without a check for
        // null.
        engine::GameObject* go = GetScene().FindByPath("/Canvas/Inspector/Window/" + button);
        eventSystem->SimulateClick(go->GetComponent<engine::RectTransform>()->ScreenRect().Center());
        Step();
    }
    // Takes a path below the window, such as "Name" or "Split/Label". A missing object or one
    // without a Text gives "?", which keeps it apart from a text that is empty.
    std::string Shows(const std::string& part)
    {
        const engine::GameObject* go = GetScene().FindByPath("/Canvas/Inspector/Window/" + part);
        const engine::Text* text = go ? go->GetComponent<engine::Text>() : nullptr;
        return text ? text->GetText() : "?";
    }
    // Asks both the inspector's own state and the window object, so a disagreement between them
    // counts as closed.
    bool Open() const { return inspector->IsOpen() && window->ActiveSelf(); }

    // These three are set once in the constructor and stay null if the build did not produce their
    // objects.
    engine::GameObject* window = nullptr;
    engine::GameObject* inspectorObject = nullptr;
    ItemInspector* inspector = nullptr;
};

} // namespace vh::test
