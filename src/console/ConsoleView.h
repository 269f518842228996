#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace vh::engine
{
class GameObject;
class Text;
} // namespace vh::engine

namespace vh
{

class ConsoleSystem;

// The console in the window (layout content/ui/Console.json): the backquote key opens and closes it, and so
// does a small on-screen button that appears once the screen has been touched. While open: a one-line input
// with a history (up and down arrows), Return runs the line, Escape closes, and the pane shows the last lines
// of console output. Typed characters come from the window's text input through TypeText, so any keyboard
// layout and the phone's on-screen keyboard work.
class ConsoleView : public engine::Component
{
public:
    int m_VisibleLines = 14;

    void Update() override;

    // Finds the layout's parts below this object and joins the console: typed lines go to it, its output
    // comes to the pane.
    void Attach(ConsoleSystem& system);

    bool IsOpen() const;
    void SetOpen(bool open);
    void Toggle() { SetOpen(!IsOpen()); }

    // UTF-8 text as typed; ignored while closed. The backquote is the toggle key, never part of a line.
    void TypeText(std::string_view text);
    // Removes the last character (a whole UTF-8 sequence).
    void Backspace();
    // Runs the input line and keeps it in the history.
    void Submit();
    void HistoryBack();
    void HistoryForward();

    const std::string& InputLine() const { return m_Input; }
    void AddLine(std::string_view line);
    // The lines shown in the pane, oldest first.
    std::vector<std::string> VisibleLines() const;

private:
    void Refresh();

    ConsoleSystem* m_System = nullptr;
    engine::Ref<engine::GameObject> m_Panel;
    engine::Ref<engine::GameObject> m_OpenButton;
    engine::Ref<engine::Text> m_OutputText;
    engine::Ref<engine::Text> m_InputText;
    std::string m_Input;
    std::deque<std::string> m_Lines;
    std::vector<std::string> m_History;
    std::size_t m_HistoryIndex = 0;
};

} // namespace vh
