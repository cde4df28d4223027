#pragma once

#include "platform/report/Prepare.h"

#include <QFont>
#include <QString>
#include <array>
#include <functional>
#include <vector>

// Where the texts of a page go. The preview, the printer, the pictures and the PDF place every
// text by these numbers, so they agree to the hundredth of a millimetre; a font is measured
// once per style, not once per text.
namespace report {

// The measures of a style's font in millimetres. Widths are the sums of the characters'
// advances, without kerning (the PDF viewers do not kern either).
class FontMeasure {
public:
    explicit FontMeasure(const Style& style);

    const QFont& font() const { return m_font; } // fontFor(style)
    double ascent() const { return m_ascent; }
    double descent() const { return m_descent; }
    double leading() const { return m_leading; }
    double underlinePos() const { return m_underlinePos; } // below the baseline
    double lineWidth() const { return m_lineWidth; }       // of the underline
    double advance(QChar c) const;
    double width(QStringView text) const;

private:
    QFont m_font;
    double m_ascent = 0, m_descent = 0, m_leading = 0, m_underlinePos = 0, m_lineWidth = 0;
    std::array<float, 256> m_bytes {}; // the characters of Windows-1252, by their byte
};

struct TextLine {
    double x = 0;        // mm from the paper's left edge
    double baseline = 0; // mm from the paper's top edge
    QString text;        // one line, without control characters
    double width = 0;    // mm
};

struct TextPlacement {
    bool clip = false; // the text leaves its box and is cut at it
    std::vector<TextLine> lines;
};

// Fonts are sized in pixels of 1/100 mm (see fontFor).
inline constexpr double kFontUnitsPerMm = 100;

// Inner space of a text box, left and right, top and bottom.
inline constexpr double kTextPadX = 0.5;
inline constexpr double kTextPadY = 0.25;

// The lines of a text object in its box by the style's alignment; a text with wrap is broken
// into lines at blanks and line breaks.
TextPlacement placeText(const PreparedObject& object, const Style& style, const FontMeasure& measure);

// A text made to fit its box (see "shrink", "maxlines" and "grow" in Template.h).
struct FittedText {
    QString text;      // ends with "…" when it had to be cut
    double sizePt = 0; // the type size it fits at
    double height = 0; // the box's height; more than asked only for a growing text
    bool cut = false;
};

struct FitRequest {
    double width = 0, height = 0; // the box
    double minSizePt = 0;         // 0 or the style's size: no smaller type
    int maxLines = 0;             // 0: as many as the box holds
    bool grow = false;            // with wrap: the box may grow downwards
};

// Tries the style's size and then every half point down to the smallest size; where the text
// still does not fit, it is cut at its last whole word that fits, followed by "…".
// measureAt gives the style's measures at a type size.
FittedText fitText(const QString& text, const Style& style, const FitRequest& box,
                   const std::function<const FontMeasure&(double sizePt)>& measureAt);

} // namespace report
