#pragma once

#include "engine/core/Object.h"
#include "ui/localisation/Language.h"
#include "ui/settings/ControlBindings.h"

#include <optional>
#include <string>
#include <vector>

namespace vh::engine
{
class Button;
class Component;
class Config;
class GameObject;
class InputSystem;
class Text;
struct DevicePress;
} // namespace vh::engine

namespace vh
{

// The controls page of the comfort panel: every action of the bindings with what it is bound to on the
// keyboard and mouse and on the gamepad, a page of RowsPerPage rows at a time. A tap on a cell waits for the
// next key or button of that device (Escape, or the cancel button, gives up); an input another action holds
// asks which of the two keeps it; "RESET TO DEFAULTS" brings back content/input.json. Every choice is kept
// by ControlBindings in the settings store and in force at once.
//
// Content fields: "ControlsRows" (its children "Row1" ... each hold an "Action" text and the buttons
// "Keyboard" and "Gamepad", each with a "Text"), "ControlsPageNumber" (a text), "ControlsPrompt" (the object
// shown while waiting or asking), "ControlsPromptText", "ClashKeepButton", "ClashTakeButton".
class ControlsPage
{
public:
    static constexpr int RowsPerPage = 9;

    enum class State
    {
        Idle,
        Waiting,
        Clash,
    };

    explicit ControlsPage(engine::Component& host);

    void Configure(const engine::Config& config);
    void Start();
    // Takes the device's press while waiting; the owner calls it every frame.
    void Update();
    void WriteLabels(Language language);

    // The operations of the page's buttons; a row is 1 … RowsPerPage on the page shown.
    void BindKeyboard(int row);
    void BindGamepad(int row);
    void NextControlsPage();
    void PreviousControlsPage();
    void KeepOldBinding();
    void TakeNewBinding();
    void CancelBinding();
    void ResetBindings();

    // What a device's press does while the page waits: binds it, asks about a clash, cancels (Escape), or
    // is left out (another device, or an input the action cannot take).
    void Offer(const engine::DevicePress& press);

    State GetState() const { return m_State; }
    int Page() const { return m_Page; }
    int PageCount() const;
    // One line per action of the page shown, and the question if one is asked, for the console.
    std::vector<std::string> Describe() const;

private:
    struct Row
    {
        engine::Ref<engine::Text> action;
        engine::Ref<engine::Button> keyboard;
        engine::Ref<engine::Text> keyboardText;
        engine::Ref<engine::Button> gamepad;
        engine::Ref<engine::Text> gamepadText;
    };
    engine::InputSystem* Input() const;
    std::vector<ControlBindings::Action> Actions() const;
    std::optional<ControlBindings::Action> ActionAt(int row) const;
    void StartWaiting(int row, ControlBindings::Device device);
    void Ask(const std::string& text, bool clash);
    void Finish();
    void Refresh();
    std::string Shown(const ControlBindings::Action& action, ControlBindings::Device device) const;

    engine::Component& m_Host;
    engine::Ref<engine::GameObject> m_Rows;
    engine::Ref<engine::Text> m_PageNumber;
    engine::Ref<engine::GameObject> m_Prompt;
    engine::Ref<engine::Text> m_PromptText;
    engine::Ref<engine::GameObject> m_KeepButton;
    engine::Ref<engine::GameObject> m_TakeButton;
    std::vector<Row> m_RowSlots;
    int m_Page = 0;
    State m_State = State::Idle;
    std::optional<ControlBindings::Action> m_Action;
    ControlBindings::Device m_Device = ControlBindings::Device::Keyboard;
    std::string m_Pressed;
    std::optional<ControlBindings::Action> m_Clashing;
    Language m_Language = Language::English;
};

} // namespace vh
