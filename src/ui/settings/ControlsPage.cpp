/*
 * Runs the controls page: a paged table of actions with a keyboard and a gamepad cell each, and
 * the rebinding that starts from a cell. Choosing a cell goes from Idle to Waiting, where Update
 * passes device presses to Offer. A free input is bound at once; one that another action holds
 * leads to Clash, until the player keeps the old binding or takes the new one. Every way out goes
 * through Finish. Configure has to run before Start, which finds the rows through the references
 * read there.
 */
#include "ui/settings/ControlsPage.h"

#include "engine/core/Component.h"
#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/settings/ComfortTexts.h"

namespace vh
{
namespace
{
using Device = ControlBindings::Device;

const engine::Color kCell{0.17f, 0.36f, 0.49f, 1.f};
const engine::Color kFixedCell{0.12f, 0.17f, 0.21f, 1.f};
const engine::Color kWaitingCell{0.85f, 0.55f, 0.1f, 1.f};

void SetActive(const engine::Ref<engine::GameObject>& object, bool active)
{
    if (engine::GameObject* go = object.Get())
        go->SetActive(active);
}

// Gives null when the row has no such child; Refresh tests each reference before use, so an
// incomplete row is drawn as far as it goes.
engine::Text* ChildText(engine::GameObject& parent, const char* name)
{
    engine::Transform* child = parent.GetTransform().Find(name);
    return child ? child->GetGameObject().GetComponentInChildren<engine::Text>(true) : nullptr;
}

// The button has to sit on the named child itself, while ChildText searches inside it.
engine::Button* ChildButton(engine::GameObject& parent, const char* name)
{
    engine::Transform* child = parent.GetTransform().Find(name);
    return child ? child->GetGameObject().GetComponent<engine::Button>() : nullptr;
}

// In English, {"A", "Left"} reads "A / Left", and an empty list reads as the dash of an unbound
// cell.
std::string Joined(const std::vector<std::string>& names, Language language)
{
    if (names.empty())
        return std::string(ComfortTexts::Unbound(language));
    std::string out;
    for (const std::string& name : names)
        out += (out.empty() ? "" : " / ") + std::string(ComfortTexts::Input(name, language));
    return out;
}
} // namespace

ControlsPage::ControlsPage(engine::Component& host) : m_Host(host) {}

void ControlsPage::Configure(const engine::Config& c)
{
    c.ReadRef("ControlsRows", m_Rows);
    c.ReadRef("ControlsPageNumber", m_PageNumber);
    c.ReadRef("ControlsPrompt", m_Prompt);
    c.ReadRef("ControlsPromptText", m_PromptText);
    c.ReadRef("ClashKeepButton", m_KeepButton);
    c.ReadRef("ClashTakeButton", m_TakeButton);
}

// Looked up on each call and possibly null, so callers test it before use.
engine::InputSystem* ControlsPage::Input() const
{
    return m_Host.GetScene().GetEngine().GetSystem<engine::InputSystem>();
}

// Listed from the defaults, so clearing a binding neither removes its row nor shifts the rows
// after it.
std::vector<ControlBindings::Action> ControlsPage::Actions() const
{
    const engine::InputSystem* input = Input();
    return input ? ControlBindings::Actions(input->DefaultBindings()) : std::vector<ControlBindings::Action>{};
}

int ControlsPage::PageCount() const
{
    const int actions = static_cast<int>(Actions().size());
    // Rounds up, so one action more than fills a page gives a second page. At least one page is
    // reported even with no actions, which keeps the upper bound of the clamp in Refresh from
    // falling below zero.
    return std::max(1, (actions + RowsPerPage - 1) / RowsPerPage);
}

void ControlsPage::Start()
{
    // Emptied first, so a second Start does not append the rows twice.
    m_RowSlots.clear();
    if (engine::GameObject* rows = m_Rows.Get())
        for (int i = 1; i <= RowsPerPage; ++i)
        {
            engine::Transform* slot = rows->GetTransform().Find("Row" + std::to_string(i));
            if (!slot)
            {
                engine::Log::Warning("The controls page '" + rows->Path() + "' has no Row" + std::to_string(i));
                continue;
            }
            engine::GameObject& row = slot->GetGameObject();
            m_RowSlots.push_back({ChildText(row, "Action"), ChildButton(row, "Keyboard"), ChildText(row, "Keyboard"),
                                  ChildButton(row, "Gamepad"), ChildText(row, "Gamepad")});
        }
    SetActive(m_Prompt, false);
    // Set before Refresh, which draws the names in this language.
    m_Language = CurrentLanguage();
    Refresh();
}

void ControlsPage::WriteLabels(Language language)
{
    m_Language = language;
    Refresh();
    // A prompt that is open during a language change is asked again in the new language. The state
    // and the chosen action stay, so the player can go on answering.
    if (m_State == State::Waiting && m_Action)
        Ask(ComfortTexts::WaitingFor(m_Action->name, m_Device == Device::Gamepad, language), false);
    else if (m_State == State::Clash && m_Action && m_Clashing)
        Ask(ComfortTexts::Clash(m_Pressed, m_Clashing->name, language), true);
}

// Reads the bindings in force, not the defaults that the list of actions comes from.
std::string ControlsPage::Shown(const ControlBindings::Action& action, Device device) const
{
    const engine::InputSystem* input = Input();
    return input ? Joined(ControlBindings::BoundNames(input->Bindings(), action, device), m_Language) : "";
}

std::optional<ControlBindings::Action> ControlsPage::ActionAt(int row) const
{
    std::vector<ControlBindings::Action> actions = Actions();
    // Rows count from 1, pages from 0: row 1 of the second page is index RowsPerPage. The check on
    // `row` below stops a number past the page's end from reaching an action of the next page.
    const int index = m_Page * RowsPerPage + row - 1;
    if (row < 1 || row > RowsPerPage || index < 0 || index >= static_cast<int>(actions.size()))
        return std::nullopt;
    return std::move(actions[static_cast<std::size_t>(index)]);
}

void ControlsPage::Refresh()
{
    const std::vector<ControlBindings::Action> actions = Actions();
    // Comes before any row is drawn, since the indexes below are worked out from the page.
    m_Page = std::clamp(m_Page, 0, PageCount() - 1);
    for (std::size_t i = 0; i < m_RowSlots.size(); ++i)
    {
        const Row& slot = m_RowSlots[i];
        const std::size_t index = static_cast<std::size_t>(m_Page * RowsPerPage) + i;
        // Points into the local list and is valid only during this call. Rows past the last action
        // get null, which empties their texts and hides their buttons.
        const ControlBindings::Action* action = index < actions.size() ? &actions[index] : nullptr;
        if (engine::Text* text = slot.action.Get())
            text->SetText(action ? std::string(ComfortTexts::Action(action->name, m_Language)) : "");
        const auto cell = [&](const engine::Ref<engine::Button>& button, const engine::Ref<engine::Text>& text,
                              Device device) {
            const bool rebindable =
                action && (device == Device::Keyboard ? action->keyboardRebindable : action->gamepadRebindable);
            // The cell stays marked during a clash as well as while waiting, since both belong to
            // the same rebinding.
            const bool waiting =
                action && m_State != State::Idle && m_Action && m_Action->name == action->name && m_Device == device;
            if (engine::Text* t = text.Get())
                t->SetText(action ? Shown(*action, device) : "");
            if (engine::Button* b = button.Get())
            {
                b->SetInteractable(rebindable);
                b->GetGameObject().SetActive(action != nullptr);
                if (auto* image = b->GetGameObject().GetComponent<engine::Image>())
                    image->SetColor(waiting ? kWaitingCell : rebindable ? kCell : kFixedCell);
            }
        };
        cell(slot.keyboard, slot.keyboardText, Device::Keyboard);
        cell(slot.gamepad, slot.gamepadText, Device::Gamepad);
    }
    if (engine::Text* number = m_PageNumber.Get())
        number->SetText(std::to_string(m_Page + 1) + " / " + std::to_string(PageCount()));
}

void ControlsPage::StartWaiting(int row, Device device)
{
    const std::optional<ControlBindings::Action> action = ActionAt(row);
    // Asked again here although Refresh makes such cells non-interactable, so a direct call cannot
    // start a wait that no press could end with a binding.
    if (!action || !(device == Device::Keyboard ? action->keyboardRebindable : action->gamepadRebindable))
        return;
    // Choosing another cell during a wait or a clash simply moves the wait there; nothing was
    // stored for the first one.
    m_Action = *action;
    m_Device = device;
    m_State = State::Waiting;
    m_Clashing.reset();
    // The tap that chose the cell must not be taken as the new binding.
    if (engine::InputSystem* input = Input())
        input->ForgetPress();
    Ask(ComfortTexts::WaitingFor(action->name, device == Device::Gamepad, m_Language), false);
    Refresh();
}

void ControlsPage::BindKeyboard(int row) { StartWaiting(row, Device::Keyboard); }
void ControlsPage::BindGamepad(int row) { StartWaiting(row, Device::Gamepad); }

void ControlsPage::NextControlsPage()
{
    // Pages do not turn while a rebinding is open, which keeps the marked cell in view.
    if (m_State != State::Idle || m_Page + 1 >= PageCount())
        return;
    ++m_Page;
    Refresh();
}

void ControlsPage::PreviousControlsPage()
{
    if (m_State != State::Idle || m_Page == 0)
        return;
    --m_Page;
    Refresh();
}

void ControlsPage::Ask(const std::string& text, bool clash)
{
    SetActive(m_Prompt, true);
    if (engine::Text* prompt = m_PromptText.Get())
        prompt->SetText(text);
    // The two answers belong to a clash only; a plain wait hides them, including any left over
    // from a clash before it.
    SetActive(m_KeepButton, clash);
    SetActive(m_TakeButton, clash);
}

// Clears the chosen and the clashing action, so callers that still need their names, as the log
// lines do, have to use them first. The state is reset before Refresh, which would otherwise leave
// the cell marked.
void ControlsPage::Finish()
{
    m_State = State::Idle;
    m_Action.reset();
    m_Clashing.reset();
    m_Pressed.clear();
    SetActive(m_Prompt, false);
    Refresh();
}

void ControlsPage::Update()
{
    engine::InputSystem* input = Input();
    engine::DevicePress press;
    // The state is tested first, so the page takes a press from the input system only while it
    // waits for one.
    if (m_State == State::Waiting && input && input->TakePress(press))
        Offer(press);
}

void ControlsPage::Offer(const engine::DevicePress& press)
{
    if (m_State != State::Waiting || !m_Action)
        return;
    // Tested before the device, so Escape also ends a wait for a gamepad button. It follows that
    // Escape itself cannot be bound from this page.
    if (!press.gamepad && press.name == "Escape")
    {
        CancelBinding();
        return;
    }
    // A press from the other device, or one the action cannot take, such as a mouse button for
    // "Horizontal Negative", is dropped and the wait goes on.
    if (press.gamepad != (m_Device == Device::Gamepad) || !ControlBindings::Accepts(*m_Action, m_Device, press.name))
        return;
    engine::InputSystem* input = Input();
    if (!input)
        return;
    // Kept because TakeNewBinding and WriteLabels need the name after this press is gone.
    m_Pressed = press.name;
    // The action itself is left out of the search, so pressing the input it already has is no
    // clash and simply stores it again.
    m_Clashing = ControlBindings::Holder(input->Bindings(), press.name, m_Device, m_Action->name);
    if (m_Clashing)
    {
        m_State = State::Clash;
        Ask(ComfortTexts::Clash(press.name, m_Clashing->name, m_Language), true);
        return;
    }
    ControlBindings::Bind(*input, *m_Action, m_Device, press.name);
    engine::Log::Info(m_Action->name + " is bound to " + press.name + " on the " +
                      (m_Device == Device::Gamepad ? "gamepad" : "keyboard"));
    Finish();
}

void ControlsPage::KeepOldBinding()
{
    // Nothing is stored before a clash is answered, so closing the prompt is all that keeping the
    // old binding takes.
    if (m_State == State::Clash)
        Finish();
}

void ControlsPage::TakeNewBinding()
{
    engine::InputSystem* input = Input();
    if (m_State != State::Clash || !input || !m_Action || !m_Clashing)
        return;
    // One call stores both sides, so the input moves from one action to the other in a single
    // apply. The pointer leads into m_Clashing and holds until Finish clears it.
    ControlBindings::Bind(*input, *m_Action, m_Device, m_Pressed, &*m_Clashing);
    engine::Log::Info(m_Action->name + " is bound to " + m_Pressed + " on the " +
                      (m_Device == Device::Gamepad ? "gamepad" : "keyboard") + "; " + m_Clashing->name +
                      " gives it up");
    Finish();
}

void ControlsPage::CancelBinding()
{
    if (m_State != State::Idle)
        Finish();
}

void ControlsPage::ResetBindings()
{
    if (engine::InputSystem* input = Input())
        ControlBindings::ResetAll(*input);
    // Also closes an open wait or clash, since the clash was found in bindings that no longer
    // apply, and redraws the cells.
    Finish();
}

// Reports what the page shows as lines of text. Actions appear under their internal names, but the
// bindings are worded in the page's current language, so the output changes with it.
std::vector<std::string> ControlsPage::Describe() const
{
    std::vector<std::string> lines;
    lines.push_back("page " + std::to_string(m_Page + 1) + " of " + std::to_string(PageCount()));
    const std::vector<ControlBindings::Action> actions = Actions();
    for (int row = 1; row <= RowsPerPage; ++row)
    {
        const std::size_t index = static_cast<std::size_t>(m_Page * RowsPerPage + row - 1);
        // The last page may be partly filled; its lines end with the last action.
        if (index >= actions.size())
            break;
        const ControlBindings::Action& action = actions[index];
        lines.push_back("row " + std::to_string(row) + " " + action.name + " keyboard \"" +
                        Shown(action, Device::Keyboard) + "\" gamepad \"" + Shown(action, Device::Gamepad) + "\"");
    }
    if (m_State != State::Idle && m_PromptText)
        lines.push_back(std::string(m_State == State::Clash ? "asking " : "waiting ") + "\"" + m_PromptText->GetText() +
                        "\"");
    return lines;
}

} // namespace vh
