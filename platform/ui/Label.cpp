/*
 * Lays out and paints a label's text through two caches: the shrunk font by width (m_fitWidth,
 * m_fitFont) and the full layout by bounds (m_drawn). Setters that change the text or how it
 * breaks call changed(), which drops both caches and repaints. Alignment and baseline setters drop
 * only the layout, and colour, shadow and highlight setters only repaint. Painting goes drawnIn →
 * fittedFont → textRectIn → StringDrawing::layoutInRect.
 */
#include "platform/ui/Label.h"

#include "platform/ui/StringDrawing.h"

#include <QPainter>
#include <cmath>

namespace {

// Fonts below one point do not exist.
constexpr double kSmallestFont = 1;

} // namespace

// Starts with the system font at the label size and ignores touches until enabled.
Label::Label(const QRectF& frame)
    : View(frame)
    , m_font(Font::systemFontOfSize(Font::labelFontSize()))
{
    setUserInteractionEnabled(false);
}

Label::~Label() = default;

void Label::changed()
{
    m_fitWidth = -1;
    forgetDrawn();
    update();
}

void Label::setText(const QString& text)
{
    // QString's == treats null and empty strings as equal, so null-ness is compared too; switching
    // between the two still counts as a change.
    if (text == m_text && text.isNull() == m_text.isNull())
        return;
    m_text = text;
    changed();
}

void Label::setFont(const Font& font)
{
    m_font = font;
    changed();
}

void Label::setTextColor(const QColor& color)
{
    m_textColor = color;
    update();
}

void Label::setTextAlignment(TextAlignment alignment)
{
    m_alignment = alignment;
    forgetDrawn();
    update();
}

void Label::setNumberOfLines(int lines)
{
    // Negative counts become 0, which means as many lines as the bounds hold.
    m_numberOfLines = std::max(0, lines);
    changed();
}

void Label::setLineBreakMode(LineBreakMode mode)
{
    m_lineBreakMode = mode;
    changed();
}

void Label::setAdjustsFontSizeToFitWidth(bool adjusts)
{
    m_adjustsFontSize = adjusts;
    changed();
}

void Label::setMinimumFontSize(double size)
{
    // NaN, infinities and negative sizes all become 0, and fittedFont still never goes below
    // kSmallestFont.
    m_minimumFontSize = std::isfinite(size) ? std::max(0.0, size) : 0;
    changed();
}

void Label::setBaselineAdjustment(BaselineAdjustment adjustment)
{
    m_baselineAdjustment = adjustment;
    forgetDrawn();
    update();
}

void Label::setShadowColor(const QColor& color)
{
    m_shadowColor = color;
    update();
}

void Label::setShadowOffset(const QSizeF& offset)
{
    m_shadowOffset = offset;
    update();
}

void Label::setHighlighted(bool highlighted)
{
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    update();
}

void Label::setHighlightedTextColor(const QColor& color)
{
    m_highlightedTextColor = color;
    update();
}

// Shrinks only single-line, non-empty labels that ask for it, and results are cached by width.
// Sizes are tried downwards from the whole size below the font's own, so 17.5 starts at 17.
// Example: a 17-point font with minimum 9.5 tries 16, 15 … 10 and returns the first that fits;
// failing that, it returns 9.5. When even the smallest size is too wide, that smallest font is
// returned anyway.
Font Label::fittedFont(double width) const
{
    if (!m_adjustsFontSize || m_numberOfLines != 1 || m_text.isEmpty() || m_font.isNull() || width <= 0)
        return m_font;
    if (width == m_fitWidth)
        return m_fitFont;
    m_fitWidth = width;
    m_fitFont = m_font;
    if (StringDrawing::sizeWithFont(m_text, m_font).width() <= width)
        return m_fitFont;
    const double smallest = std::max(m_minimumFontSize, kSmallestFont);
    // Whole sizes below the font's own, then the minimum itself when it is not whole.
    double size = std::ceil(m_font.pointSize()) - 1;
    while (size >= smallest) {
        m_fitFont = m_font.fontWithSize(size);
        if (StringDrawing::sizeWithFont(m_text, m_fitFont).width() <= width)
            return m_fitFont;
        size -= 1;
    }
    if (smallest < m_font.pointSize() && smallest != std::floor(smallest))
        m_fitFont = m_font.fontWithSize(smallest);
    return m_fitFont;
}

Font Label::drawnFont() const
{
    return fittedFont(bounds().width());
}

QRectF Label::textRect() const
{
    return textRectIn(bounds(), drawnFont());
}

// The block is at most numberOfLines lines high but never lower than one line. It is centred
// vertically, so y lies above b.top() when the text is taller than the bounds.
QRectF Label::textRectIn(const QRectF& b, const Font& font) const
{
    if (font.isNull())
        return {};
    const double lineHeight = font.lineHeight();
    double height = b.height();
    if (m_numberOfLines > 0)
        height = std::min(height, m_numberOfLines * lineHeight);
    height = std::max(height, lineHeight); // at least one line, however low the label
    const QSizeF size = StringDrawing::sizeWithFont(m_text, font, QSizeF(b.width(), height), m_lineBreakMode);
    double y = b.top() + (b.height() - size.height()) / 2;
    // AlignBaselines moves the shrunk line down by the difference in ascenders (an original
    // ascender of 16 and a shrunk one of 13 give +3). None keeps the original line's top, and
    // AlignCenters keeps the plain centred y.
    if (font != m_font && m_numberOfLines == 1) {
        // A shrunk line sits where the original one would have.
        const double originalTop = b.top() + (b.height() - StringDrawing::roundUp(m_font.lineHeight())) / 2;
        if (m_baselineAdjustment == BaselineAdjustment::AlignBaselines)
            y = originalTop + m_font.ascender() - font.ascender();
        else if (m_baselineAdjustment == BaselineAdjustment::None)
            y = originalTop;
    }
    return { b.left(), y, b.width(), size.height() };
}

// Measures with the unshrunk font. numberOfLines n caps the height at n line heights; for 0,
// height 0 is passed on.
QSizeF Label::sizeThatFits(const QSizeF& size) const
{
    if (m_font.isNull())
        return {};
    if (m_numberOfLines == 1)
        return StringDrawing::sizeWithFont(m_text, m_font);
    const double height = m_numberOfLines > 0 ? m_numberOfLines * m_font.lineHeight() : 0;
    return StringDrawing::sizeWithFont(m_text, m_font, QSizeF(size.width(), height), m_lineBreakMode);
}

// A hit needs identical bounds, so any resize or presentation-bounds change recomputes the font,
// the rectangle and the layout.
const Label::Drawn& Label::drawnIn(const QRectF& b) const
{
    if (m_drawn.valid && m_drawn.bounds == b)
        return m_drawn;
    m_drawn.valid = true;
    m_drawn.bounds = b;
    m_drawn.font = fittedFont(b.width());
    m_drawn.rect = textRectIn(b, m_drawn.font);
    m_drawn.text = StringDrawing::layoutInRect(
        m_text, m_drawn.rect.size(), m_drawn.font, m_lineBreakMode, toQtAlignment(m_alignment));
    return m_drawn;
}

void Label::paintContent(QPainter& painter, bool presentation)
{
    View::paintContent(painter, presentation);
    if (m_text.isEmpty())
        return;
    // A presentation paint lays out in boundingRect() instead of bounds().
    const QRectF b = presentation ? boundingRect() : bounds();
    const Drawn& drawn = drawnIn(b);
    if (drawn.font.isNull())
        return;
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The shadow is painted first, under the text, from the same layout moved by the offset, and
    // only when its colour is valid and not fully transparent.
    if (m_shadowColor.isValid() && m_shadowColor.alpha() > 0) {
        painter.setPen(m_shadowColor);
        StringDrawing::drawLaidOut(painter, drawn.text,
            drawn.rect.translated(m_shadowOffset.width(), m_shadowOffset.height()).topLeft(), drawn.font);
    }
    const QColor color
        = m_highlighted && m_highlightedTextColor.isValid() ? m_highlightedTextColor : m_textColor;
    painter.setPen(color);
    StringDrawing::drawLaidOut(painter, drawn.text, drawn.rect.topLeft(), drawn.font);
    painter.restore();
}
