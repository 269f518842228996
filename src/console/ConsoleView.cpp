/*
 * Holds the console's input line, history and recent output, and shows them in the layout's text
 * components. Characters arrive through TypeText and editing keys through Update; Submit hands the
 * line to the ConsoleSystem, whose output comes back through AddLine. Changes to the shown text
 * end in Refresh, which rebuilds both texts from the stored state. Attach has to come first:
 * without a panel IsOpen stays false and typing is ignored.
 */
#include "console/ConsoleView.h"

#include "console/ConsoleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace vh
{
namespace
{
// Enough to scroll back through a long script's output in the log instead.
constexpr std::size_t kKeptLines = 200;
} // namespace

void ConsoleView::Attach(ConsoleSystem& system)
{
    m_System = &system;
    engine::Transform& t = GetTransform();
    // Parts the layout lacks stay null; the code that uses them checks for that.
    if (engine::Transform* panel = t.Find("Panel"))
        m_Panel = &panel->GetGameObject();
    if (engine::Transform* open = t.Find("Open"))
    {
        m_OpenButton = &open->GetGameObject();
        if (auto* button = open->GetGameObject().GetComponent<engine::Button>())
        {
            engine::Ref<ConsoleView> self(this);
            button->AddClickListener([self] {
                if (ConsoleView* view = self.Get())
                    view->Toggle();
            });
        }
    }
    if (engine::Transform* output = t.Find("Panel/Output"))
        m_OutputText = output->GetGameObject().GetComponent<engine::Text>();
    if (engine::Transform* input = t.Find("Panel/Input"))
        m_InputText = input->GetGameObject().GetComponent<engine::Text>();
    // The system keeps its outputs for good, so this one can outlive the view; the Ref then gives
    // null and the line is skipped.
    engine::Ref<ConsoleView> self(this);
    system.AddOutput([self](std::string_view line) {
        if (ConsoleView* view = self.Get())
            view->AddLine(line);
    });
    Refresh();
}

void ConsoleView::Update()
{
    using engine::Input;
    using engine::KeyCode;
    if (engine::InputSystem* input = Input::System();
        input && !input->Touches().empty() && m_OpenButton && !m_OpenButton->ActiveSelf())
        m_OpenButton->SetActive(true);
    // Handled before the open check because the key must also work while closed.
    if (Input::GetKeyDown(KeyCode::BackQuote))
    {
        Toggle();
        return;
    }
    if (!IsOpen())
        return;
    if (Input::GetKeyDown(KeyCode::Escape))
        SetOpen(false);
    else if (Input::GetKeyDown(KeyCode::Return))
        Submit();
    else if (Input::GetKeyDown(KeyCode::Backspace))
        Backspace();
    else if (Input::GetKeyDown(KeyCode::UpArrow))
        HistoryBack();
    else if (Input::GetKeyDown(KeyCode::DownArrow))
        HistoryForward();
}

bool ConsoleView::IsOpen() const { return m_Panel && m_Panel->ActiveSelf(); }

void ConsoleView::SetOpen(bool open)
{
    if (m_Panel)
        m_Panel->SetActive(open);
    Refresh();
}

void ConsoleView::TypeText(std::string_view text)
{
    if (!IsOpen())
        return;
    // The cast keeps UTF-8 bytes from 0x80 up, which a signed char would make negative and so drop
    // as control characters. A tab becomes a space.
    for (char c : text)
        if (c != '`' && (static_cast<unsigned char>(c) >= 0x20 || c == '\t'))
            m_Input += c == '\t' ? ' ' : c;
    Refresh();
}

void ConsoleView::Backspace()
{
    // Continuation bytes have the form 10xxxxxx. For a two-byte character C3 A9 the loop removes
    // A9 and the step after it removes C3.
    while (!m_Input.empty() && (static_cast<unsigned char>(m_Input.back()) & 0xC0) == 0x80)
        m_Input.pop_back();
    if (!m_Input.empty())
        m_Input.pop_back();
    Refresh();
}

void ConsoleView::Submit()
{
    // A line that is empty or only spaces is cleared without being run or entering the history.
    if (m_Input.find_first_not_of(' ') == std::string::npos)
    {
        m_Input.clear();
        Refresh();
        return;
    }
    if (m_History.empty() || m_History.back() != m_Input)
        m_History.push_back(m_Input);
    // An index equal to the history's size stands for the new line below the newest entry, so the
    // next up arrow recalls what was just run.
    m_HistoryIndex = m_History.size();
    if (m_System)
        m_System->Submit(m_Input);
    m_Input.clear();
    Refresh();
}

void ConsoleView::HistoryBack()
{
    if (m_HistoryIndex == 0)
        return;
    m_Input = m_History[--m_HistoryIndex];
    Refresh();
}

void ConsoleView::HistoryForward()
{
    if (m_HistoryIndex >= m_History.size())
        return;
    ++m_HistoryIndex;
    // With 3 entries, going down from index 2 gives 3, past the newest, and the input becomes
    // empty.
    m_Input = m_HistoryIndex < m_History.size() ? m_History[m_HistoryIndex] : std::string();
    Refresh();
}

void ConsoleView::AddLine(std::string_view line)
{
    m_Lines.emplace_back(line);
    while (m_Lines.size() > kKeptLines)
        m_Lines.pop_front();
    Refresh();
}

std::vector<std::string> ConsoleView::VisibleLines() const
{
    // Clamped at both ends: 5 stored lines with 14 visible shows 5, and a negative m_VisibleLines
    // shows none instead of wrapping to a huge count.
    const std::size_t shown = std::min(m_Lines.size(), static_cast<std::size_t>(std::max(m_VisibleLines, 0)));
    return {m_Lines.end() - static_cast<std::ptrdiff_t>(shown), m_Lines.end()};
}

void ConsoleView::Refresh()
{
    // The prompt and the trailing underscore exist only on screen; m_Input holds just what was
    // typed.
    if (engine::Text* input = m_InputText.Get())
        input->SetText("> " + m_Input + "_");
    if (engine::Text* output = m_OutputText.Get())
    {
        std::string text;
        for (const std::string& line : VisibleLines())
            text += (text.empty() ? "" : "\n") + line;
        output->SetText(std::move(text));
    }
}

} // namespace vh
