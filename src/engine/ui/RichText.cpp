/*
 * Cuts marked-up text into runs of one style on one line. Parser walks the text once and gathers
 * characters in m_Pending; a line break or an accepted tag flushes them into a run before the line
 * or style changes. Opening tags push the style they replace onto a stack and closing tags pop it.
 * Plain parses too, then joins the runs back together with their line breaks.
 */
#include "engine/ui/RichText.h"

#include <charconv>

namespace vh::engine
{
namespace
{

enum class TagKind
{
    Color,
    Bold,
    Italic,
    Size,
};

struct Style
{
    Color color;
    bool bold = false;
    bool italic = false;
    int size = 0;
};

// A tag still open. It keeps the whole earlier style, so closing it needs no knowledge of what the
// tag changed.
struct Open
{
    TagKind kind;
    Style before;
};

std::string_view Unquote(std::string_view v)
{
    // The length check keeps a single quote character from counting as both ends.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

class Parser
{
public:
    Parser(const Color& base, bool bold) : m_Base(base)
    {
        m_Style.color = base;
        m_Style.bold = bold;
    }

    StyledText Run(std::string_view text, bool rich)
    {
        std::size_t i = 0;
        while (i < text.size())
        {
            const char c = text[i];
            if (c == '\n')
            {
                // Flush takes the line number from lineCount, so it must run before the count goes
                // up. An empty line leaves no run, only a higher count.
                Flush();
                ++m_Out.lineCount;
                ++i;
                continue;
            }
            // Carriage returns are dropped, so "\r\n" counts as one break.
            if (c == '\r')
            {
                ++i;
                continue;
            }
            if (rich && c == '<')
            {
                const std::size_t end = text.find('>', i + 1);
                // A refused or overlong tag falls through: its '<' is kept as an ordinary
                // character and scanning goes on right after it.
                if (end != std::string_view::npos && end - i < 128 && Tag(text.substr(i + 1, end - i - 1)))
                {
                    i = end + 1;
                    continue;
                }
            }
            m_Pending.push_back(c);
            ++i;
        }
        Flush();
        // The result is moved out, so a Parser serves for one Run.
        return std::move(m_Out);
    }

private:
    bool Tag(std::string_view tag)
    {
        // In "a < b <b>" the first '<' finds the '>' of the real tag. Refusing text with another
        // '<' inside lets that tag be read on its own later.
        if (tag.empty() || tag.find('<') != std::string_view::npos || tag.find('\n') != std::string_view::npos)
            return false;
        if (tag.front() == '/')
        {
            TagKind kind;
            if (!KindOf(tag.substr(1), kind) || m_Open.empty() || m_Open.back().kind != kind)
                return false;
            Flush();
            m_Style = m_Open.back().before;
            m_Open.pop_back();
            return true;
        }
        // Changes go into a copy, so a tag with a bad value leaves the current style alone.
        Style next = m_Style;
        TagKind kind;
        if (tag == "b")
        {
            kind = TagKind::Bold;
            next.bold = true;
        }
        else if (tag == "i")
        {
            kind = TagKind::Italic;
            next.italic = true;
        }
        else if (tag.starts_with("color="))
        {
            Color color;
            if (!Color::Parse(std::string(Unquote(tag.substr(6))), color))
                return false;
            // The base alpha is used, not that of the enclosing tag, so nested colours are faded
            // once: base 0.5 and tag 0.8 give 0.4.
            color.a *= m_Base.a;
            kind = TagKind::Color;
            next.color = color;
        }
        else if (tag.starts_with("size="))
        {
            const std::string_view v = Unquote(tag.substr(5));
            int size = 0;
            const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), size);
            // The number must fill the whole value: "12px" stops at the 'p' and is refused, as are
            // zero, negative and overflowing sizes.
            if (ec != std::errc() || end != v.data() + v.size() || size <= 0)
                return false;
            kind = TagKind::Size;
            next.size = size;
        }
        else
        {
            return false;
        }
        // Pending characters still belong to the old style, so they go out before it is replaced.
        Flush();
        m_Open.push_back({kind, m_Style});
        m_Style = next;
        return true;
    }

    static bool KindOf(std::string_view name, TagKind& kind)
    {
        if (name == "color")
            kind = TagKind::Color;
        else if (name == "b")
            kind = TagKind::Bold;
        else if (name == "i")
            kind = TagKind::Italic;
        else if (name == "size")
            kind = TagKind::Size;
        else
            return false;
        return true;
    }

    void Flush()
    {
        if (m_Pending.empty())
            return;
        const int line = m_Out.lineCount - 1;
        if (!m_Out.runs.empty())
        {
            TextRun& last = m_Out.runs.back();
            // Text that returns to the same style on the same line joins the last run: "a<b></b>b"
            // gives one run, "ab".
            if (last.line == line && last.color == m_Style.color && last.bold == m_Style.bold &&
                last.italic == m_Style.italic && last.size == m_Style.size)
            {
                last.text += m_Pending;
                m_Pending.clear();
                return;
            }
        }
        m_Out.runs.push_back({std::move(m_Pending), m_Style.color, m_Style.bold, m_Style.italic, m_Style.size, line});
        // A moved-from string has no specified content, so it is cleared before reuse.
        m_Pending.clear();
    }

    Color m_Base;
    Style m_Style;
    std::vector<Open> m_Open;
    std::string m_Pending;
    StyledText m_Out;
};

} // namespace

StyledText RichText::Parse(std::string_view text, const Color& baseColor, bool richText, bool bold)
{
    return Parser(baseColor, bold).Run(text, richText);
}

std::string RichText::Plain(std::string_view text)
{
    const StyledText styled = Parse(text, Color::White());
    std::string out;
    int line = 0;
    for (const TextRun& run : styled.runs)
    {
        for (; line < run.line; ++line)
            out += '\n';
        out += run.text;
    }
    // Breaks after the last run have no run to announce them; they show only in lineCount.
    for (; line < styled.lineCount - 1; ++line)
        out += '\n';
    return out;
}

} // namespace vh::engine
