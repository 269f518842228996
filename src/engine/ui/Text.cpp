#include "engine/ui/Text.h"

#include "engine/core/Config.h"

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
    if (m_FontSize <= 0)
        c.Fail("m_FontSize", "must be larger than zero");
    if (m_Alignment < TextAlignment::UpperLeft || m_Alignment > TextAlignment::LowerRight)
        c.Fail("m_Alignment", "must be 0 (upper left) to 8 (lower right)");
}

StyledText Text::Runs() const { return RichText::Parse(m_Text, m_Color, m_RichText, m_Bold); }

std::string Text::PlainText() const { return m_RichText ? RichText::Plain(m_Text) : m_Text; }

} // namespace vh::engine
