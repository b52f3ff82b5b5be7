#pragma once
// A view showing a piece of text: one font, one colour, lines placed by the alignment and the
// text block centred vertically in the bounds. Takes no touches unless turned on.
//
// Lines: numberOfLines 1 (the default) keeps one line; n > 1 at most n; 0 as many as the bounds'
// height holds. Text that does not fit is broken and cut as lineBreakMode says (tail truncation by
// default).
//
// Shrinking: with adjustsFontSizeToFitWidth, a one-line label whose text is wider than its bounds
// draws it in a smaller size of the same face, in whole points, down to minimumFontSize; labels of
// more (or any) lines never shrink. baselineAdjustment says where the smaller line sits: on the
// original baseline, centred where the original line was, or at its top.
//
// The background is clear unless set. Drawing follows the bounds live (no stretched cache).
#include "platform/ui/Font.h"
#include "platform/ui/LineBreakMode.h"
#include "platform/ui/StringDrawing.h"
#include "platform/ui/TextAlignment.h"
#include "platform/ui/View.h"

#include <QColor>
#include <QSizeF>
#include <QString>

class Label : public View {
    Q_OBJECT
public:
    enum class BaselineAdjustment { AlignBaselines = 0, AlignCenters = 1, None = 2 };

    explicit Label(const QRectF& frame = QRectF());
    ~Label() override;

    QString text() const { return m_text; }
    virtual void setText(const QString& text);
    // The system font of the label size (17) by default.
    Font font() const { return m_font; }
    void setFont(const Font& font);
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor& color);
    TextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(TextAlignment alignment);
    int numberOfLines() const { return m_numberOfLines; }
    void setNumberOfLines(int lines);
    LineBreakMode lineBreakMode() const { return m_lineBreakMode; }
    void setLineBreakMode(LineBreakMode mode);

    bool adjustsFontSizeToFitWidth() const { return m_adjustsFontSize; }
    void setAdjustsFontSizeToFitWidth(bool adjusts);
    double minimumFontSize() const { return m_minimumFontSize; }
    void setMinimumFontSize(double size);
    BaselineAdjustment baselineAdjustment() const { return m_baselineAdjustment; }
    void setBaselineAdjustment(BaselineAdjustment adjustment);

    // No shadow while the colour is invalid (the default). Offset (0, -1) by default.
    QColor shadowColor() const { return m_shadowColor; }
    void setShadowColor(const QColor& color);
    QSizeF shadowOffset() const { return m_shadowOffset; }
    void setShadowOffset(const QSizeF& offset);

    // Highlighted text is drawn in highlightedTextColor; without one, highlighting changes nothing.
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);
    QColor highlightedTextColor() const { return m_highlightedTextColor; }
    void setHighlightedTextColor(const QColor& color);

    // The font the text is drawn in at the current bounds (the font, or its shrunk size).
    Font drawnFont() const;
    // Where the text block is drawn in the current bounds.
    QRectF textRect() const;

    // One line: the whole text's width. More lines: wrapped to the given width (none when not
    // positive), as many lines as numberOfLines allows.
    QSizeF sizeThatFits(const QSizeF& size) const override;

protected:
    void paintContent(QPainter& painter, bool presentation) override;

private:
    Font fittedFont(double width) const;
    QRectF textRectIn(const QRectF& bounds, const Font& font) const;
    void changed();

    QString m_text;
    Font m_font;
    QColor m_textColor = Qt::black;
    TextAlignment m_alignment = TextAlignment::Left;
    int m_numberOfLines = 1;
    LineBreakMode m_lineBreakMode = LineBreakMode::TailTruncation;
    bool m_adjustsFontSize = false;
    double m_minimumFontSize = 0;
    BaselineAdjustment m_baselineAdjustment = BaselineAdjustment::AlignBaselines;
    QColor m_shadowColor;
    QSizeF m_shadowOffset { 0, -1 };
    bool m_highlighted = false;
    QColor m_highlightedTextColor;

    // The last fitted font, by the width it was fitted to.
    mutable double m_fitWidth = -1;
    mutable Font m_fitFont;
    // The text as last laid out for drawing, by the bounds it was laid out in: repaints while
    // scrolling or animating reuse it until the text, its style or the bounds change.
    struct Drawn {
        bool valid = false;
        QRectF bounds;
        Font font;
        QRectF rect;
        StringDrawing::DrawnText text;
    };
    const Drawn& drawnIn(const QRectF& bounds) const;
    void forgetDrawn() { m_drawn.valid = false; }
    mutable Drawn m_drawn;
};
