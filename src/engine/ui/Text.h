#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

#include <string>

namespace vh::engine
{

// Where text sits in its rectangle.
enum class TextAlignment
{
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

// A UTF-8 label (the renderer's font covers the Turkish letters), with rich-text tags and line breaks.
// Not a raycast target unless configured to be: labels usually sit on the thing the player touches.
class Text : public Graphic
{
public:
    std::string m_Text;
    int m_FontSize = 14; // canvas units
    TextAlignment m_Alignment = TextAlignment::UpperLeft;
    bool m_RichText = true;
    bool m_Bold = false;
    float m_LineSpacing = 1.f; // multiple of the font's line height
    // Best fit: the largest whole size from m_FontSize down to m_MinFontSize at which the text, measured with
    // the drawing font, fits its rectangle (m_MinFontSize when none does).
    bool m_BestFit = false;
    int m_MinFontSize = 10;

    Text();
    void Configure(const Config& config) override;

    const std::string& GetText() const { return m_Text; }
    void SetText(std::string text) { m_Text = std::move(text); }
    int FontSize() const { return m_FontSize; }
    void SetFontSize(int size) { m_FontSize = size; }

    // The text cut into styled runs, in the text's colour and alpha where no tag says otherwise.
    StyledText Runs() const;
    // What the player reads: the text without its tags.
    std::string PlainText() const;

    // The size it is drawn at in a rectangle of `box` canvas units: m_FontSize, or the best fit.
    int DrawnFontSize(const Vector2& box) const;

private:
    struct FitMemo
    {
        std::string text;
        Vector2 box;
        int fontSize = 0;
        int minFontSize = 0;
        float lineSpacing = 0.f;
        bool bold = false;
        bool richText = false;
        int result = 0;
    };
    mutable FitMemo m_Fit;
};

} // namespace vh::engine
