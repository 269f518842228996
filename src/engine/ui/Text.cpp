/*
 * Reads and checks a label's settings, hands its text to the rich-text parser and picks the font
 * size it is drawn at. DrawnFontSize searches for the largest size that TextMeasure says fits the
 * box and keeps the last answer in m_Fit, which is reused while the text, the box and the font
 * settings compared there stay the same.
 */
#include "engine/ui/Text.h"

#include "engine/core/Config.h"
#include "engine/ui/TextMeasure.h"

#include <algorithm>

namespace vh::engine
{

Text::Text() { m_RaycastTarget = false; }

void Text::Configure(const Config& c)
{
    Graphic::Configure(c);
    c.Read("m_Text", m_Text);
    c.Read("m_FontSize", m_FontSize);
    c.Read("m_Alignment", m_Alignment);
    c.Read("m_RichText", m_RichText);
    c.Read("m_Bold", m_Bold);
    c.Read("m_LineSpacing", m_LineSpacing);
    c.Read("m_BestFit", m_BestFit);
    c.Read("m_MinFontSize", m_MinFontSize);
    if (m_FontSize <= 0)
        c.Fail("m_FontSize", "must be larger than zero");
    // Only a best-fit text shrinks; a small fixed text keeps the default minimum without being wrong.
    if (m_BestFit && (m_MinFontSize <= 0 || m_MinFontSize > m_FontSize))
        c.Fail("m_MinFontSize", "must be larger than zero and at most m_FontSize");
    if (m_Alignment < TextAlignment::UpperLeft || m_Alignment > TextAlignment::LowerRight)
        c.Fail("m_Alignment", "must be 0 (upper left) to 8 (lower right)");
}

StyledText Text::Runs() const { return RichText::Parse(m_Text, m_Color, m_RichText, m_Bold); }

// With rich text off, tags are ordinary characters and the player sees them.
std::string Text::PlainText() const { return m_RichText ? RichText::Plain(m_Text) : m_Text; }

int Text::DrawnFontSize(const Vector2& box) const
{
    // The setters do no checks, so the minimum can reach the font size after Configure; there is
    // then no range to search.
    if (!m_BestFit || m_MinFontSize >= m_FontSize)
        return m_FontSize;
    FitMemo& memo = m_Fit;
    // A result of 0 marks a memo that was not filled yet.
    if (memo.result > 0 && memo.text == m_Text && memo.box.x == box.x && memo.box.y == box.y &&
        memo.fontSize == m_FontSize && memo.minFontSize == m_MinFontSize && memo.lineSpacing == m_LineSpacing &&
        memo.bold == m_Bold && memo.richText == m_RichText)
        return memo.result;
    const StyledText runs = Runs();
    // Runs with a size of their own shrink with the text.
    auto fits = [&](int size) {
        // Each try scales a fresh copy of the runs, so rounding does not add up. In a size 14 text
        // tried at 7, a run of 20 becomes 10. The floor of 1 matters because 0 would mean the
        // text's own size.
        StyledText scaled = runs;
        for (TextRun& run : scaled.runs)
            if (run.size > 0)
                run.size = std::max(1, run.size * size / m_FontSize);
        return TextMeasure::Fits(scaled, static_cast<float>(size), m_LineSpacing, box);
    };
    int result = m_MinFontSize;
    if (fits(m_FontSize))
        result = m_FontSize;
    else
    {
        // Fitting only gets easier as the size goes down: the largest fitting size lies in [low, high).
        int low = m_MinFontSize, high = m_FontSize;
        // From 10 to 14: 12 fits, 13 does not, so the result is 12. The minimum itself is not
        // tried; if nothing fits, low stays there and is returned.
        while (high - low > 1)
        {
            const int middle = (low + high) / 2;
            (fits(middle) ? low : high) = middle;
        }
        result = low;
    }
    memo = {m_Text, box, m_FontSize, m_MinFontSize, m_LineSpacing, m_Bold, m_RichText, result};
    return result;
}

} // namespace vh::engine
